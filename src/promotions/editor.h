#pragma once
// The promotion panel: the control array "promx" and the list "promL", drawn over the main
// window. Elements are found by their tag; see promocje_buduj for the order they are made in.
#include <string>

struct PromotionEditorState {
    int running = 0;  // 1 from Start to Stop: the schedule is locked
    int last = -1;    // index of the last panel element; -1 = no panel for this register
    int button = -1;  // element of "edata" that is the promotion button, once known
};
extern PromotionEditorState promed;
void reset_promotion_editor();

// Reserved indexes of promx_MouseDown for calls from the program itself.
constexpr int kPromxSave = 999;        // save the block
constexpr int kPromxActivation = 997;  // apply the stored activation state without toggling
constexpr int kPromotionButton = 8;    // edata element of the promotion button

// Builds and shows the panel from the promotion block. Called by the header's promotion
// button and by the panel's own day and hour menus.
void promocje_buduj();

// Hides and drops the panel without saving (another register is about to be loaded).
void promocje_ukryj();

// True while the panel is shown.
bool promocje_otwarte();

// Refills "promL" from the catalogue when the panel is shown (after a product's promotion
// mark changed elsewhere).
void promocje_odswiez_liste();

// Saves the panel's values and the settings as the promotion block and "atest.txt".
// False when nothing was saved (no panel, or the block is too large).
bool promocje_zapisz();

void promx_MouseDown(int index, int button, int shift, int x, int y);
void promL_Click();

// Look of the main window's promotion button from PromotionSettings.active. The index is
// remembered on the first call and used from then on.
void promocja_disp(int index);
// Captions, visibility and values of the product, discount and duration choosers.
void promocja_wiersz_disp();
// Caption of schedule cell `index` from its value: "", "10%", "20%", "50%".
void promx_disp(int index);

// Reduced price in grosze of a product at a discount level, to 10 grosze.
int cena_promocyjna(int item, int level);
