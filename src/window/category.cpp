// Category switch, list reset and the in-place text box.
#include "window/category.h"

#include "shell/later.h"
#include "shell/startup.h"
#include "ui/ui.h"

int biezaca_kategoria = 1;

void etc_LostFocus()
{
    if (ui::TextBox* t = dynamic_cast<ui::TextBox*>(ui::find_widget("etc")))
        t->hide();
}

void etc_KeyPress(int key)
{
    // What was typed is not kept; Enter only closes the box.
    if (key == 13)
        etc_LostFocus();
}

void podlacz_zdarzenia_okna()
{
    ui::on_click("emeni", [](int k, int) { emeni_Click(k); });
    ui::on("efrm1", ui::Ev::Close, [](ui::Event&) { efrm1_Close(); });
    ui::on_lost_focus("etc", [](int) { etc_LostFocus(); });
    ui::on_key_press("etc", [](int, int key) { etc_KeyPress(key); });
}
