#pragma once
// Clicks into the list: selection, the Ctrl price step, set toggles, the sale-mode menu and
// the max-price box. Every cell forwards to enazwa_MouseDown with x moved by the cell's
// offset, so the row click tells the columns apart by x alone (twips, 15 per pixel).

// Offsets, in twips, that the cell handlers add to x.
constexpr int kOffsetEcena = 2550;
constexpr int kOffsetEnowacena = 3600;
constexpr int kOffsetErabat = 4605;
constexpr int kOffsetErodzaj = 4605;
constexpr int kOffsetEcenamax = 5355;
constexpr int kOffsetEcenamaq = 5705;
constexpr int kOffsetEcenamap = 6165;  // also ecenamay and ecenamaz

// Bands of a row, in twips, that a click acts on; the bounds are outside.
struct ClickBand {
    int from, to;
    constexpr bool holds(int x) const { return x > from && x < to; }
};
constexpr ClickBand kBandPriceStep{3550, 4450};    // Ctrl: a product's pending price a step on
constexpr ClickBand kBandSetPrice{4600, 5250};     // Ctrl: a set's price to the step
constexpr ClickBand kBandSetMark{5400, 6100};      // a set's black mark on or off
constexpr ClickBand kBandPricingKind{6165, 6840};  // a set's next pricing kind (Rabat, Reklama)
// A plain click: the box to type the pending price in (the pending-price cell, 54 pixels wide).
constexpr ClickBand kBandNewPrice{kOffsetEnowacena - 1, kOffsetEnowacena + 54 * 15};

// c is the row's control index; button 1 left, 2 right; shift bits 1 Shift, 2 Ctrl, 4 Alt.
void enazwa_MouseDown(int c, int button, int shift, int x, int y);
void enazwb_MouseDown(int c, int button, int shift, int x, int y);
void ecena_MouseDown(int c, int button, int shift, int x, int y);
void enowacena_MouseDown(int c, int button, int shift, int x, int y);
void erabat_MouseDown(int c, int button, int shift, int x, int y);
void erodzaj_MouseDown(int c, int button, int shift, int x, int y);
void ecenamax_MouseDown(int c, int button, int shift, int x, int y);
void ecenamaq_MouseDown(int c, int button, int shift, int x, int y);
void ecenamap_MouseDown(int c, int button, int shift, int x, int y);
void ecenamay_MouseDown(int c, int button, int shift, int x, int y);
void ecenamaz_MouseDown(int c, int button, int shift, int x, int y);

// The max-price box etc: Enter stores the typed amount as the item's pending maximum price
// and redraws its row; Escape and focus leaving close it unchanged.
void etc_LostFocus();
void etc_KeyPress(int key);
void etc_KeyDown(int key);

// Makes list position n current and selected and composes its price tag.
void pokaz_wybor(int n);

// Composes the current row's tag again after its price changed outside a click; the
// selection stays as it is.
void odswiez_cenowke();

// Clears every selection flag and redraws the rows that had one.
void wyczysc_zaznaczenie();
