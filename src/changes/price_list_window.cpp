/*
 * Prints the current register's price list in a chain of modal steps: a question about pending
 * prices, a window of items lacking a portion, a preview, then the print job and the PDF. One
 * file-wide state carries the items, the laid-out pages and the pressed key between the steps. Key
 * handlers capture nothing and write their answer there, where the waiting function picks it up.
 * The pages must be laid out before the preview is built, as its widget takes its size from them.
 */
#include "changes/price_list_window.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <memory>

#include "base/history_service.h"
#include "base/messages.h"
#include "catalogue/catalogue.h"
#include "changes/modal.h"
#include "core/dates.h"
#include "editing/row_clicks.h"
#include "editing/side_panel.h"
#include "tags/documents.h"
#include "tags/price_list.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/category.h"
#include "window/rows.h"

namespace {

const char* const kCheck = "ebrakporcji";
const char* const kCheckList = "ebrakporcji_lista";
const char* const kCheckKey = "ebrakporcjikey";
const char* const kPreview = "epodgladcennika";
const char* const kPreviewKey = "epodgladcennikakey";
const char* const kFont = "arial";
constexpr int kGap = 10, kKeyH = 40;
constexpr int kCheckW = 560, kCheckH = 460;
constexpr int kPreviewW = 620, kPreviewH = 690;
constexpr double kScale = 0.7;  // a page in the preview
using namespace changes::palette;

// One window waits at a time, so both share `answer`: the pressed key's index, or -1 for none. The
// wait watches `done`.
struct State {
    std::vector<tags::BrakPorcji> braki;
    std::unique_ptr<tags::StronyCennika> strony;
    tags::Cennik cennik;
    int answer = -1;
    bool done = false;
};
State st;

// The pages one under another, as the print will have them.
class Pages : public QWidget {
public:
    explicit Pages(QWidget* parent) : QWidget(parent)
    {
        // Sized once, here, so each preview makes a new widget. Two pages need three gaps: above,
        // between and below.
        const int n = st.strony ? st.strony->count() : 0;
        setFixedSize(int(tags::kPageWidth * kScale) + 2 * kGap, n * (int(tags::kPageHeight * kScale) + kGap) + kGap);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(120, 120, 120));
        if (!st.strony) return;
        for (int i = 0; i < st.strony->count(); ++i) {
            p.save();
            // Moved before scaling, so the offset is in widget pixels while the page paints in its
            // own units. The step must equal the one in the constructor's height, or the last page
            // would be cut.
            p.translate(kGap, kGap + i * (int(tags::kPageHeight * kScale) + kGap));
            p.scale(kScale, kScale);
            st.strony->paint(p, i);
            p.restore();
        }
    }
};

std::array<std::string, 7> category_names()
{
    std::array<std::string, 7> out;
    // Indices 0 to 6 take the window's categories 2 to 8, the offset go_to() adds too.
    for (int c = 0; c < 7; ++c) out[size_t(c)] = kategoria(c + 2).nazwa;
    return out;
}

void close(const char* name, int answer)
{
    st.answer = answer;
    st.done = true;
    if (ui::Surface* s = ui::try_surface(name)) s->hide();
}

// Shows the window, or in a test takes the queued key; the key pressed, -1 for none.
int wait_for_key(ui::Surface* s, const char* key)
{
    // Cleared for each wait, else the check's answer would still stand in the preview.
    st.answer = -1;
    st.done = false;
    if (ui::scripted()) {
        const int k = changes::next_window_answer();
        if (k >= 0) ui::click(key, k);
        return st.answer;
    }
    changes::show_and_wait(s, st.done);
    return st.answer;
}

void add_keys(ui::Surface* s, const char* key, int width, const std::vector<const char*>& captions)
{
    int x = kGap;
    // n keys leave n + 1 gaps: three keys in a width of 560 get (560 - 40) / 3 = 173.
    const int w = (width - kGap * int(captions.size() + 1)) / int(captions.size());
    for (size_t i = 0; i < captions.size(); ++i) {
        // The index comes back as the answer, so the order of captions fixes what the callers
        // read.
        ui::Label& k = ui::create_label(s, key, int(i), x, s->height() - kGap - kKeyH, w, kKeyH, captions[i]);
        changes::key_look(k, true, i == 0);
        x += w + kGap;
    }
}

// The item's row in the main list made current, with its side panel (in editing mode); a set's row when the
// item has none of its own (a component the list shows only in its set).
void go_to(const tags::BrakPorcji& b)
{
    if (!item_exists(b.nr)) return;
    // The portion is typed in the side panel, which printing mode covers.
    if (kat_ctx.tryb_widoku == ViewMode::Printing) ustaw_tryb(ViewMode::Editing);
    emeni_Click(kat.items[size_t(b.nr)].category + 2);
    if (int position = item_position(b.nr); position > 0) {
        pokaz_wybor(position);
        return;
    }
    if (b.zestaw >= 0) {
        emeni_Click(1);
        if (int position = slot_position(b.zestaw); position > 0) {
            pokaz_wybor(position);
            return;
        }
    }
    komunikat_wynik("Pozycja " + std::to_string(b.nr) + " " + kat.items[size_t(b.nr)].name +
                    " nie ma wiersza na liście");
}

// 0 print, 1 fill in (the item's row made current), -1 cancel.
int check()
{
    ui::Surface* s = changes::window_over_main(kCheck, "Brak porcji", kCheckW, kCheckH, kBack);
    ui::Label& note = ui::create_label(s, "ebrakporcji_opis", 0, kGap, kGap, kCheckW - 2 * kGap, 44,
                                       "Bez porcji (" + std::to_string(st.braki.size()) +
                                           "): cennik musi podawać ilość każdej porcji.");
    note.back = kBack;
    note.font = kFont;
    note.font_size = 11;
    note.bold = true;
    note.multiline = true;
    QListWidget* list =
        ui::create_list_box(s, kCheckList, 0, kGap, 60, kCheckW - 2 * kGap, kCheckH - 60 - kKeyH - 2 * kGap);
    list->setFont(ui::font_for(kFont, 11, false));
    for (const tags::BrakPorcji& b : st.braki) list->addItem(QString::fromStdString(b.tekst));
    // The caller made sure of at least one item, so "Uzupełnij" works without a choice in the
    // list.
    list->setCurrentRow(0);
    add_keys(s, kCheckKey, kCheckW, {"Uzupełnij", "Drukuj mimo to", "Anuluj"});
    ui::on_click(kCheckKey, [](int index, int button) {
        if (button == 1) close(kCheck, index);
    });
    ui::on_dbl_click(kCheckList, [](int) { close(kCheck, 0); });
    ui::on_key_down(kCheck, [](int, int key, int) {
        if (key == 27) close(kCheck, 2);
    });
    // Key and result differ: key 0 gives 1, key 1 leads to one more question, and key 2, Escape or
    // no key gives -1.
    const int key = wait_for_key(s, kCheckKey);
    // close() hides the window but keeps it, so the list can still be read.
    const int row = list->currentRow();
    if (key == 0) {
        if (row >= 0 && size_t(row) < st.braki.size()) go_to(st.braki[size_t(row)]);
        return 1;
    }
    if (key != 1) return -1;
    return zapytaj("Bez porcji: " + std::to_string(st.braki.size()) + ". Drukować mimo to?") ? 0 : -1;
}

bool preview()
{
    ui::Surface* s = changes::window_over_main(kPreview, "Podgląd cennika", kPreviewW, kPreviewH, kBack);
    auto* area = new QScrollArea(s);
    area->setGeometry(kGap, kGap, kPreviewW - 2 * kGap, kPreviewH - kKeyH - 3 * kGap);
    area->setWidget(new Pages(area));
    area->setAlignment(Qt::AlignHCenter);
    area->show();
    add_keys(s, kPreviewKey, kPreviewW, {"Drukuj", "Zamknij"});
    ui::on_click(kPreviewKey, [](int index, int button) {
        if (button == 1) close(kPreview, index);
    });
    ui::on_key_down(kPreview, [](int, int key, int) {
        if (key == 27) close(kPreview, 1);
    });
    return wait_for_key(s, kPreviewKey) == 0;
}

}  // namespace

void reset_price_list_window() { st = State{}; }

void drukuj_cennik_kasy()
{
    // Dropped before the first return, so a call that ends early leaves nothing of the previous
    // one.
    st.braki.clear();
    st.strony.reset();
    if (kat_ctx.biezaca_kasa == 0 || kat_ctx.firma.empty()) {
        komunikat_wynik("Wybierz kasę");
        return;
    }
    bool pending = false;
    for (int i = 1; i <= kMaxItem && !pending; ++i) pending = item_exists(i) && kat.items[size_t(i)].new_price > 0;
    // Without both a pending price and a date no question is put and `nowe` stays false.
    bool nowe = pending && kat.new_prices_date > 0 &&
                zapytaj("Drukować ceny od " + core::date_to_text(kat.new_prices_date) + "?");
    const OpisyPozycji opisy = opisy_kasy();
    st.braki = tags::braki_porcji(kat, opisy);
    // Filling in (1) and cancelling (-1) both end the print here; it takes a new call to go on.
    if (!st.braki.empty() && check() != 0) return;
    // Read once, so the list and its file name carry the same day even across midnight.
    const core::Day day = core::today();
    st.cennik = tags::sklad_cennika(kat, category_names(), opisy, kat_ctx.firma, day, nowe);
    st.strony = std::make_unique<tags::StronyCennika>(st.cennik);
    if (!preview()) return;
    const std::string file = tags::plik_cennika(kat_ctx.firma, kat_ctx.kasa, day);
    const std::string name = file.substr(file.find_last_of('/') + 1);
    // An empty text means printed, else it is the reason. The PDF is saved even when printing
    // failed.
    const std::string why = tags::drukuj_cennik(*st.strony);
    const bool saved = tags::zapisz_cennik_pdf(*st.strony, file);
    std::string text = why.empty() ? "Cennik wydrukowany" : "Cennik nie wydrukowany: " + why;
    text += saved ? "\r\nZapisany na pulpicie:\r\n" + name : "\r\nNie można zapisać pliku " + name;
    komunikat_wynik(text);
}

std::vector<std::string> wiersze_brakow_porcji()
{
    std::vector<std::string> out;
    for (const tags::BrakPorcji& b : st.braki) out.push_back(b.tekst);
    return out;
}

int strony_podgladu_cennika() { return st.strony ? st.strony->count() : 0; }

QImage obraz_podgladu_cennika()
{
    // The grab takes the whole window, keys included, also once hidden; the image is null when
    // there is no window.
    ui::Surface* s = ui::try_surface(kPreview);
    return s ? s->grab().toImage() : QImage();
}
