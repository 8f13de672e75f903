#pragma once
// Keeps an item and its price group in step.

// Nothing when item i has no group. When the group has a pending price, the item takes the
// group's pending values; otherwise the group takes the item's.
void grupa_sync(int i);

// Brings the members of group g, and no other item, into step with it. A group without a
// pending price gives its members only its promotion mark: no price is made up for them.
void grupa_wyrownaj(int g);
