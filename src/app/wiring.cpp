/*
 * Fills the hook tables of the lower layers with functions from the higher ones, so that
 * catalogue, window, editing, tag and change code can reach upward through them. podlacz_warstwy
 * assigns functions directly or wraps them in small lambdas that adapt the arguments; the wrapped
 * calls run only when a layer uses its hook. podlacz_obsluge registers the event handlers of the
 * controls.
 */
#include "app/wiring.h"

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/help.h"
#include "base/history_service.h"
#include "base/saving.h"
#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "changes/all_items_window.h"
#include "changes/bulk_window.h"
#include "changes/new_set_window.h"
#include "changes/search_window.h"
#include "changes/price_history.h"
#include "changes/hooks.h"
#include "editing/editing.h"
#include "promotions/editor.h"
#include "promotions/in_words.h"
#include "server/register_add.h"
#include "server/settings_window.h"
#include "server/status_report.h"
#include "sets/details.h"
#include "sets/link_window.h"
#include "tags/documents.h"
#include "ui/ui.h"
#include "window/hooks.h"
#include "window/panel.h"

void podlacz_warstwy()
{
    ui::ui_hooks().log = zapisz_debug;
    ui::ui_hooks().tooltip = podpowiedz;
    ui::ui_hooks().help = [](const ui::Surface& s, const ui::Label* l) { pokaz_pomoc(rozdzial_pomocy(s, l)); };

    ReaderHooks& czytnik = reader_hooks();
    // The hook passes a flag while pokaz_polaczenie gets a number: true becomes 1, false 0.
    czytnik.files_status = [](bool both) { pokaz_polaczenie(both ? 1 : 0); };
    czytnik.log = zapisz_debug;
    czytnik.log_batch = debug_log_batch;

    WriterHooks& zapis = writer_hooks();
    zapis.written = historia_po_zapisie;

    WindowHooks& okno = window_hooks();
    okno.promotion_button = promocja_disp;
    okno.server_window = [] { okno_serwera_przelacz(0, "set"); };
    okno.link_window = [] { powiazanie_buduj(); };
    okno.bulk_change = zmiana_cen_otworz;
    okno.bulk_undoable = zmiana_cen_do_cofniecia;
    okno.bulk_undo = zmiana_cen_cofnij;
    okno.search = szukaj_otworz;
    okno.all_items = [] { wszystkie_pozycje(); };
    // Each row is a test for whether the panel is open, followed by two actions. The last one is
    // for Enter and is left empty for the promotions and the status report.
    okno.panels = {
        {okno_serwera_otwarte, [] { eserwerkey_Click(1); }, [] { eserwerkey_Click(0); }},
        {promocje_otwarte, [] { promx_MouseDown(1, 1, 0, 0, 0); }, {}},
        {powiazanie_otwarte, [] { powiazanie_Click(3); }, [] { powiazanie_Click(4); }},
        // Enter does not confirm new prices from the status report: that stays a click.
        {[] {
             // The label may not exist, so the pointer is tested first; a label that exists but is
             // hidden counts as closed.
             const ui::Label* l = ui::try_label("estatus", 0);
             return l && l->visible;
         },
         [] { estatus_Click(1); },
         {}},
    };

    // "start" places the tag panel just below the side panel's title line.
    tags::tag_hooks().panel_anchor = [] {
        const ui::Label* e0 = ui::find_label("eedit", panel::kTitle);
        return e0 ? QPoint(e0->x, e0->y) : QPoint(0, 0);
    };

    changes::changes_hooks().promotion_words = [](const std::string& before, const std::string& after) {
        // An item number absent from the catalogue gets an empty name; the check must come before
        // kat.items is indexed with it.
        auto name = [](int n) { return item_exists(n) ? kat.items[size_t(n)].name : std::string(); };
        std::vector<std::array<std::string, 3>> lines;
        for (const PromotionAspect& a : promotion_changes(before, after, name))
            lines.push_back({a.what, a.before, a.after});
        return lines;
    };

    EditingHooks& edycja = editing_hooks();
    edycja.change_component = sklad_zmien;
    edycja.field_event = etb_MouseDown;
    edycja.price_history = historia_ceny;
    edycja.new_set = nowy_zestaw;
}

void podlacz_obsluge()
{
    podlacz_edycje();
    // efrm1_Close tells whether closing may go on, the event whether to stop it, hence the
    // negation: false sets cancel.
    ui::on("efrm1", ui::Ev::Close, [](ui::Event& e) { e.cancel = !efrm1_Close(); });
}
