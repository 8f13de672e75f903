#pragma once
// The detail fields of the side panel and the composition editor of a set.
//
// The overlay `etb` lies over the selected field or component row (a click on the panel,
// eedit_MouseDown, lays it there and selects it); the text box `eta` takes a new text for a
// field, or the name of a new price group while filtry.nowa_grupa is 1.
// Fields and component rows are numbered as in window/panel.h.
#include "editing/editing.h"

// Event of the overlay. Also called with button 2 for a right click on a field or a filled
// component row.
void etb_MouseDown(int button, int shift, int x, int y);
// Event of the text box: Enter (13) commits the text or creates the group.
void eta_KeyPress(int key);
// The overlay takes the box's text, trimmed, followed by two blanks; the box is hidden.
void eta_LostFocus();

// The composition editor: a change or an add starts on a component row (an add inserts there)
// and finishes with the control of the row clicked; a removal takes a component row.
void sklad_zmien(CompositionStep step, int position);

// Edits field f of the panel of the current line (the photo dialog, the VAT, promotion and
// group menus, or the text box).
void edit_detail_field(int f);

// Slot code of the set on the current line, -1 when the current line is not a set.
int biezacy_zestaw();
// Item of the current line, 0 when the current line is not a product.
int biezacy_produkt();

// Registers the handlers of etb and eta.
void connect_detail_handlers();
