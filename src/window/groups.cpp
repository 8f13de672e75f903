// Adding and deleting price groups from the "Grupa" button's menu.
#include "window/groups.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/field_check.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/text.h"
#include "base/messages.h"
#include "base/saving.h"
#include "ui/ui.h"
#include "window/category.h"
#include "window/filters.h"
#include "window/rows.h"

std::vector<std::string> pozycje_menu_grup()
{
    std::vector<std::string> p;
    for (int g = 1; g <= kat.group_count && g <= kMaxGroup; ++g) p.push_back("- " + kat.groups[g].name);
    p.push_back(" + dodaj nową grupę");
    p.push_back(" - usuń grupę");
    return p;
}

std::vector<std::string> pozycje_usuwania_grup()
{
    std::vector<std::string> p{"- **** Usuń: ****"};
    for (int g = 1; g <= kat.group_count && g <= kMaxGroup; ++g) p.push_back(" - " + kat.groups[g].name);
    return p;
}

namespace {

bool tabela_pelna()
{
    if (kat.group_count < kMaxGroup) return false;
    komunikat_wynik("Nie można dodać grupy: jest już " + std::to_string(kMaxGroup) + " grup.");
    return true;
}

}  // namespace

void otworz_nowa_grupe(int x, int y)
{
    if (tabela_pelna()) return;
    ui::TextBox* eta = dynamic_cast<ui::TextBox*>(ui::find_widget("eta"));
    if (!eta) return;
    eta->setGeometry(std::max(0, x - 100), std::max(0, y), 150, 35);
    ui::set_widget_look(eta, "", 12, false, ui::rgb(255, 255, 255), ui::rgb(0, 0, 0));
    eta->set_value("  nazwa grupy...");
    eta->show();
    eta->raise();
    eta->setFocus();
    eta->setSelection(0, 100);
    filtry.nowa_grupa = 1;
}

void usun_grupe(int g)
{
    if (g < 1 || g > kat.group_count || g > kMaxGroup) return;
    // Items name their group by its place in the table, and the places after g move up
    // when the table is written without it.
    for (int i = 1; i <= kMaxItem; ++i) {
        int& grupa = kat.items[i].group;
        if (grupa == g)
            grupa = 0;
        else if (grupa > g)
            --grupa;
    }
    komunikat("Usuwanie grupy " + kat.groups[g].name);
    // The table in memory is what the write leaves: the later groups move up one place, so
    // the list built before the re-read already agrees with the items.
    for (int k = g; k < kat.group_count; ++k) kat.groups[k] = kat.groups[k + 1];
    kat.groups[kat.group_count] = PriceGroup{};
    --kat.group_count;
    przebuduj_liste();
    powiedz_o_zapisie(zapisz_i_wczytaj());
    emeni_Click(lista.biezaca_kategoria);
}
