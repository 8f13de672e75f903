#pragma once
// Indices of the side panel's labels (eedit). The upper part shows the entry of the current
// row: a heading and up to ten fields, each a caption and a value; the lower part a heading
// and nine rows (a product's composition, a set's components and their sum).
namespace panel {

constexpr int kTitle = 0;          // above the panel; the price-tag panel is placed from it
constexpr int kUpper = 1;          // background of the upper part
constexpr int kHeading = 2;        // the entry shown
constexpr int kFields = 11;        // fields of the upper part
constexpr int kLower = 50;         // background of the lower part
constexpr int kLowerHeading = 51;  // "Skład produktu:", "Składniki zestawu..."
constexpr int kRows = 9;           // rows of the lower part

// Field f (1..kFields): its caption and its value.
constexpr int field_caption(int f) { return 2 + f; }
constexpr int field_value(int f) { return 20 + f; }
// The field whose value label is k, 0 for any other label.
constexpr int field_of(int k) { return k >= field_value(1) && k <= field_value(kFields) ? k - 20 : 0; }

// Row p (1..kRows) of the lower part: its caption (a component's list position) and its value.
constexpr int row_caption(int p) { return 51 + p; }
constexpr int row_value(int p) { return 69 + p; }
// The row whose value label is k, 0 for any other label.
constexpr int row_of(int k) { return k >= row_value(1) && k <= row_value(kRows) ? k - 69 : 0; }

// Fields of a product's panel.
constexpr int kName = 1, kReceiptName = 2, kTagName = 3, kPhoto = 4, kWeight = 5, kVat = 6, kPromo = 7, kGroup = 8;
// What the item is, kept beside the register's files (the history's descriptions).
constexpr int kPortion = 9, kAllergens = 10, kComposition = 11;
// Fields of a set's panel.
constexpr int kSetName = 1, kSetTagName = 2, kSetPhoto = 3;

}  // namespace panel
