#pragma once
// The main window and every control in it. buduj_okno builds it the first time and
// refreshes it on later calls (the restart point runs it for each register).
//
// Controls, all addressed through ui:: by name and index:
//   efrm1               the main window (surface)
//   ey, edata(1..8)     header strip and its buttons; edata(3) shows the register
//   emeni(1..8)         category buttons, 1 "Zestawy" at the bottom
//   etn(0..5)           product column headers; etn(10..15) set column headers
//   efrm3 "Rozi"        list viewport (surface) with the scroll bar przewin and the pages ww(1..8)
//   eedit(0..78)        side panel; promc, promd over it
//   etc, eta (text boxes), etb (label)      in-place editors, hidden at 0,0 0x0
//   end_druk, end_druk2, filtr1..filtr4     mode labels and filter buttons
//   estatus(0..3), kroklabel, kroklabel_c   status and price-step popups
//   upa (up-down), eczas (calendar, after the first paint), efrm2 (auxiliary panel)
#include <string>

#include "ui/ui.h"

struct WindowState {
    bool okno_zbudowane = false;  // the first complete build is done
    std::string menu_kategorii;   // "Mięso|-|Garmażer.|-|...|-|Pozostałe" for the row context menu
};

extern WindowState okno;

// Back to the state before the first build (tests). Does not remove controls.
void reset_okna();

void buduj_okno();
// The calendar eczas, parked and hidden, unless it is there. The first build leaves it until
// the window has painted once; whatever shows it builds it first.
void buduj_kalendarz();

constexpr int kStrony = 8;  // category pages 1..8

// Elements of the header strip edata. kApprove is no control: confirming the new prices from
// the status report reaches the header's click handler with it.
namespace header {
constexpr int kLastChange = 1;     // "Ostatnia zmiana:"
constexpr int kLastSent = 2;       // the date the price list was last sent
constexpr int kRegister = 3;       // company and register; a click chooses another
constexpr int kNewPrices = 4;      // "Nowe ceny od:"
constexpr int kNewPricesDate = 5;  // a click opens the calendar
constexpr int kServer = 6;         // "Serwer", editing mode
constexpr int kPrint = 7;          // "Drukuj", printing mode
constexpr int kPromotion = 8;      // "Promocja"
constexpr int kApprove = 99;
}  // namespace header

// "Szukaj..." (0) and "Wszystkie pozycje" (1) below the product categories.
constexpr const char* kPrzyciskSzukania = "eszukajp";

// Category k (1..8): name, button colour and whether its text is white.
struct Kategoria {
    const char* nazwa;
    ui::Rgb tlo;
    bool biale;
};
const Kategoria& kategoria(int k);

// List page k (1..8) inside the viewport, or null before the first build.
ui::Surface* strona(int k);
// The list viewport "Rozi".
ui::Surface* widok_listy();
// The main window.
ui::Surface* okno_glowne();

// Page size at creation; a page grows to hold its rows (ustaw_wysokosc_strony).
constexpr int kSzerokoscStrony = 465;
constexpr int kWysokoscStrony = 5400;
// Makes page k at least tall enough for content reaching y = dol (pixels).
void ustaw_wysokosc_strony(int k, int dol);

// Draws the group filter button from tryb_grup: red and active frame, or green and plain
// (then the per-group marks of the page builder are cleared too).
void filtr2_disp();

// Caption of the register button, edata(3).
void ustaw_przycisk_kasy(const std::string& caption);

// The price step as the step button and popup show it: "1.00" for 100 grosze.
std::string tekst_kroku(int grosze);
