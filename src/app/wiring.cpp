/*
 * Fills the hooks through which lower layers call code above them, by plain assignment, so a
 * repeated podlacz_warstwy just sets the same targets again. start_programu runs podlacz_obsluge
 * only on the windowed path, before buduj_okno.
 */
#include "app/wiring.h"

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/saving.h"
#include "changes/bulk_window.h"
#include "changes/price_history.h"
#include "editing/context_menu.h"
#include "editing/editing.h"
#include "promotions/editor.h"
#include "server/settings_window.h"
#include "sets/details.h"
#include "sets/link_window.h"
#include "ui/ui.h"
#include "window/groups.h"
#include "window/hooks.h"

void podlacz_warstwy()
{
    podlacz_dziennik_czytnika();

    WindowHooks& okno = window_hooks();
    okno.promotion_button = promocja_disp;
    okno.server_window = [] { okno_serwera_przelacz(0, "set"); };
    okno.link_window = [] { powiazanie_buduj(); };

    EditingHooks& edycja = editing_hooks();
    edycja.change_component = sklad_zmien;
    edycja.field_event = etb_MouseDown;
}

void podlacz_obsluge()
{
    podlacz_zapis();
    podlacz_edycje();
    pokaz_historie_ceny = historia_ceny;
    zmiana_cen = {zmiana_cen_otworz, zmiana_cen_do_cofniecia, zmiana_cen_cofnij};
    // efrm1_Close returns false when the window has to stay, so its result is inverted into the
    // cancel flag.
    ui::on("efrm1", ui::Ev::Close, [](ui::Event& e) { e.cancel = !efrm1_Close(); });
}
