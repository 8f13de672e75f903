/*
 * Shows a modal window of text lines and keeps the caller waiting until a shared flag is set by
 * the key, Enter or Escape. The flag and the table live in one file-level state, so the lines can
 * still be read after the window is closed. A scripted call builds and fills the window but
 * returns without waiting.
 */
#include "changes/summary_window.h"

#include "changes/modal.h"
#include "changes/table.h"
#include "ui/ui.h"

namespace changes {

namespace {

const char* const kWindow = "epodsumowanie";
const char* const kKey = "epodsumowaniekey";
const char* const kFont = "arial";
constexpr int kWidth = 760, kHeight = 420, kGap = 12, kKeyW = 180, kKeyH = 40;
using namespace changes::palette;

struct State {
    Table list;
    bool done = false;
};
State st;

void close_window()
{
    // The wait in pokaz_podsumowanie is given this flag, so it is set even when there is no window
    // to hide.
    st.done = true;
    if (ui::Surface* s = ui::try_surface(kWindow)) s->hide();
}

}  // namespace

void reset_summary_window() { st = State{}; }

void pokaz_podsumowanie(const std::string& tytul, const std::string& opis,
                        const std::vector<std::vector<std::string>>& wiersze)
{
    // Cleared before the wait, or the flag left by the previous closing would still be set.
    st.done = false;
    ui::Surface* s = ui::create_window(kWindow, 0, tytul, 0, 0, kWidth, kHeight, kBack);
    // These hints leave out the system close button, so the window is left through the handlers
    // below, which set the flag.
    s->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    s->setWindowModality(Qt::ApplicationModal);
    s->setFixedSize(kWidth, kHeight);

    ui::Label& note = ui::create_label(s, "epodsumowanie_opis", 0, kGap, kGap, kWidth - 2 * kGap, 30, opis);
    note.back = kBack;
    note.font = kFont;
    note.font_size = 11;
    note.bold = true;

    // A flat list, one register a line; a cell's whole text shows on hover.
    st.list.build_tree(s, "epodsumowanie_lista", kGap, 50, kWidth - 2 * kGap, kHeight - 50 - kKeyH - 2 * kGap,
                       {200, 130, 0});
    std::vector<TreeRow> rows;
    // The other fields keep their defaults, so no line is a heading; a line with one cell still
    // spans the width.
    for (const auto& cells : wiersze) rows.push_back({cells});
    st.list.set_tree(std::move(rows));

    ui::Label& k = ui::create_label(s, kKey, 0, kWidth - kGap - kKeyW, kHeight - kGap - kKeyH, kKeyW, kKeyH, "Zamknij");
    key_look(k, true, true);
    ui::on_click(kKey, [](int, int button) {
        if (button == 1) close_window();
    });
    ui::on_key_down(kWindow, [](int, int key, int) {
        if (key == 27 || key == 13) close_window();
    });
    if (ui::scripted()) return;

    show_and_wait(s, st.done);
}

std::vector<std::string> wiersze_podsumowania() { return st.list.lines(); }

}  // namespace changes
