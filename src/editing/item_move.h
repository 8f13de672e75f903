#pragma once
// Reordering and deleting items in the catalogue.

// Items a and b exchange all their fields, and every reference to one of them (linked
// lists, menu slots, mirrored promotions) now names the other, so the same goods keep
// their links under their new numbers.
void exchange_items(int a, int b);

// Deletes item i: empty name, and its number removed from the menu slots and linked lists.
void delete_item(int i);
