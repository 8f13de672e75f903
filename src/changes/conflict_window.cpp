/*
 * Puts each conflict to the operator in a window of its own and collects the replies as booleans.
 * Every round resets the reply in the file-wide state and builds the window; a key click or Escape
 * then goes through answer(), which records the choice, sets done and hides the window. Setting
 * done is what ends the wait. The table sits in the same state, so its lines can still be read
 * after the last window is hidden.
 */
#include "changes/conflict_window.h"

#include "changes/history_window.h"
#include "changes/table.h"
#include "changes/modal.h"
#include "ui/ui.h"

namespace changes {

namespace {

const char* const kWindow = "ekonflikt";
const char* const kNote = "ekonflikt_opis";
const char* const kKey = "ekonfliktkey";
constexpr int kWidth = 900, kHeight = 300, kKeyW = 180, kKeyH = 40, kGap = 12;
using namespace changes::palette;

enum Answer { kMine = 0, kTheirs = 1, kCancel = 2 };  // the keys' indices

struct State {
    Table list;
    bool done = false;
    // Cancel is the starting value, so a window that goes away without a reply counts as
    // cancelled.
    int answer = kCancel;
};
State st;

void answer(int a)
{
    st.answer = a;
    st.done = true;
    if (ui::Surface* s = ui::try_surface(kWindow)) s->hide();
}

ui::Surface* build(const history::Conflict& c, size_t at, size_t of)
{
    const std::string title = "Zmiany z dwóch komputerów";
    ui::Surface* s = window_over_main(kWindow, title, kWidth, kHeight, kBack);
    const std::string text = "To samo pole zmieniono na obu komputerach (" + std::to_string(at + 1) + " z " +
                             std::to_string(of) + "). Która wartość ma zostać?";
    ui::Label& note = ui::create_label(s, kNote, 0, kGap, kGap, kWidth - 2 * kGap, 30, text);
    note.back = kBack;
    note.font = "arial";
    note.font_size = 11;
    note.bold = true;

    st.list.build_tree(s, "ekonflikt_lista", kGap, 50, kWidth - 2 * kGap, kHeight - 50 - kKeyH - 3 * kGap,
                       {260, 110, 160, 160});
    const std::vector<std::string> row = wiersz_roznicy(c.theirs);
    st.list.set_tree({{{row[0]}, true},
                      {{"Pole", "Było", "Ten komputer", "Inny komputer"}, false, ui::rgb(90, 90, 90)},
                      {{row[1], c.theirs.before, c.ours.after, c.theirs.after}}});

    const char* captions[] = {"Zostaw moją", "Weź z serwera", "Anuluj"};
    int x = kWidth - kGap;
    // Laid out from the right edge leftwards, hence the falling index: x is 708 for key 2, 516 for
    // key 1 and 324 for key 0.
    for (int i = 2; i >= 0; --i) {
        x -= kKeyW;
        ui::Label& k = ui::create_label(s, kKey, i, x, kHeight - kGap - kKeyH, kKeyW, kKeyH, captions[i]);
        key_look(k, true, false);
        x -= kGap;
    }
    ui::on_click(kKey, [](int index, int button) {
        if (button == 1) answer(index);
    });
    ui::on_key_down(kWindow, [](int, int key, int) {
        if (key == 27) answer(kCancel);
    });
    return s;
}

}  // namespace

void reset_conflict_window() { st = State{}; }

std::optional<std::vector<bool>> wybierz_w_konfliktach(const std::vector<history::Conflict>& konflikty)
{
    std::vector<bool> out;
    for (size_t i = 0; i < konflikty.size(); ++i) {
        st.done = false;
        st.answer = kCancel;
        ui::Surface* s = build(konflikty[i], i, konflikty.size());
        if (ui::scripted()) {
            const int k = next_window_answer();
            if (k >= 0 && k <= 2) ui::click(kKey, k);
            // No entry, or a click that gave no reply, ends as Escape would.
            if (!st.done) answer(kCancel);
        } else {
            show_and_wait(s, st.done);
        }
        // Cancelling one window also drops the replies given to the earlier ones.
        if (st.answer != kMine && st.answer != kTheirs) return std::nullopt;
        out.push_back(st.answer == kTheirs);
    }
    return out;
}

std::vector<std::string> wiersze_konfliktu() { return st.list.lines(); }

}  // namespace changes
