/*
 * Checks removal of an item from lists and menu slots, copying an item's values to its group, the
 * status code of an item, and which text a field accepts. The removal and status tests work on the
 * global `kat`, so they reset it before filling it and again at the end; the checks are EXPECTs,
 * which don't stop the test, so the closing reset still runs after a failure. The group test
 * builds its own catalogue for each case, and the field test needs none.
 */
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/field_check.h"
#include "catalogue/group_sync.h"

TEST(Catalogue, RemovingFromListsAndMenu)
{
    reset_catalogue();
    kat.highest_item = 20;
    kat.items[1].linked_items = {5, 5, 7};
    kat.items[2].linked_items = {3, 5, 8};
    kat.items[3].linked_items = {1, 2, 3, 4, 5, 6, 7, 8, 9, 5};  // entry 9 is not examined
    // Removal closes the gap and fills with 0 inside the first nine entries: {5, 5, 7} becomes {7,
    // 0, ...}, so neighbouring duplicates both go. In item 3 the 9 moves down to index 7 and index
    // 8 becomes 0; the 5 at index 9 is not pulled in.
    usun_z_list(5);
    EXPECT_EQ(kat.items[1].linked_items[0], 7);
    EXPECT_EQ(kat.items[1].linked_items[1], 0);
    EXPECT_EQ((std::vector<int>(kat.items[2].linked_items.begin(), kat.items[2].linked_items.begin() + 3)),
              (std::vector<int>{3, 8, 0}));
    EXPECT_EQ(kat.items[3].linked_items[8], 0);
    EXPECT_EQ(kat.items[3].linked_items[9], 5);

    // Menu entries are marked with kRemovedEntry in place instead of being closed up. Ten equal
    // entries show the limit: index 7 is marked, index 8 keeps its 4.
    for (int e = 0; e < 10; ++e) kat.slots[312].items[e] = 4;
    usun_z_menu(4);
    EXPECT_EQ(kat.slots[312].items[7], kRemovedEntry);
    EXPECT_EQ(kat.slots[312].items[8], 4);
    reset_catalogue();
}

// The group takes the changed item's values (its current price when no new one is set); its
// named members follow only when aligned, one above the highest number only when all are asked for.
TEST(Catalogue, GroupTakesItem)
{
    struct Case {
        const char* what;
        int new_price;
        bool align;
        GroupMembers members;
        int group_price, listed, above;
    } cases[] = {
        {"bez wyrównania", 1250, false, GroupMembers::Listed, 1250, 0, 0},
        {"członkowie z listy", 1250, true, GroupMembers::Listed, 1250, 1250, 0},
        {"wszyscy członkowie", 1250, true, GroupMembers::All, 1250, 1250, 1250},
        {"bez nowej ceny", 0, true, GroupMembers::All, 1000, 1000, 1000},
    };
    for (const Case& c : cases) {
        auto k = std::make_unique<Catalogue>();
        // Item 5 lies above this number, so it tells the two GroupMembers values apart.
        k->highest_item = 3;
        auto member = [&](int i, const char* name) -> CatalogueItem& {
            CatalogueItem& it = k->items[i];
            it.name = name;
            it.group = 2;
            return it;
        };
        CatalogueItem& changed = member(1, "Pierogi");
        // With no new price, 10.00 reaches the group as 1000, since new prices are whole
        // hundredths.
        changed.price = 10.00;
        changed.new_price = c.new_price;
        changed.weight = "250";
        member(2, "");  // no item
        member(3, "Pierogi II");
        member(5, "Pierogi III");
        group_take_item(*k, 1, c.align, c.members);
        EXPECT_EQ(k->groups[2].new_price, c.group_price) << c.what;
        EXPECT_EQ(k->groups[2].weight, "250") << c.what;
        EXPECT_EQ(k->items[2].new_price, 0) << c.what;
        EXPECT_EQ(k->items[3].new_price, c.listed) << c.what;
        EXPECT_EQ(k->items[5].new_price, c.above) << c.what;
    }
}

TEST(Catalogue, StatusPozycji)
{
    reset_catalogue();
    kat.highest_item = 30;
    for (int i : {4, 5, 12, 20, 21}) kat.items[i].receipt_name = "x";
    kat.items[6].receipt_name = "";
    kat.slots[401].items[0] = 4;   // menu 4
    kat.slots[101].items[0] = 6;   // menu 1, no receipt name
    kat.slots[102].items[0] = 20;  // item 20 lists 21
    kat.items[20].linked_items = {1, 21};
    kat.items[20].menu_slot = 102;
    EXPECT_EQ(status_pozycji(4), 4);
    EXPECT_EQ(status_pozycji(6), 0);
    // Items 12 and 5 are set up alike, with a receipt name but no slot or list, yet give -2 and 1:
    // the result also depends on the item number.
    EXPECT_EQ(status_pozycji(12), -2);
    EXPECT_EQ(status_pozycji(5), 1);
    EXPECT_EQ(status_pozycji(20), -1);
    // Item 21 is in no slot itself; only the list of item 20 names it.
    EXPECT_EQ(status_pozycji(21), 3);
    reset_catalogue();
}

TEST(FieldProblem, WhatAFieldCanHold)
{
    struct {
        const char* text;
        FieldKind kind;
        bool ok;
    } cases[] = {
        {"Żurek z jajkiem", FieldKind::Text, true},
        {"", FieldKind::Text, true},
        {"a=b", FieldKind::Text, true},
        {"a=", FieldKind::Text, false},
        {"zupa 🍲", FieldKind::Text, false},
        {"a\tb", FieldKind::Text, false},
        {"a\r\nb", FieldKind::Text, false},
        {"1#2", FieldKind::Text, false},
        {"~", FieldKind::Text, false},
        {"@", FieldKind::Text, false},
        {"<", FieldKind::Text, false},
        {">", FieldKind::Text, false},
        {"[", FieldKind::Text, false},
        {"]", FieldKind::Text, false},
        {"|", FieldKind::Text, false},
        {"a_b,c{d'", FieldKind::Text, true},
        {"Zestaw {1}", FieldKind::SlotText, false},
        {"Zestaw 'A'", FieldKind::SlotText, false},
        {"Zupy_gorące", FieldKind::GroupName, false},
        {"Zupy, gorące", FieldKind::GroupName, false},
        {"23%", FieldKind::Vat, true},
        {"12345678901", FieldKind::Vat, false},
    };
    // An empty result means the text is accepted. An equals sign is refused at the end ("a=") but
    // not inside ("a=b").
    for (const auto& c : cases) EXPECT_EQ(field_problem(c.text, c.kind).empty(), c.ok) << c.text;

    // Lengths count cp1250 bytes: 100 Polish letters fit, 101 do not.
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += "ż";
    EXPECT_EQ(field_problem(hundred, FieldKind::Text), "");
    EXPECT_NE(field_problem(hundred + "a", FieldKind::Text), "");
    // Slot text holds up to 250 bytes: 200 letters plus 50 fit, one more does not.
    EXPECT_EQ(field_problem(hundred + hundred + std::string(50, 'a'), FieldKind::SlotText), "");
    EXPECT_NE(field_problem(hundred + hundred + std::string(51, 'a'), FieldKind::SlotText), "");
    EXPECT_NE(field_problem("1#2", FieldKind::Text).find("#"), std::string::npos);
}
