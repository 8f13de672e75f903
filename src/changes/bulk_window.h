#pragma once
// The window "Zmiana cen": a price change over many rows at once with its preview, applied in
// one step, and "Cofnij zmianę cen" for the last one applied on the current register.
#include <string>
#include <vector>

#include "changes/table.h"
#include "catalogue/bulk_change.h"

enum class BulkScope { Selected, Category, Group, All };

struct BulkWindowState {
    BulkScope zakres = BulkScope::Selected;
    int grupa = 1;
    BulkChange zmiana;            // value taken from the text box
    bool wartosc_dobra = false;   // the text box holds a usable amount
    std::vector<int> zaznaczone;  // items selected when the window opened
    std::vector<int> zaznaczone_zestawy;
    int strona = 2;             // list page when the window opened
    std::vector<BulkRow> plan;  // the preview
    changes::Table tabela;
};
extern BulkWindowState okno_zmiany_cen;

// The change applied last on a register, to take it back.
struct BulkUndoState {
    BulkUndo zmiana;  // the prices before it
    int kasa = 0;     // the register it was applied on
};
extern BulkUndoState cofniecie_zmiany_cen;

// Opens the window; grupa 1..99 (the group menu) starts with that group as the range.
void zmiana_cen_otworz(int grupa);
// Option clicks as the window's controls answer them.
void zmiana_cen_zakres(BulkScope z);
void zmiana_cen_wartosc(const std::string& text);
// Works out the preview again from the options.
void zmiana_cen_przelicz();
// "Zastosuj": applies the preview's changes, redraws, saves, closes. "Anuluj": closes.
void zmiana_cen_zastosuj();
void zmiana_cen_anuluj();

// "Cofnij zmianę cen" is offered: a change of the current register is kept.
bool zmiana_cen_do_cofniecia();
void zmiana_cen_cofnij();
// The register opened at the restart point: a change of another register is forgotten.
void zmiana_cen_po_otwarciu(int kasa);

// A typed amount in hundredths ("10" 1000, "7,5" 750, "0.25" 25); -1 when it is not one.
int wartosc_zmiany(const std::string& text);
// Grosze as the change windows show them: "12.90 zł".
std::string cena_tekst(int grosze);
