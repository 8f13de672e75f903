/*
 * Lists the price tags that differ between an earlier state of the price list and the files on the
 * disk, and prints or saves the ticked ones. The earlier state is the version last sent to the
 * register or one found from a calendar day; both ways end in list_against, which replaces the
 * entries and shows the window. Entries and ticks are parallel vectors in one shared state, and
 * list row i stands for entry i of both. The list writes the operator's ticks back into that
 * state, and printing reads the state, not the widget.
 */
#include "changes/tags_window.h"

#include <QCalendarWidget>
#include <QListWidget>
#include <algorithm>
#include <memory>

#include "catalogue/catalogue.h"
#include "changes/modal.h"
#include "changes/search_window.h"
#include "core/files.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"
#include "tags/documents.h"
#include "ui/ui.h"

namespace {

const char* const kWindow = "ezmienione";
const char* const kNote = "ezmienione_opis";
const char* const kList = "ezmienione_lista";
const char* const kKey = "ezmienionekey";
const char* const kCalendar = "ezmienione_data";
const char* const kFont = "arial";
constexpr int kWidth = 560, kHeight = 560, kGap = 10, kKeyH = 40;
using namespace changes::palette;

struct State {
    std::vector<history::ChangedTag> tags;
    std::vector<char> ticked;  // by entry of tags: printed or saved
    std::string note;
    bool filling = false;  // the list is being filled: its tick signals are not the operator's
};
State st;

// Counts values equal to 1, so a tick must be stored as exactly 1 or 0.
int ticked_count() { return int(std::count(st.ticked.begin(), st.ticked.end(), 1)); }

void show_count()
{
    ui::Label& l = ui::label(kNote);
    l.caption = st.note + "\r\nZmienione cenówki: " + std::to_string(st.tags.size()) +
                ", do druku: " + std::to_string(ticked_count());
    l.touch();
    ui::Label& k = ui::label(kKey, 4);
    // The same test as in case 4 of ezmienionekey_Click, so the caption names what the key will
    // do; an empty list keeps the ticking caption.
    k.caption = ticked_count() == int(st.tags.size()) && !st.tags.empty() ? "Odznacz wszystkie" : "Zaznacz wszystkie";
    k.touch();
}

void fill_list()
{
    QListWidget& list = ui::list_box(kList);
    // Setting an item's state raises itemChanged; without the flag each row filled would write its
    // tick back and count again.
    st.filling = true;
    list.clear();
    for (size_t i = 0; i < st.tags.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(history::tag_line(st.tags[i])), &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(st.ticked[i] ? Qt::Checked : Qt::Unchecked);
    }
    st.filling = false;
    show_count();
}

// An item the search picked joins the list ticked; one listed already is ticked.
void add_picked(szukanie::Pozycja p)
{
    for (size_t i = 0; i < st.tags.size(); ++i)
        if (st.tags[i].set == p.zestaw && st.tags[i].number == p.numer) {
            st.ticked[i] = 1;
            fill_list();
            return;
        }
    history::ChangedTag t;
    t.set = p.zestaw;
    t.number = p.numer;
    t.name = szukanie::nazwa(kat, p);
    t.price = szukanie::cena_grosze(kat, p);
    t.new_price = szukanie::nowa_grosze(kat, p);
    // Both vectors grow together, as the ticks are looked up by the entry's index; the list is
    // then rebuilt from them.
    st.tags.push_back(t);
    st.ticked.push_back(1);
    fill_list();
}

// The working files as they lie on the disk: what the printing mode shows.
std::optional<history::Snapshot> now_snapshot()
{
    auto p = core::read_file(kat_ctx.plik_produkty);
    auto m = core::read_file(kat_ctx.plik_menu);
    // Both files are needed: one missing gives no snapshot at all, so half a price list is not
    // compared.
    if (!p || !m) return std::nullopt;
    return history::snapshot_of_files(*p, *m);
}

std::optional<history::Snapshot> version_snapshot(long long id)
{
    const auto f = historia.baza.files(id).value;
    if (!f) return std::nullopt;
    return history::snapshot_of_files(f->produkty, f->menu);
}

ui::Surface* window()
{
    if (ui::Surface* s = ui::try_surface(kWindow)) return s;
    ui::Surface* s = ui::create_window(kWindow, 0, "Drukuj zmienione", 0, 0, kWidth, kHeight, kBack);
    s->setFixedSize(kWidth, kHeight);
    ui::Label& note = ui::create_label(s, kNote, 0, kGap, kGap, kWidth - 2 * kGap, 44);
    note.back = kBack;
    note.font = kFont;
    note.font_size = 11;
    note.bold = true;
    note.multiline = true;
    QListWidget* list =
        ui::create_list_box(s, kList, 0, kGap, 60, kWidth - 2 * kGap, kHeight - 60 - 2 * kKeyH - 3 * kGap);
    list->setFont(ui::font_for(kFont, 11, false));
    list->setUniformItemSizes(true);
    QObject::connect(list, &QListWidget::itemChanged, list, [list](QListWidgetItem* item) {
        // The row is used directly as the index into the ticks, so the list must keep the order of
        // tags and cannot be sorted on its own.
        const int r = list->row(item);
        if (st.filling || r < 0 || r >= int(st.ticked.size())) return;
        st.ticked[size_t(r)] = item->checkState() == Qt::Checked ? 1 : 0;
        show_count();
    });
    const char* captions[] = {"Drukuj",          "Zapisz", "Zmienione od ...", "Zamknij", "Odznacz wszystkie",
                              "Dodaj pozycję..."};
    const int widths[] = {110, 110, 170, 110, 200, 200};
    int x = kGap;
    // Keys 0 to 3 form the bottom line at y = 510; keys 4 and 5 start again from the left at y =
    // 460. The indexes are the cases of ezmienionekey_Click, so captions, widths and cases must
    // stay in the same order.
    for (int i = 0; i < 6; ++i) {
        if (i == 4) x = kGap;
        const int y = i < 4 ? kHeight - kGap - kKeyH : kHeight - 2 * (kGap + kKeyH);
        ui::Label& k = ui::create_label(s, kKey, i, x, y, widths[i], kKeyH, captions[i]);
        changes::key_look(k, true, i == 0);
        x += widths[i] + kGap;
    }
    QCalendarWidget* c = ui::create_calendar(s, kCalendar, 0, 130, 200, 300, 200);
    // Hidden until key 2 asks for a day; show() hides it again when a new list is shown.
    c->hide();
    ui::on_click(kKey, [](int index, int button) {
        if (button == 1) ezmienionekey_Click(index);
    });
    ui::on_date_click(kCalendar, [](int, core::Day day) { zmienione_od(day); });
    return s;
}

void show(const std::string& note)
{
    ui::Surface* s = window();
    st.note = note;
    // Each new list starts fully ticked. The sizes must match before fill_list, which reads a tick
    // for each entry.
    st.ticked.assign(st.tags.size(), 1);
    fill_list();
    ui::calendar(kCalendar).hide();
    if (ui::scripted()) return;
    // A window already open keeps the place it was moved to.
    if (!s->isVisible()) {
        changes::centre_on_main(s);
        s->show();
    }
    ui::bring_to_front(s);
}

// A null `before` means there is no earlier state to compare with; the callers' notes then speak
// of all items. If the working files cannot be read, only a message appears.
void list_against(const history::Snapshot* before, const std::string& note)
{
    auto now = now_snapshot();
    if (!now) {
        komunikat_wynik("Nie można odczytać cennika kasy");
        return;
    }
    st.tags = history::changed_tags(before, *now);
    show(note);
}

std::vector<tags::Pieces> pages()
{
    std::vector<tags::Pieces> out;
    for (size_t i = 0; i < st.tags.size(); ++i) {
        if (!st.ticked[i]) continue;
        const history::ChangedTag& t = st.tags[i];
        // The entry supplies just the kind and the number; the tag's content is built from kat.
        out.push_back(t.set ? tags::set_tag_pieces(kat, t.number) : tags::item_tag_pieces(kat, t.number));
    }
    return out;
}

}  // namespace

void reset_tags_window() { st = State{}; }

const std::vector<history::ChangedTag>& zmienione_cenowki() { return st.tags; }

std::string plik_zmienionych(core::Day day)
{
    // The name changes only with the day, so a second save on the same day goes to the same path.
    return desktop_folder() + "/cenowki-zmienione-" + core::date_to_text(day) + ".rtf";
}

void drukuj_zmienione()
{
    if (kat_ctx.biezaca_kasa == 0) {
        komunikat_wynik("Wybierz kasę");
        return;
    }
    // An unopened database and a register with nothing sent yet both end as 0 and take the same
    // way below.
    long long id = historia.baza.is_open() ? historia.baza.last_sent(kat_ctx.firma, kat_ctx.kasa).value : 0;
    if (id == 0) {
        st.tags.clear();
        list_against(nullptr, "Brak wersji wysłanej do kasy - wszystkie pozycje; wybierz \"Zmienione od ...\"");
        return;
    }
    auto before = version_snapshot(id);
    const auto v = historia.baza.version(id).value;
    // Both parts are needed: the files to compare with and the record for the time in the note.
    // Without either, the operator still gets a list, with a note saying why.
    if (!before || !v) {
        zapisz_debug("Drukuj zmienione: wersja " + std::to_string(id) + " nieczytelna");
        list_against(nullptr, "Wysłana wersja nieczytelna - wszystkie pozycje");
        return;
    }
    list_against(&*before, "Zmienione od wysłania do kasy " + v->czas);
}

void zmienione_od(core::Day day)
{
    if (day == 0) return;
    const std::string from = core::date_to_text(day);
    std::vector<history::Wersja> all;
    if (historia.baza.is_open()) all = historia.baza.versions(kat_ctx.firma, kat_ctx.kasa).value;
    // The price list as it stood when the day began: the newest version before it, else the
    // oldest there is.
    const history::Wersja* chosen = nullptr;
    // Relies on the versions coming newest first: the loop stops at the first one before the day,
    // and otherwise `chosen` is left on the last one seen, the oldest.
    for (const history::Wersja& w : all) {
        // Versions made by a conversion are passed over, even when nothing else is left; `chosen`
        // then stays null.
        if (w.rodzaj == history::rodzaj_text(history::Rodzaj::konwersja)) continue;
        // Compared as text: a time that begins with the same day as `from` is longer and so
        // greater, which keeps versions of the day itself from counting as earlier.
        if (w.czas < from) {
            chosen = &w;
            break;
        }
        chosen = &w;
    }
    std::optional<history::Snapshot> before;
    if (chosen) before = version_snapshot(chosen->id);
    list_against(before ? &*before : nullptr, "Zmienione od " + from);
}

void ezmienionekey_Click(int index)
{
    switch (index) {
    case 0: {
        // Tested before the ticks, since an empty list also has none ticked and would get the
        // wrong message.
        if (st.tags.empty()) {
            komunikat_wynik("Brak zmienionych cenówek");
            return;
        }
        if (ticked_count() == 0) {
            komunikat_wynik("Nie zaznaczono żadnej cenówki");
            return;
        }
        komunikat("Drukowanie");
        // An empty answer means the printing went through; otherwise it is the reason shown to the
        // operator.
        std::string why = tags::print_tags(pages());
        if (!why.empty()) komunikat_wynik("Nie można drukować: " + why);
        return;
    }
    case 1: {
        if (st.tags.empty()) {
            komunikat_wynik("Brak zmienionych cenówek");
            return;
        }
        if (ticked_count() == 0) {
            komunikat_wynik("Nie zaznaczono żadnej cenówki");
            return;
        }
        std::string path = plik_zmienionych(core::today());
        if (tags::save_pages(pages(), path))
            komunikat_wynik("Zapisano " + path.substr(path.rfind('/') + 1));
        else
            komunikat_wynik("Nie można zapisać pliku " + path.substr(path.rfind('/') + 1));
        return;
    }
    case 2: {
        QCalendarWidget& c = ui::calendar(kCalendar);
        int y, m, d;
        core::day_parts(core::today(), y, m, d);
        c.setSelectedDate(QDate(y, m, d));
        c.show();
        // The calendar lies over the middle of the list, so it is brought in front of it.
        c.raise();
        return;
    }
    case 3:
        // Only hidden: the entries and ticks stay until the next list or a reset.
        if (ui::Surface* s = ui::try_surface(kWindow)) s->hide();
        return;
    case 4: {
        // A partly ticked list is ticked whole first: 3 of 5 becomes 5, and the next press gives
        // 0.
        const char on = ticked_count() == int(st.tags.size()) ? 0 : 1;
        std::fill(st.ticked.begin(), st.ticked.end(), on);
        fill_list();
        return;
    }
    // False lets sets be picked as well as products. The search closes before it calls add_picked,
    // so each press adds one entry at most.
    case 5: szukaj_wybor(add_picked, false, "Dodaj"); return;
    default: return;
    }
}
