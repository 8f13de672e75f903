/*
 * Handles clicks on the panel's eedit labels, copies their texts into the catalogue and switches
 * the view between editing and printing. A click picks a field or, on the set page, a component in
 * edycja, lays etb over the line and passes a right click to a hook. zapisz_pole reads label
 * captions into kat, so the panel has to be showing the entry it is given. ustaw_tryb stores the
 * mode in kat_ctx and enables or disables the labels; a click checks that mode and the current row
 * in lista before it does more than close the open editors.
 */
#include "editing/side_panel.h"

#include <initializer_list>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/writer.h"
#include "core/text.h"
#include "editing/editing.h"
#include "editing/row_clicks.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "base/saving.h"
#include "tags/composition.h"
#include "tags/lowest_price.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/panel.h"
#include "window/rows.h"

namespace {

// Panel indices in the order the panel lists them.
template <typename F>
void each_panel_label(F f)
{
    using namespace panel;
    // Both ends count, and an index without a label is skipped, so f gets an existing label each
    // time.
    auto range = [&](int a, int b) {
        for (int k = a; k <= b; ++k)
            if (ui::Label* l = ui::try_label("eedit", k)) f(*l);
    };
    range(kTitle, field_caption(kFields));
    range(field_value(1), field_value(kFields));
    range(kLower, row_caption(kRows));
    range(row_value(1), row_value(kRows));
}

void set_enabled(bool on)
{
    each_panel_label([on](ui::Label& l) {
        l.enabled = on;
        l.touch();
    });
}

void hide_widget(const char* name)
{
    if (QWidget* w = ui::find_widget(name)) w->hide();
}

// A missing label reads as empty text, the same as a blank line, so callers cannot tell the two
// apart.
std::string panel_text(int k)
{
    ui::Label* l = ui::try_label("eedit", k);
    return l ? core::trim(l->caption) : std::string();
}

// 0 stands for no current row; eedit_MouseDown passes the number through item_exists before using
// it as an index.
int current_item() { return lista.biezacy_wiersz > 0 ? control_item(row_control(lista.biezacy_wiersz)) : 0; }

// The overlay etb over a panel line, with the line's text.
void lay_overlay(const ui::Label& line)
{
    ui::Label* etb = ui::try_label("etb");
    if (!etb) return;
    etb->x = line.x;
    etb->y = line.y;
    etb->w = line.w;
    etb->h = line.h;
    etb->caption = core::trim(line.caption) + "  ";
    etb->show(true);
}

}  // namespace

void eedit_on() { set_enabled(true); }

void eedit_off()
{
    set_enabled(false);
    hide_widget("eta");
    hide_widget("etc");
    ui::try_show("etb", 0, false);
}

void eedit_MouseDown(int k, int button, int shift, int x, int y)
{
    // The overlay closes before the checks below, so a click they reject leaves no line marked.
    ui::try_show("etb", 0, false);
    hide_widget("eta");
    if (kat_ctx.tryb_widoku == ViewMode::Printing || lista.biezacy_wiersz == 0) return;

    bool item_page = lista.tryb_listy > 1;
    // Ctrl (bit 2 of shift) on the promo value toggles it and saves at once: 1 becomes 0, any
    // other number becomes 1. promo_source is not among the fields undo records.
    if (item_page && k == panel::field_value(panel::kPromo) && (shift & 2)) {
        int i = current_item();
        if (!item_exists(i)) return;
        CatalogueItem& it = kat.items[i];
        it.promo_source = it.promo_source == 1 ? 0 : 1;
        pokaz_wiersz(lista.biezacy_wiersz);
        powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
        return;
    }

    ui::Label* line = ui::try_label("eedit", k);
    if (!line) return;
    const int f = panel::field_of(k);
    const int p = panel::row_of(k);
    // An empty value can still be filled in while its field has a caption.
    bool field = f > 0 && !panel_text(panel::field_caption(f)).empty();
    if (core::trim(line->caption).empty() && !field) return;
    // Field and component exclude each other: choosing one zeroes the other.
    if (f > 0) {
        edycja.pole_biezace = f;
        edycja.skladnik_biezacy = 0;
    } else if (!item_page && p > 0) {
        std::string text = core::trim(line->caption);
        if (text == "+ Dodaj składnik") {
            if (editing_hooks().change_component) editing_hooks().change_component(CompositionStep::AddStart, p);
            return;
        }
        // The sum line under the components is not a component.
        if (panel_text(panel::row_caption(p)) == "Suma:") return;
        edycja.pole_biezace = 0;
        edycja.skladnik_biezacy = p;
    } else {
        // Component lines on item pages, and lines that are neither field nor component, end here
        // with the earlier choice in edycja kept.
        return;
    }
    lay_overlay(*line);
    // The hook runs after edycja and the overlay are set, so it finds the clicked line already
    // chosen.
    if (button == 2 && editing_hooks().field_event) editing_hooks().field_event(2, shift, x, y);
}

// Copies all the text lines below, not just the one edited, so n must be the entry the panel
// shows; any other n would receive a different entry's texts. This changes kat in memory and
// leaves saving to the caller. Item numbers start at 1, slots at 0, and a number out of range is
// ignored.
void zapisz_pole(int n)
{
    using namespace panel;
    if (lista.tryb_listy > 1) {
        if (n < 1 || n > kMaxItem) return;
        CatalogueItem& it = kat.items[n];
        std::string name = panel_text(field_value(kName));
        // An empty panel would delete the item; a name is kept until it is replaced.
        if (name.empty() && !it.name.empty())
            zapisz_debug("Pusta nazwa w panelu - pozycja " + std::to_string(n) + " zachowuje nazwę");
        else
            it.name = name;
        it.receipt_name = panel_text(field_value(kReceiptName));
        it.tag_name = panel_text(field_value(kTagName));
        it.photo_link = panel_text(field_value(kPhoto));
        it.weight = panel_text(field_value(kWeight));
        it.vat = panel_text(field_value(kVat));
    } else {
        if (n < 0 || n >= kSlots) return;
        MenuSlot& slot = kat.slots[n];
        slot.name = panel_text(field_value(kSetName));
        slot.tag_name = panel_text(field_value(kSetTagName));
        slot.photo_link = panel_text(field_value(kSetPhoto));
    }
}

void ustaw_tryb(ViewMode mode)
{
    if (lista.biezacy_wiersz == 0) cenowka_polecenie("start", "", "");
    QWidget* tag_panel = ui::find_widget("efrm2");
    if (mode == ViewMode::Editing) {
        kat_ctx.tryb_widoku = ViewMode::Editing;
        eedit_on();
        ui::try_show("edata", header::kServer, true);
        ui::try_show("edata", header::kPrint, false);
        ui::try_show("edrukzm", 0, false);
        ui::try_show("edrukcennik", 0, false);
        ui::try_show("enajnizsza", 0, false);
        if (tag_panel) tag_panel->hide();
    } else if (mode == ViewMode::Printing) {
        // Read before the mode is overwritten below. Applying Printing again while already in it
        // neither saves nor composes the tag a second time.
        const bool entering = kat_ctx.tryb_widoku != ViewMode::Printing;
        // Edits made so far reach the files before the writer is locked.
        if (entering && kat_ctx.biezaca_kasa != 0) powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
        // Has to stand between the save above and odswiez_cenowke below: the save needs the writer
        // still unlocked, the tag needs printing mode.
        kat_ctx.tryb_widoku = ViewMode::Printing;
        ui::try_show("edata", header::kServer, false);
        ui::try_show("edata", header::kPrint, true);
        ui::try_show("edrukzm", 0, true);
        ui::try_show("edrukcennik", 0, true);
        ui::try_show("enajnizsza", 0, true);
        tags::pokaz_pole_najnizszej();
        // Edits in editing mode compose no tag: the current row's is composed as it is now.
        if (entering && lista.biezacy_wiersz > 0) odswiez_cenowke();
        if (tag_panel) {
            tag_panel->show();
            ui::raise_child(tag_panel);
        }
        eedit_off();
    } else if (mode == ViewMode::Other) {
        // The widgets and labels stay as the previous mode left them.
        kat_ctx.tryb_widoku = ViewMode::Other;
    }
}

// biezaca_kasa 0 means no register is chosen: the user is asked for one and the mode stays as it
// was.
void end_druk_Click()
{
    if (kat_ctx.biezaca_kasa == 0) {
        komunikat_wynik("Wybierz kasę.");
        return;
    }
    ustaw_tryb(ViewMode::Editing);
}

void end_druk2_Click()
{
    if (kat_ctx.biezaca_kasa == 0) {
        komunikat_wynik("Wybierz kasę.");
        return;
    }
    ustaw_tryb(ViewMode::Printing);
}
