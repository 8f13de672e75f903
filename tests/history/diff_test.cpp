/*
 * Checks how two catalogue snapshots are compared and put into words. A small catalogue is built,
 * copied and edited, both are turned into snapshots, and the resulting changes are reduced to
 * comparable lines whose order counts too. Further tests read the same snapshot back from written
 * product and menu bytes, hold single price lookups against it, and add item descriptions before
 * comparing. An edit has to come after the copy, since the untouched catalogue serves as the
 * earlier side.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

#include "catalogue/catalogue.h"
#include "catalogue/writer.h"
#include "history/diff.h"

using namespace history;

namespace {

// Three products, a set of two of them on a menu key, one group.
std::unique_ptr<Catalogue> base()
{
    // Item prices are in złoty while new_price is in grosze, so 24 reads 24.00 zł and 3200 reads
    // 32.00 zł. Slot 12, with a name and two items, counts as a set; slot 3, with one item and no
    // name, is only a menu key. Cases below also rely on item 2 having no pending price.
    auto k = std::make_unique<Catalogue>();
    k->menu_names = {"Tolvena", "Dunmar", "Pelvo", "", "MenuD", "MenuE", "MenuF", "", "", ""};
    auto item = [&](int n, const char* name, double price) {
        CatalogueItem& it = k->items[n];
        it.name = name;
        it.price = price;
        it.vat = "A";
        it.receipt_name = std::string(name) + " P";
        it.tag_name = std::string(name) + " C";
        it.option_key = "selrabat";
        k->highest_item = std::max(k->highest_item, n);
    };
    item(1, "Żurek", 12.5);
    item(2, "Kotlet", 24);
    item(7, "Kompot", 5.9);
    k->group_count = 1;
    k->groups[1].name = "Zupy";
    k->items[1].group = 1;
    k->slots[12].value = 1;
    k->slots[12].items[0] = 1;
    k->slots[12].items[1] = 2;
    k->slots[12].name = "Obiad";
    k->slots[12].new_price = 3200;
    k->slots[3].value = 1;
    k->slots[3].items[0] = 7;
    k->new_prices_date = core::make_day(2026, 4, 1);
    return k;
}

// The part of a Change that the tables spell out; item name and grosze prices are left out and
// checked on their own. The defaulted comparison lets whole vectors be compared.
struct Line {
    Field field;
    bool set;
    int number;
    std::string before, after;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints readable lines when two vectors
// differ; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& o, const Line& l)
{
    return o << field_text(l.field) << (l.set ? " zestaw " : " ") << l.number << " [" << l.before << "] -> [" << l.after
             << "]";
}

std::vector<Line> lines(const std::vector<Change>& cs)
{
    std::vector<Line> out;
    for (auto& c : cs) out.push_back({c.field, c.set, c.number, c.before, c.after});
    return out;
}

}  // namespace

// One change of each kind the history shows, and what the diff says about it.
TEST(HistoryDiff, EachFieldOnItsOwn)
{
    // Not const, because the loop below rewrites the expected lines of one case. Number 0 stands
    // for a change of the whole catalogue, such as the new-prices date or the promotion schedule.
    struct Case {
        const char* what;
        std::function<void(Catalogue&)> change;
        std::vector<Line> expected;
    } cases[] = {
        {"nothing", [](Catalogue&) {}, {}},
        {"price", [](Catalogue& k) { k.items[1].price = 13.0; }, {{Field::Cena, false, 1, "12.50 zł", "13.00 zł"}}},
        {"pending price set",
         [](Catalogue& k) { k.items[2].new_price = 2550; },
         {{Field::NowaCena, false, 2, "brak", "25.50 zł"}}},
        {"pending price dropped", [](Catalogue& k) { k.items[2].new_price = 0; }, {}},
        {"new-prices date",
         [](Catalogue& k) { k.new_prices_date = core::make_day(2026, 4, 15); },
         {{Field::CenyOd, false, 0, "2026-04-01", "2026-04-15"}}},
        {"VAT", [](Catalogue& k) { k.items[7].vat = "B"; }, {{Field::Vat, false, 7, "A", "B"}}},
        {"name",
         [](Catalogue& k) { k.items[7].name = "Kompot wiśniowy"; },
         {{Field::Nazwa, false, 7, "Kompot", "Kompot wiśniowy"}}},
        {"receipt name",
         [](Catalogue& k) { k.items[2].receipt_name = ""; },
         {{Field::NazwaParagon, false, 2, "Kotlet P", "brak"}}},
        {"tag name",
         [](Catalogue& k) { k.items[2].tag_name = "Schabowy"; },
         {{Field::NazwaCenowka, false, 2, "Kotlet C", "Schabowy"}}},
        {"menu key",
         [](Catalogue& k) {
             // The item has to leave slot 3 as well as enter 104. The text pairs the menu's name
             // with the slot number: 3 falls under the first name, 104 under the second.
             k.slots[3].items[0] = 0;
             k.slots[104].value = 1;
             k.slots[104].items[0] = 7;
         },
         {{Field::Menu, false, 7, "Tolvena 003", "Dunmar 104"}}},
        {"group",
         [](Catalogue& k) {
             k.items[1].group = 0;
             k.items[2].group = 1;
         },
         {{Field::Grupa, false, 1, "Zupy", "brak"}, {Field::Grupa, false, 2, "brak", "Zupy"}}},
        {"set composition",
         [](Catalogue& k) { k.slots[12].items[2] = 7; },
         {{Field::SkladZestawu, true, 12, "Żurek, Kotlet", "Żurek, Kotlet, Kompot"}}},
        {"set price",
         [](Catalogue& k) { k.slots[12].new_price = 2990; },
         {{Field::Cena, true, 12, "32.00 zł", "29.90 zł"}}},
        {"promotion",
         [](Catalogue& k) {
             k.items[7].promo_source = 1;
             k.items[7].promo_text = "2 za 1";
         },
         {{Field::Promocja, false, 7, "brak", "Tak: 2 za 1"}}},
        {"promotion schedule",
         [](Catalogue& k) { k.promo_block = "<1,2>"; },
         {{Field::Promocja, false, 0, "brak", "<1,2>"}}},
        {"item added",
         [](Catalogue& k) {
             k.items[9].name = "Pierogi";
             k.items[9].price = 18;
         },
         {{Field::Dodana, false, 9, "", "18.00 zł"}}},
        {"item removed", [](Catalogue& k) { k.items[7].name.clear(); }, {{Field::Usunieta, false, 7, "5.90 zł", ""}}},
        {"set removed", [](Catalogue& k) { k.slots[12] = MenuSlot{}; }, {{Field::Usunieta, true, 12, "32.00 zł", ""}}},
    };
    for (auto& c : cases) {
        auto before = base();
        // base() holds no pending price, so dropping one needs it put into the earlier catalogue
        // first, before the copy is made. The empty list in the table gives way to the real
        // expectation here.
        if (std::string(c.what) == "pending price dropped") {
            before->items[2].new_price = 2550;
            c.expected = {{Field::NowaCena, false, 2, "25.50 zł", "brak"}};
        }
        auto after = std::make_unique<Catalogue>(*before);
        c.change(*after);
        auto d = diff(snapshot_of(*before), snapshot_of(*after));
        EXPECT_EQ(lines(d), c.expected) << c.what;
        // The way back is the mirror image.
        auto back = diff(snapshot_of(*after), snapshot_of(*before));
        ASSERT_EQ(back.size(), d.size()) << c.what;
        // Only texts and prices are mirrored; the field is not compared, since an added item seen
        // backwards is a removed one.
        for (std::size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(back[i].before, d[i].after) << c.what;
            EXPECT_EQ(back[i].price_after, d[i].price_before) << c.what;
        }
    }
}

TEST(HistoryDiff, PricesNamesAndCounts)
{
    auto before = base();
    auto after = std::make_unique<Catalogue>(*before);
    after->items[1].price = 14;
    after->items[1].new_price = 1500;
    after->items[1].name = "Żurek staropolski";
    after->items[2].vat = "B";
    after->items[7].name.clear();
    auto d = diff(snapshot_of(*before), snapshot_of(*after));
    // Stops before the indexing below. The order is name, price and pending price of item 1, VAT
    // of item 2, then the removed item 7.
    ASSERT_EQ(d.size(), 5u) << ::testing::PrintToString(lines(d));
    // Each line carries the item's current name; prices in grosze beside the texts.
    EXPECT_EQ(d[0].field, Field::Nazwa);
    EXPECT_EQ(d[1].name, "Żurek staropolski");
    EXPECT_EQ(d[1].price_before, 1250);
    EXPECT_EQ(d[1].price_after, 1400);
    EXPECT_EQ(d[2].price_after, 1500);
    // A removed item has no current name, so the earlier one is used.
    EXPECT_EQ(d[4].name, "Kompot");
    // Item 1 (two prices) and the removed item 7; the VAT change is no price.
    EXPECT_EQ(changed_prices(d), 2);
    EXPECT_STREQ(field_text(Field::NazwaCenowka), "Nazwa na cenówce");
    EXPECT_STREQ(field_text(Field::Usunieta), "Pozycja usunięta");
    // Grosze are padded to two digits, and thousands get no separator.
    EXPECT_EQ(price_text(5), "0.05 zł");
    EXPECT_EQ(price_text(123456), "1234.56 zł");
}

// The files' bytes give the same picture as the catalogue they were written from.
TEST(HistoryDiff, FilesReadBackToTheSameSnapshot)
{
    auto k = base();
    // A pending price and a promotion block are put in first, so that they too must survive
    // writing and reading.
    k->items[2].new_price = 2550;
    k->promo_block = "<>";
    std::string p = products_bytes(*k, WriteMode::Edit), m = menu_bytes(*k, WriteMode::Edit);
    auto from_files = snapshot_of_files(p, m);
    auto direct = snapshot_of(*k);
    EXPECT_EQ(lines(diff(direct, from_files)), std::vector<Line>{});
    EXPECT_EQ(from_files.entries.size(), direct.entries.size());
    ASSERT_NE(from_files.find(false, 2), nullptr);
    EXPECT_EQ(from_files.find(false, 2)->new_price, 2550);
    EXPECT_EQ(from_files.find(true, 12)->composition, "Żurek, Kotlet");
    EXPECT_EQ(from_files.find(true, 3), nullptr);  // one item and no name: a key, not a set
    // One item's price entry agrees with the whole picture, and is missing where it is.
    for (const Entry& e : direct.entries) {
        auto one = price_entry_of(*k, e.set, e.number);
        ASSERT_TRUE(one) << e.number;
        EXPECT_EQ(std::make_tuple(one->name, one->price, one->new_price),
                  std::make_tuple(e.name, e.price, e.new_price));
    }
    // Slot 3 is a plain key, item 3 has no name, and the last number lies past the range; each
    // gives an empty result.
    EXPECT_FALSE(price_entry_of(*k, true, 3));
    EXPECT_FALSE(price_entry_of(*k, false, 3));
    EXPECT_FALSE(price_entry_of(*k, false, kMaxItem + 1));
}

// Descriptions given to both snapshots: each changed field of a product is a line in words,
// the allergens by name; a product without them on either side says "brak".
TEST(HistoryDiff, DescriptionsOfProductsInWords)
{
    auto k = base();
    Snapshot a = snapshot_of(*k), b = snapshot_of(*k);
    // Allergens are a bit mask: bits 2 and 6 come out as "Jaja, Mleko". Item 1 differs only in
    // portion, item 2 is described only in a and item 7 only in b. Parts empty on both sides, such
    // as item 2's allergens, give no line.
    add_descriptions(a, {{1, {"300 ml", 1u << 6, "buraki"}}, {2, {"250 g", 0, ""}}});
    add_descriptions(b, {{1, {"0,5 l", 1u << 6, "buraki"}}, {7, {"", (1u << 2) | (1u << 6), "jabłka"}}});
    EXPECT_EQ(lines(diff(a, b)), (std::vector<Line>{
                                     {Field::Porcja, false, 1, "300 ml", "0,5 l"},
                                     {Field::Porcja, false, 2, "250 g", "brak"},
                                     {Field::Alergeny, false, 7, "brak", "Jaja, Mleko"},
                                     {Field::Sklad, false, 7, "brak", "jabłka"},
                                 }));
    EXPECT_EQ(changed_prices(diff(a, b)), 0);
    EXPECT_EQ(product_names(a)[7], "Kompot");
}
