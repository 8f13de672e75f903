#pragma once
// The buttons above the side panel and the list: "Grupa" (filtr2), the price step (filtr3),
// "Filtr" (filtr4); the promotion buttons promc and promd; and the list rebuild they share.
#include <string>
#include <vector>

struct Catalogue;
struct GroupStep;

struct FiltryState {
    int krok_ceny = 100;          // price step, grosze
    int tryb_kroku = 0;           // 1: price clicks step prices by krok_ceny
    int filtr_menu = 0;           // list filter: 0 all, 1..3 the menu of that name entry (above 3 lists nothing)
    int wybor_filtra = 0;         // last entry chosen in the filter popup, from 1
    int wyglad_filtra = 1;        // look of "Filtr": 1 plain, 0 active
    bool grupa_wlaczona = false;  // "Grupa" drawn active; set only where its look is set
    int nowa_grupa = 0;           // 1 while eta holds the name of a group to create
};

extern FiltryState filtry;

// Back to the start values (tests).
void reset_filtrow();

// The promotion buttons over the side panel: "Promo" of a product or a group, "O-O" (the link
// window) of a set. One is shown off or on and the other hidden; Hidden hides both.
enum class PromoLook { Hidden = 0, PromoOff = 1, PromoOn = 2, LinkOff = 3, LinkOn = 4 };
void pokaz_promo(PromoLook look);

// 1 group prices, 0 individual prices, 2 individual prices without a message. Rebuilds the
// list, writes and re-reads the catalogue and shows the current category again.
void ustaw_tryb_grup(int mode);

// Before group mode brings the items into step with their groups: the working files read in
// group mode go into `in_step`, and when that would change any item's price or pending price
// a question names each such item with its old and new price. True for group mode (nothing
// would change, or "TAK"); false to stay with individual prices.
extern const char* const kGrupyZmieniaCeny;     // turning "Grupa" on
extern const char* const kGrupyNiezgodnePliki;  // the files opened are out of step
bool zgoda_na_grupy(Catalogue& in_step, const std::string& heading);
// The question's text.
std::string pytanie_o_grupy(const std::string& heading, const std::vector<GroupStep>& steps, const Catalogue& k);

// "Filtr" look: 0 active, 1 plain, 2 the look last set.
void filtr4_disp(int mode);
// Price-step button look from tryb_kroku.
void filtr3_disp();

// Empties the side panel and the selection, hides every row's cells and builds the pages anew.
void przebuduj_liste();

// Entries of the filter popup: the menu names up to the first empty one, then "Wszystkie".
std::vector<std::string> pozycje_filtra();

void filtr2_MouseDown(int button, int shift, int x, int y);
void filtr3_Click(int button);
void filtr4_Click(int button);
// Ends the price-step entry: hides the popup and shows the step on the button. Also what
// Enter does while the popup is visible (list pages, server settings boxes).
void kroklabel_c_Click();
// True while the price-step popup is shown.
bool krok_widoczny();
void promc_Click();
void promd_Click();
void efrm1_Deactivate();

// Connects the handlers above to their controls and the main window's deactivation.
void podlacz_filtry();
