/*
 * Holds the shared editing state and the hook table, and connects the named controls to their
 * handlers. Events of the list cells, pages, viewport and scroll bar go to handlers of the other
 * editing modules, which can share edycja and call upward through editing_hooks().
 * podlacz_edycje() also has the price box and the keys register theirs.
 */
#include "editing/editing.h"

#include "editing/context_menu.h"
#include "editing/keys.h"
#include "editing/row_clicks.h"
#include "editing/scrolling.h"
#include "editing/side_panel.h"
#include "editing/typed_price.h"
#include "window/rows.h"
#include "window/scrolling.h"
#include "ui/ui.h"

EditingState edycja;

// Puts every field back to its initializer, so krok_edycji is -1 and krok_roznicy 10 again; the
// hooks stay set.
void reset_edycji() { edycja = EditingState{}; }

EditingHooks& editing_hooks()
{
    // Built at the first call, so it can be filled at any point of start-up; a hook not set is
    // empty and has to be tested before it is called.
    static EditingHooks hooks;
    return hooks;
}

void podlacz_edycje()
{
    ui::on_mouse_down("enazwa", enazwa_MouseDown);
    ui::on_mouse_down("enazwb", enazwb_MouseDown);
    ui::on_mouse_down("ecena", ecena_MouseDown);
    ui::on_mouse_down("enowacena", enowacena_MouseDown);
    ui::on_mouse_down("erabat", erabat_MouseDown);
    ui::on_mouse_down("erodzaj", erodzaj_MouseDown);
    ui::on_mouse_down("ecenamax", ecenamax_MouseDown);
    ui::on_mouse_down("ecenamaq", ecenamaq_MouseDown);
    ui::on_mouse_down("ecenamap", ecenamap_MouseDown);
    ui::on_mouse_down("ecenamay", ecenamay_MouseDown);
    ui::on_mouse_down("ecenamaz", ecenamaz_MouseDown);
    ui::on_mouse_down("eedit", eedit_MouseDown);
    ui::on_lost_focus("etc", [](int) { etc_LostFocus(); });
    ui::on_key_press("etc", [](int, int key) { etc_KeyPress(key); });
    ui::on_key_down("etc", [](int, int key, int) { etc_KeyDown(key); });
    podlacz_wpis_ceny();
    podlacz_klawisze();

    ui::on_wheel("ww", ww_MouseWheel);
    ui::on_wheel("efrm3", [](int, int shift, int delta, int x, int y) { efrm3_MouseWheel(shift, delta, x, y); });
    ui::on_wheel("efrm1", [](int, int shift, int delta, int x, int y) { efrm1_MouseWheel(shift, delta, x, y); });
    ui::on_change("przewin", [](int) { przewin_Change(); });
    ui::on_click("ww", [](int page, int button) {
        if (button == 2 && page == kSetPage)
            menu_pustego_miejsca();
        else
            ww_Click(page);
    });
    // Enter closes the price-step popup wherever the focus is.
    ui::on_key_press("ww", ww_KeyPress);
    // These two handlers have no page to pass on, so ww_KeyPress gets 0 from them.
    ui::on_key_press("efrm3", [](int, int key) { ww_KeyPress(0, key); });
    ui::on_key_press("efrm1", [](int, int key) { ww_KeyPress(0, key); });
    ui::on_up_click("upa", [](int) { upa_UpClick(); });
    ui::on_down_click("upa", [](int) { upa_DownClick(); });

    ui::on_click("end_druk", [](int, int) { end_druk_Click(); });
    ui::on_click("end_druk2", [](int, int) { end_druk2_Click(); });
}
