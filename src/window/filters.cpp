// "Grupa", the price step, "Filtr" and the promotion buttons.
#include "window/filters.h"

#include <QEvent>
#include <QObject>
#include <QCalendarWidget>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "catalogue/group_sync.h"
#include "core/numbers.h"
#include "core/plural.h"
#include "base/messages.h"
#include "base/saving.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/category.h"
#include "window/groups.h"
#include "window/hooks.h"
#include "window/rows.h"

// Turns clicks on the group, price-step, filter and promotion buttons into changes of the shared
// filtry state, the catalogue in kat and the labels' look. A change of group mode or filter sets
// its state first, then runs przebuduj_liste, because the page builder reads filtr_menu and
// tryb_grup, and then emeni_Click, which saves, re-reads and redraws. Turning group mode on also
// saves beforehand and may stop at a question. podlacz_filtry has to run before clicks reach these
// handlers.
FiltryState filtry;

namespace {

const ui::Rgb kAktywny = ui::rgb(255, 100, 100);

// Handlers that work on the register's catalogue need one.
bool jest_kasa()
{
    if (kat_ctx.biezaca_kasa != 0) return true;
    komunikat_wynik("Wybierz kasę.");
    return false;
}

void wyglad_promo(const char* name, bool visible, bool on)
{
    ui::Label* l = ui::find_label(name);
    if (!l) return;
    l->visible = visible;
    l->back = on ? ui::rgb(255, 50, 50) : ui::rgb(180, 180, 180);
    l->fore = ui::rgb(255, 255, 255);
    l->bold = on;
    l->touch();
}

// Cells of a list row, hidden before the pages are built anew.
const char* const kKomorki[] = {"enazwa",   "enazwb",   "efirma", "ecena",    "enowacena", "erodzaj",
                                "ecenamax", "ecenamay", "erabat", "ecenamap", "ecenamaq"};

// Catches the main window's loss of activation.
class Dezaktywacja : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The event is only observed: the base class returns false, so the window still handles
        // its own deactivation.
        if (e->type() == QEvent::WindowDeactivate) efrm1_Deactivate();
        return QObject::eventFilter(o, e);
    }
};

// The chosen popup entry's look, filter and message.
void wlacz_filtr(int wybor, const std::vector<std::string>& pozycje)
{
    // Choices count from 1 and pozycje from 0, so choice 2 shows pozycje[1].
    filtry.wybor_filtra = wybor;
    filtr4_disp(0);
    filtry.filtr_menu = wybor;
    komunikat_staly(wybor >= 1 && wybor <= static_cast<int>(pozycje.size()) ? pozycje[wybor - 1] : std::string());
}

void wylacz_filtr()
{
    filtr4_disp(1);
    filtry.filtr_menu = 0;
    komunikat_staly("Wszystkie produkty");
}

}  // namespace

void reset_filtrow() { filtry = FiltryState{}; }

void pokaz_promo(PromoLook look)
{
    switch (look) {
    case PromoLook::PromoOff:
    case PromoLook::PromoOn:
        wyglad_promo("promc", true, look == PromoLook::PromoOn);
        ui::show("promd", 0, false);
        break;
    case PromoLook::LinkOff:
    case PromoLook::LinkOn:
        wyglad_promo("promd", true, look == PromoLook::LinkOn);
        ui::show("promc", 0, false);
        break;
    default: wyglad_promo("promc", false, false); wyglad_promo("promd", false, false);
    }
}

const char* const kGrupyZmieniaCeny = "Grupowanie cen zmieni ceny:";
const char* const kGrupyNiezgodnePliki = "Ceny w plikach kasy nie zgadzają się z grupami:";

std::string pytanie_o_grupy(const std::string& heading, const std::vector<GroupStep>& steps, const Catalogue& k)
{
    // A long list would not fit the question: the first ones, and how many more.
    constexpr size_t kShown = 8;
    std::string t = heading;
    for (size_t n = 0; n < steps.size() && n < kShown; ++n) {
        const GroupStep& s = steps[n];
        // Prices are in grosze, so 1250 is passed on as 12.5. s.item indexes k.items directly, so
        // k must number its items as the steps do.
        t += "\r\n" + k.items[size_t(s.item)].name + ": " + core::money_text(s.before / 100.0) + " zł → " +
             core::money_text(s.after / 100.0) + " zł";
    }
    // With 11 steps the loop names eight and this adds the other 3; with exactly eight nothing is
    // added.
    if (steps.size() > kShown)
        t += "\r\ni " + core::count_text(static_cast<long long>(steps.size() - kShown), "inna pozycja", "inne pozycje",
                                         "innych pozycji");
    return t + "\r\nWyrównać ceny do grup?\r\n(NIE: ceny indywidualne)";
}

bool zgoda_na_grupy(Catalogue& in_step, const std::string& heading)
{
    // in_step comes from the files, not from kat, so edits in kat must be saved first or they
    // would count as price differences.
    read_working_files(in_step, true);
    std::vector<GroupStep> steps = group_steps(kat, in_step);
    return steps.empty() || zapytaj(pytanie_o_grupy(heading, steps, kat));
}

void ustaw_tryb_grup(int mode)
{
    if (mode == 1 && !kat_ctx.tryb_grup) {
        // The files hold what is edited before they are read in group mode.
        powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
        auto in_step = std::make_unique<Catalogue>();
        // Refusing leaves tryb_grup, the button and the list as they were, though the save above
        // has already been made.
        if (!zgoda_na_grupy(*in_step, kGrupyZmieniaCeny)) return;
    }
    // Any mode but 1 switches groups off. The flag must be set before the rebuild, which gives a
    // group a single row only while it is on.
    kat_ctx.tryb_grup = mode == 1;
    filtr2_disp();
    if (mode == 0) komunikat_staly("Rozi indywidualne");
    if (mode == 1) komunikat_staly("Grupowanie cen");
    przebuduj_liste();
    // Turning the mode on, the read matches items to their groups and the next save writes
    // that; a save that gives the bytes just read needs no second read.
    ReadBack read;
    powiedz_o_zapisie(zapisz_i_wczytaj(&read));
    // read has to outlive this call, which may move the tables out of it, so its contents are not
    // to be used afterwards.
    emeni_Click(lista.biezaca_kategoria, &read);
    komunikat_staly("end");
}

void filtr4_disp(int mode)
{
    // Mode 2 skips this and redraws from the stored look. The look is stored before the label is
    // searched for, so filtr4_Click can test it even when the label is missing.
    if (mode == 0 || mode == 1) filtry.wyglad_filtra = mode;
    ui::Label* l = ui::find_label("filtr4");
    if (!l) return;
    bool aktywny = filtry.wyglad_filtra == 0;
    l->back = aktywny ? kAktywny : ui::rgb(50, 120, 180);
    l->fore = aktywny ? ui::rgb(0, 0, 0) : ui::rgb(255, 255, 255);
    l->border = 1;
    l->edge = aktywny ? 15 : 0;
    l->touch();
}

void filtr3_disp()
{
    ui::Label* l = ui::find_label("filtr3");
    if (!l) return;
    l->back = filtry.tryb_kroku ? kAktywny : ui::rgb(160, 200, 220);
    l->border = 1;
    l->edge = filtry.tryb_kroku ? 15 : 0;
    l->touch();
}

void przebuduj_liste()
{
    wyczysc_panel();
    reset_listy();
    // The row table still describes the old pages here, so their cells must be hidden before
    // buduj_wiersze clears it. With no register chosen buduj_wiersze returns at once, and the old
    // rows then stay hidden.
    for (int n = 1; n <= row_table.row_count; ++n) {
        int c = row_control(n);
        if (c <= 0) continue;
        for (const char* name : kKomorki) ui::try_show(name, c, false);
    }
    buduj_wiersze();
}

std::vector<std::string> pozycje_filtra()
{
    std::vector<std::string> p;
    for (const std::string& n : kat.menu_names) {
        // Stopping at the first gap keeps an entry's place plus 1 equal to its menu number.
        if (n.empty()) break;
        p.push_back(n);
    }
    p.push_back("Wszystkie");
    return p;
}

void filtr2_MouseDown(int button, int shift, int x, int y)
{
    if (!jest_kasa()) return;
    if (button == 1) {
        ustaw_tryb_grup(filtry.grupa_wlaczona ? 0 : 1);
        return;
    }
    if (button != 2) return;
    // Popup answers are places counted from 0. With three groups, 0 to 2 are their names, which do
    // nothing, 3 adds a group, 4 deletes one, 5 is the separator, 6 changes prices and 7 undoes
    // that. An entry inserted earlier would shift the comparisons below.
    const int n = kat.group_count;
    std::vector<std::string> pozycje = pozycje_menu_grup();
    // The price change of many items: editing mode only.
    const bool zmiana = window_hooks().bulk_change && kat_ctx.tryb_widoku != ViewMode::Printing;
    const bool cofniecie = zmiana && window_hooks().bulk_undoable && window_hooks().bulk_undoable();
    if (zmiana) pozycje.insert(pozycje.end(), {"-", "Zmiana cen..."});
    if (cofniecie) pozycje.push_back("Cofnij zmianę cen");
    int k = ui::popup(pozycje);
    if (zmiana && k == n + 3) {
        int i = control_item(row_control(lista.biezacy_wiersz));
        // Starts from the group of the current row's item, or from group 1 when there is no such
        // item or it has no group.
        window_hooks().bulk_change(item_exists(i) && kat.items[i].group > 0 ? kat.items[i].group : 1);
    } else if (cofniecie && k == n + 4) {
        window_hooks().bulk_undo();
    } else if (k == n) {
        const ui::Label& b = ui::label("filtr2");
        otworz_nowa_grupe(b.x + x / ui::kTwips, b.y + y / ui::kTwips);
    } else if (k == n + 1) {
        int g = ui::popup(pozycje_usuwania_grup());
        // Place 0 is the popup's title, so the other places equal the group numbers.
        if (g >= 1 && g <= n) usun_grupe(g);
    }
}

void filtr3_Click(int button)
{
    if (!jest_kasa()) return;
    if (button == 2) {
        if (ui::popup(std::vector<std::string>{"Edycja"}) != 0) return;
        if (ui::Label* l = ui::find_label("kroklabel")) {
            l->caption = tekst_kroku(filtry.krok_ceny);
            l->show(true);
        }
        ui::show("kroklabel_c", 0, true);
    } else if (button == 1) {
        filtry.tryb_kroku = filtry.tryb_kroku ? 0 : 1;
        filtr3_disp();
    }
}

bool krok_widoczny()
{
    const ui::Label* l = ui::try_label("kroklabel");
    return l && l->visible;
}

void kroklabel_c_Click()
{
    ui::show("kroklabel", 0, false);
    ui::show("kroklabel_c", 0, false);
    if (ui::Label* b = ui::find_label("filtr3")) {
        // The caption is made from krok_ceny, not from the popup's text, so the step must already
        // be stored when this runs.
        b->caption = tekst_kroku(filtry.krok_ceny);
        b->touch();
    }
}

void filtr4_Click(int button)
{
    if (!jest_kasa()) return;
    if (button == 1) {
        const std::vector<std::string> pozycje = pozycje_filtra();
        // The number of names is also the place of "Wszystkie". With two names that is place 2,
        // choice 3, which must turn the filter off and not select menu 3.
        const int nazwy = static_cast<int>(pozycje.size()) - 1;
        int k = ui::popup(pozycje);
        if (k < 0 || k >= static_cast<int>(pozycje.size())) return;
        int wybor = k + 1;
        filtry.wybor_filtra = wybor;
        // With fewer than three names "Wszystkie" comes early; it still means all products.
        if (wybor == 4 || (nazwy < 3 && k == nazwy)) {
            wylacz_filtr();
        } else if (wybor <= 3) {
            wlacz_filtr(wybor, pozycje);
        } else if (filtry.wyglad_filtra == 0) {
            // Choices above 4 act as a switch: an active filter goes off, otherwise a second popup
            // asks which entry to use.
            wylacz_filtr();
        } else {
            int k2 = ui::popup(pozycje);
            if (k2 < 0 || k2 >= static_cast<int>(pozycje.size())) return;
            wlacz_filtr(k2 + 1, pozycje);
        }
    }
    // Other mouse buttons come here too and re-list under the unchanged filter.
    przebuduj_liste();
    emeni_Click(lista.biezaca_kategoria);
    ui::wait(1099);
    komunikat_staly("end");
}

void promc_Click()
{
    int i = control_item(row_control(lista.biezacy_wiersz));
    if (lista.biezacy_wiersz <= 0 || !item_exists(i)) return;
    status_pozycji(i);
    CatalogueItem& it = kat.items[i];
    // For an item in a group the group's flag is switched, even with group mode off; the item's
    // own flag is used only when it has no valid group.
    if (it.group > 0 && it.group <= kMaxGroup) {
        PriceGroup& g = kat.groups[it.group];
        g.promo_source = g.promo_source == 1 ? 0 : 1;
        if (kat_ctx.tryb_grup) grupa_wyrownaj(it.group);
    } else {
        it.promo_source = it.promo_source == 1 ? 0 : 1;
    }
    pokaz_wiersz(lista.biezacy_wiersz);
}

void promd_Click()
{
    // Slot code 0 is a set too: a current row on the sets page is enough.
    if (lista.biezacy_wiersz <= 0 || lista.tryb_listy != 1) return;
    if (window_hooks().link_window) window_hooks().link_window();
}

void efrm1_Deactivate()
{
    // Unlike kroklabel_c_Click, this closes the popup without renewing the caption of filtr3.
    if (krok_widoczny()) {
        ui::show("kroklabel", 0, false);
        ui::show("kroklabel_c", 0, false);
    }
    if (auto* c = qobject_cast<QCalendarWidget*>(ui::try_widget("eczas")); c && c->isVisible()) c->hide();
}

void podlacz_filtry()
{
    ui::on_mouse_down("filtr2",
                      [](int, int button, int shift, int x, int y) { filtr2_MouseDown(button, shift, x, y); });
    ui::on_click("filtr3", [](int, int button) { filtr3_Click(button); });
    ui::on_click("filtr4", [](int, int button) { filtr4_Click(button); });
    ui::on_click("kroklabel_c", [](int, int) { kroklabel_c_Click(); });
    ui::on_click("promc", [](int, int) { promc_Click(); });
    ui::on_click("promd", [](int, int) { promd_Click(); });
    if (QWidget* w = ui::find_widget("efrm1")) {
        // One filter per window: a window built anew gets its own.
        if (!w->findChild<Dezaktywacja*>(QString(), Qt::FindDirectChildrenOnly))
            w->installEventFilter(new Dezaktywacja(w));
    }
}
