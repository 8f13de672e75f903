#include "sets/details.h"

#include "base/history_service.h"
#include "catalogue/descriptions.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/field_check.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/text.h"
#include "editing/editing.h"
#include "editing/side_panel.h"
#include "sets/composition.h"
#include "catalogue/group_sync.h"
#include "base/messages.h"
#include "base/registers.h"
#include "base/saving.h"
#include "base/shell_state.h"
#include "ui/ui.h"
#include "window/category.h"
#include "window/filters.h"
#include "window/panel.h"
#include "window/rows.h"

namespace {

bool set_page() { return lista.tryb_listy == 1; }

bool current_selected() { return lista.biezacy_wiersz > 0 && row_is_selected(lista.biezacy_wiersz); }

ui::Label* field_label(int f) { return ui::find_label("eedit", panel::field_value(f)); }

ui::Label* overlay_label() { return ui::find_label("etb"); }

ui::TextBox* text_box()
{
    QWidget* w = ui::find_widget("eta");
    return dynamic_cast<ui::TextBox*>(w);
}

void show_overlay(bool on)
{
    if (ui::Label* l = overlay_label()) {
        l->show(on);
        // The overlay layer keeps itself above the window's widgets wherever a label of it
        // shows: the text box laid over the field is seen only while the overlay is hidden.
        if (l->surface) l->surface->refresh_mask();
    }
}

void hide_overlay() { show_overlay(false); }

void hide_box()
{
    if (ui::TextBox* t = text_box()) t->hide();
}

void set_caption(ui::Label* l, const std::string& text)
{
    if (!l) return;
    l->caption = text;
    l->touch();
}

// The entry the panel belongs to: the item of a product line or the slot of a set line.
int panel_entry() { return set_page() ? biezacy_zestaw() : biezacy_produkt(); }

void write_reread_write()
{
    if (!nie_zapisano(powiedz_o_zapisie(zapisz_i_wczytaj()))) powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
}

FieldKind field_kind(int f)
{
    if (set_page()) return FieldKind::SlotText;
    return f == panel::kVat ? FieldKind::Vat : FieldKind::Text;
}

// The portion, allergens or composition typed into the panel, kept in the history; a portion
// or allergens that are not one are refused with a message and the field keeps its value.
void commit_description(int f, int item, const std::string& text)
{
    OpisPozycji o = opis_pozycji(item);
    const PoleOpisu pole = f == panel::kPortion     ? PoleOpisu::Porcja
                           : f == panel::kAllergens ? PoleOpisu::Alergeny
                                                    : PoleOpisu::Sklad;
    if (std::string refused = wpisz_pole_opisu(o, pole, text); !refused.empty()) {
        if (ui::Label* field = field_label(f)) set_caption(overlay_label(), core::trim(field->caption) + "  ");
        komunikat_wynik(refused);
        return;
    }
    const std::string shown = pole_opisu(o, pole);
    if (!zapisz_opis_pozycji(item, o)) komunikat_wynik("Nie można zapisać opisu pozycji w historii");
    set_caption(field_label(f), "  " + shown);
    set_caption(overlay_label(), shown + "  ");
    pokaz_wiersz(lista.biezacy_wiersz);
}

// Stores the text as field f's value and commits the panel; a text the field cannot hold is
// refused with a message and the field keeps its value.
void commit_field(int f, const std::string& text)
{
    int entry = panel_entry();
    if (f < 1 || entry < 0 || (!set_page() && entry == 0)) return;
    if (!set_page() && f >= panel::kPortion && f <= panel::kComposition) {
        commit_description(f, entry, text);
        return;
    }
    std::string value = core::trim(text);
    std::string problem = field_problem(value, field_kind(f));
    if (!problem.empty()) {
        if (ui::Label* field = field_label(f)) set_caption(overlay_label(), core::trim(field->caption) + "  ");
        komunikat_wynik(problem);
        return;
    }
    set_caption(field_label(f), "  " + value);
    zapisz_pole(entry);
    write_reread_write();
    pokaz_wiersz(lista.biezacy_wiersz);
}

void edit_photo(int f)
{
    int entry = panel_entry();
    if (entry < 0 || (!set_page() && entry == 0)) return;
    std::string current = set_page() ? kat.slots[entry].photo_link : kat.items[entry].photo_link;
    // Without a photo folder the dialog opens in the register's folder and says so.
    std::string folder = ks.folder_kasy + "Potrawy";
    std::string title = "Wybierz plik";
    if (!QFileInfo(QString::fromStdString(folder)).isDir()) {
        folder = ks.folder_kasy;
        title += " (brak folderu Potrawy)";
        current.clear();
    }
    QString program_folder = QDir::currentPath();
    std::string chosen = ui::open_file_dialog(title, folder, "*.*", current);
    QDir::setCurrent(program_folder);
    if (chosen.empty()) return;
    std::string name = nazwa_pliku(chosen);
    std::string problem = field_problem(name, field_kind(f));
    if (!problem.empty()) {
        komunikat_wynik(problem);
        return;
    }
    set_caption(field_label(f), "  " + name);
    set_caption(overlay_label(), name + "  ");
    zapisz_pole(entry);
    powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
}

void edit_vat()
{
    int k = ui::popup("A|B|C|D|E|F|G");
    ui::Label* field = field_label(panel::kVat);
    std::string text = k >= 0 && k <= 6 ? std::string("  ") + char('A' + k) : field ? field->caption : "";
    if (ui::TextBox* t = text_box())
        t->set_value(text);
    else
        set_caption(overlay_label(), core::trim(text) + "  ");
    eta_KeyPress(13);
}

void edit_promo()
{
    int i = biezacy_produkt();
    if (i == 0) return;
    int k = ui::popup("Tak|nie");
    CatalogueItem& it = kat.items[i];
    // "Tak" keeps a mirror reference (above 1): the item is promoted either way.
    if (k == 0 && it.promo_source < 1)
        it.promo_source = 1;
    else if (k == 1)
        it.promo_source = 0;
    pokaz_wiersz(lista.biezacy_wiersz);
    hide_overlay();
    powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
}

void edit_group()
{
    int i = biezacy_produkt();
    if (i == 0) return;
    std::string menu = "Brak";
    for (int g = 1; g <= kat.group_count && g <= kMaxGroup; ++g) menu += "|" + kat.groups[g].name;
    int n = ui::popup(menu);
    if (n < 0 || n > kat.group_count) return;
    std::string text = n == 0 ? " - - -" : "   " + kat.groups[n].name;
    set_caption(field_label(panel::kGroup), text);
    set_caption(overlay_label(), text);
    // The panel first: storing it after the sync would put back the weight the group gave.
    zapisz_pole(i);
    kat.items[i].group = n;
    // A group with a pending price gives it to the new member; one without takes the member's
    // pending price, never its current price, which would reach every other member as new.
    if (n > 0 && (kat.groups[n].new_price > 0 || kat.items[i].new_price > 0)) grupa_sync(i);
    powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
    shell.kasa_do_otwarcia = kat_ctx.biezaca_kasa;
}

void open_text_box(int f)
{
    ui::Label* field = field_label(f);
    ui::TextBox* t = text_box();
    if (!field || !t) return;
    t->setGeometry(field->rect());
    t->set_value(core::trim(field->caption) + "  ");
    hide_overlay();
    t->show();
    t->raise();
    t->setFocus();
    t->setCursorPosition(t->text().size());
}

void create_group()
{
    filtry.nowa_grupa = 0;
    ui::TextBox* t = text_box();
    std::string name = t ? t->value() : "";
    hide_box();
    if (wolny_numer_grupy() == 0 || kat.group_count >= kMaxGroup) {
        komunikat_wynik("Brak miejsca");
        return;
    }
    std::string problem = field_problem(name, FieldKind::GroupName);
    if (problem.empty() && core::trim(name).empty()) problem = "Nazwa grupy jest pusta";
    if (!problem.empty()) {
        komunikat_wynik(problem);
        return;
    }
    wstaw_grupe(name);
    komunikat_wynik("Dodano grupę " + name);
    write_reread_write();
}

// ---- pick mode ----

ui::Label& grey_bar()
{
    ui::Label* bar = ui::try_label("etlo", 0);
    if (!bar) {
        QWidget* main = ui::main_window();
        ui::Surface* o = main ? ui::overlay(main) : nullptr;
        ui::Label& l = ui::create_label(o, "etlo", 0, 0, 0, 1024, 60);
        l.back = ui::rgb(170, 170, 170);
        bar = &l;
    }
    return *bar;
}

void show_sets_button(bool on) { ui::show("emeni", 1, on); }

void enter_pick_mode(bool change)
{
    if (change) {
        // The whole list is offered: the filter goes off until the pick ends.
        zestawy.filtr_przed_wyborem = filtry.filtr_menu;
        filtr4_disp(1);
        filtry.filtr_menu = 0;
        przebuduj_liste();
    }
    emeni_Click(2);
    show_sets_button(false);
    ui::Label& bar = grey_bar();
    bar.visible = true;
    bar.touch();
    if (bar.surface) bar.surface->refresh_mask();
}

void leave_pick_mode(bool change)
{
    lista.tryb_wyboru = Pick::None;
    if (change) {
        filtry.filtr_menu = zestawy.filtr_przed_wyborem;
        filtr4_disp(filtry.filtr_menu > 0 ? 0 : 1);
        przebuduj_liste();
    }
    emeni_Click(1);
    show_sets_button(true);
    if (ui::Label* bar = ui::try_label("etlo", 0)) {
        bar->show(false);
        if (bar->surface) bar->surface->refresh_mask();
    }
}

// A left click on the set's name cell opens its line again.
void reopen_set(int code)
{
    int position = slot_position(code);
    if (position > 0) ui::click("enazwa", row_control(position));
}

}  // namespace

int biezacy_zestaw()
{
    if (lista.tryb_listy != 1 || lista.biezacy_wiersz <= 0) return -1;
    int control = row_control(lista.biezacy_wiersz);
    if (control <= 0 || control_item(control) != 0) return -1;
    return control_slot(control);
}

int biezacy_produkt()
{
    if (lista.tryb_listy <= 1 || lista.biezacy_wiersz <= 0) return 0;
    return control_item(row_control(lista.biezacy_wiersz));
}

void etb_MouseDown(int button, int shift, int x, int y)
{
    if (QWidget* upa = ui::find_widget("upa")) upa->hide();
    if (kat_ctx.tryb_widoku == ViewMode::Printing) return;

    bool ctrl_only = shift == 2;
    if (button == 1 && ctrl_only && edycja.skladnik_biezacy > 0) button = 2;

    if (edycja.skladnik_biezacy > 0) {
        if (button != 2 || !current_selected()) return;
        int k = ui::popup("Zmień składnik|Dodaj składnik|Usuń składnik");
        if (k == 0)
            sklad_zmien(CompositionStep::ChangeStart, edycja.skladnik_biezacy);
        else if (k == 1)
            sklad_zmien(CompositionStep::AddStart, edycja.skladnik_biezacy);
        else if (k == 2)
            sklad_zmien(CompositionStep::Remove, edycja.skladnik_biezacy);
        return;
    }

    int f = edycja.pole_biezace;
    if (f <= 0) return;
    if (button == 1 && ctrl_only) {
        edit_detail_field(f);
    } else if (button == 2 && current_selected()) {
        if (f == panel::kGroup && !set_page())
            edit_detail_field(f);
        else if (ui::popup("Edycja") == 0)
            edit_detail_field(f);
    }
}

void edit_detail_field(int f)
{
    bool set = set_page();
    if (f == (set ? panel::kSetPhoto : panel::kPhoto))
        edit_photo(f);
    else if (!set && f == panel::kVat)
        edit_vat();
    else if (!set && f == panel::kPromo)
        edit_promo();
    else if (!set && f == panel::kGroup)
        edit_group();
    else {
        edycja.pole_biezace = f;
        open_text_box(f);
    }
}

void eta_LostFocus()
{
    ui::TextBox* t = text_box();
    if (!t) return;
    // Focus taken away from the open box: the overlay comes back with its text. A box that
    // a handler hid leaves the overlay to that handler.
    bool open = !t->isHidden();
    set_caption(overlay_label(), core::trim(t->value()) + "  ");
    t->hide();
    if (open && filtry.nowa_grupa == 0) show_overlay(true);
}

void eta_KeyPress(int key)
{
    if (key != 13) return;
    if (filtry.nowa_grupa == 1) {
        create_group();
        return;
    }
    // The box's text goes to the overlay before the box hides, whatever the focus does.
    if (ui::TextBox* t = text_box()) {
        set_caption(overlay_label(), core::trim(t->value()) + "  ");
        t->hide();
    }
    ui::Label* o = overlay_label();
    commit_field(edycja.pole_biezace, o ? o->caption : "");
    show_overlay(true);
}

void sklad_zmien(CompositionStep step, int position)
{
    Components& c = lista.sklad;
    // The printing mode's buttons lie below the grey bar; while printing the catalogue is not
    // written, so a pick waits for the editing mode rather than change the set unsaved.
    if ((step == CompositionStep::ChangeFinish || step == CompositionStep::AddFinish) &&
        kat_ctx.tryb_widoku == ViewMode::Printing)
        return;
    switch (step) {
    case CompositionStep::ChangeStart: {
        komunikat_staly("Wybierz składnik");
        zestawy.pozycja_wyboru = position;
        lista.tryb_wyboru = Pick::Change;
        enter_pick_mode(true);
        komunikat_staly("end");
        break;
    }
    case CompositionStep::ChangeFinish: {
        int item = control_item(position);
        if (!item_exists(item)) return;
        komunikat_staly("Zmiana składnika");
        int pos = zestawy.pozycja_wyboru;
        if (pos >= 1 && pos <= liczba_skladnikow(c)) c[pos] = item;
        zapisz_sklad(c);
        powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
        leave_pick_mode(true);
        reopen_set(c[0]);
        komunikat_staly("end");
        break;
    }
    case CompositionStep::AddStart: {
        komunikat_wynik("Wybierz składnik");
        if (sklad_pelny(c)) {
            komunikat_wynik("Brak miejsca");
            return;
        }
        zestawy.pozycja_wyboru = std::min(position, liczba_skladnikow(c) + 1);
        lista.tryb_wyboru = Pick::Add;
        hide_overlay();
        enter_pick_mode(false);
        break;
    }
    case CompositionStep::AddFinish: {
        int item = control_item(position);
        if (!item_exists(item)) return;
        int pos = zestawy.pozycja_wyboru;
        wstaw_skladnik(c, pos, item);
        zapisz_sklad(c);
        powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
        leave_pick_mode(false);
        reopen_set(c[0]);
        ui::click("eedit", panel::row_value(pos));
        break;
    }
    case CompositionStep::Remove: {
        if (!usun_skladnik(c, position)) return;
        zapisz_sklad(c);
        powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
        hide_overlay();
        reopen_set(c[0]);
        break;
    }
    default: break;
    }
}

void connect_detail_handlers()
{
    ui::on_mouse_down("etb", [](int, int button, int shift, int x, int y) { etb_MouseDown(button, shift, x, y); });
    ui::on_key_press("eta", [](int, int key) { eta_KeyPress(key); });
    ui::on_lost_focus("eta", [](int) { eta_LostFocus(); });
}
