// The review's checks and groups on small catalogues, and its window driven as a script.
#include <gtest/gtest.h>

#include "catalogue/catalogue.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "catalogue/set_pricing.h"
#include "changes/review.h"
#include "changes/review_window.h"
#include "ui/ui.h"

namespace {

using Strings = std::vector<std::string>;

core::Day day(int y, int m, int d) { return core::make_day(y, m, d); }

// Kawa (10.00 zł), Herbata (6.00 zł) and Ciastko (8.00 zł) on the menu, Woda (3.00 zł) on
// none, and the set "Śniadanie" of Kawa and Herbata at 12.00 zł.
std::unique_ptr<Catalogue> small()
{
    auto k = std::make_unique<Catalogue>();
    auto item = [&](int n, const char* name, double price) {
        k->items[n].name = name;
        k->items[n].price = price;
        k->items[n].vat = "A";
    };
    item(1, "Kawa", 10.0);
    item(2, "Herbata", 6.0);
    item(3, "Woda", 3.0);
    item(5, "Ciastko", 8.0);
    k->slots[0].items[0] = 1;
    k->slots[0].items[1] = 2;
    k->slots[0].items[2] = 5;
    MenuSlot& set = k->slots[5];
    set.name = "Śniadanie";
    set.value = 1;
    set.items[0] = 1;
    set.items[1] = 2;
    set.pricing_kind = 2;
    set.new_price = 1200;
    k->new_prices_date = day(2027, 3, 1);
    normalise_sets(*k);
    return k;
}

struct Case {
    const char* what;
    std::function<void(Catalogue&)> edit;
    Strings refusals, warnings;
    size_t prices = 0, added = 0, removed = 0, other = 0;
};

}  // namespace

TEST(Review, ChecksAndGroups)
{
    const Case cases[] = {
        {"nothing changed", [](Catalogue&) {}},
        {"a 60 % rise of the current price", [](Catalogue& k) { k.items[1].price = 16.0; },
         {}, {"Kawa: cena 10.00 zł → 16.00 zł (+60 %)"}, 1},
        {"a 60 % rise through the pending price", [](Catalogue& k) { k.items[1].new_price = 1600; },
         {}, {"Kawa: cena 10.00 zł → 16.00 zł (+60 %)"}, 1},
        {"half exactly is no warning", [](Catalogue& k) { k.items[1].price = 15.0; }, {}, {}, 1},
        {"a 55 % fall", [](Catalogue& k) { k.items[2].new_price = 270; },
         {}, {"Herbata: cena 6.00 zł → 2.70 zł (-55 %)"}, 1},
        {"the current price falls under a pending price that stays", [](Catalogue& k) {
             k.items[1].price = 4.0;
             k.items[1].new_price = 1000;
         }, {}, {"Kawa: cena 10.00 zł → 4.00 zł (-60 %)"}, 1},
        {"VAT changes", [](Catalogue& k) { k.items[3].vat = "B"; },
         {}, {"Woda: stawka VAT A → B"}, 0, 0, 0, 1},
        {"price 0 on a menu", [](Catalogue& k) { k.items[5].price = 0; },
         {}, {"Ciastko: cena 0.00 zł w menu"}, 1},
        {"price 0 of an item only a set holds", [](Catalogue& k) {
             k.slots[0].items[1] = 5;
             k.slots[0].items[2] = 0;
             k.items[2].price = 0;
         }, {"Cena zestawu wyższa niż suma jego pozycji: Śniadanie (12.00 zł > 10.00 zł)"},
         {"Herbata: cena 0.00 zł w menu"}, 1, 0, 0, 1},
        {"price 0 off the menus is fine", [](Catalogue& k) { k.items[3].price = 0; }, {}, {}, 1},
        {"a set at 0", [](Catalogue& k) {
             k.slots[5].new_price = 0;
             k.slots[5].pricing_kind = 0;
         }, {}, {"Śniadanie: zestaw z ceną 0.00 zł w menu"}, 1},
        {"a new item, a removed one, a new name", [](Catalogue& k) {
             k.items[4].name = "Sok";
             k.items[4].price = 7.0;
             k.items[3].name.clear();
             k.items[2].receipt_name = "HERBATA";
         }, {}, {}, 0, 1, 1, 1},
        {"the new-prices date moves", [](Catalogue& k) { k.new_prices_date = day(2027, 3, 2); }, {}, {}, 0, 0, 0, 1},
        {"a new-prices date in the past", [](Catalogue& k) { k.new_prices_date = day(2027, 2, 1); },
         {"Data nowych cen wcześniejsza niż dzisiaj: 2027-02-01"}, {}, 0, 0, 0, 1},
        {"no new-prices date", [](Catalogue& k) { k.new_prices_date = 0; },
         {"Brak daty nowych cen"}, {}, 0, 0, 0, 1},
        {"a set above the sum of its items", [](Catalogue& k) { k.slots[5].new_price = 1700; },
         {"Cena zestawu wyższa niż suma jego pozycji: Śniadanie (17.00 zł > 16.00 zł)"}, {}, 1},
    };
    const core::Day today = day(2027, 2, 10);
    auto base = small();
    const history::Snapshot before = history::snapshot_of(*base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto k = small();
        c.edit(*k);
        changes::Review r = changes::review_of(*k, history::snapshot_of(*k), &before, today);
        EXPECT_FALSE(r.first);
        EXPECT_EQ(r.refusals, c.refusals);
        EXPECT_EQ(r.warnings, c.warnings);
        EXPECT_EQ(r.prices.size(), c.prices);
        EXPECT_EQ(r.added.size(), c.added);
        EXPECT_EQ(r.removed.size(), c.removed);
        EXPECT_EQ(r.other.size(), c.other);
        EXPECT_EQ(r.refused(), !c.refusals.empty());
    }
}

TEST(Review, PriceRowAndFirstSending)
{
    auto k = small();
    const history::Snapshot before = history::snapshot_of(*k);
    k->items[1].price = 11.0;
    k->items[1].new_price = 1250;
    changes::Review r = changes::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ASSERT_EQ(r.prices.size(), 1u);
    const changes::PriceRow& p = r.prices[0];
    EXPECT_EQ(p.name, "Kawa");
    EXPECT_EQ(std::vector<long long>({p.price_before, p.price_after, p.new_before, p.new_after}),
              std::vector<long long>({1000, 1100, 0, 1250}));
    EXPECT_EQ(p.takes_effect, day(2027, 3, 1));

    // Nothing to compare with: only the counts and the checks of the list itself.
    k->items[5].price = 0;
    changes::Review first = changes::review_of(*k, history::snapshot_of(*k), nullptr, day(2027, 2, 10));
    EXPECT_TRUE(first.first);
    EXPECT_EQ(first.products, 4);
    EXPECT_EQ(first.sets, 1);
    EXPECT_TRUE(first.no_changes());
    EXPECT_EQ(first.warnings, Strings{"Ciastko: cena 0.00 zł w menu"});
}

// A moved date lists under its line every pending price it brings in, the changed and the
// untouched, with the price until then and from then.
TEST(ReviewWindow, NewDateListsEveryPendingPriceItMoves)
{
    auto k = small();
    k->items[2].new_price = 700;  // Herbata, planned before
    const history::Snapshot before = history::snapshot_of(*k);
    k->new_prices_date = day(2027, 2, 15);
    k->items[1].new_price = 1100;  // Kawa, the change this date is for
    changes::Review r = changes::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki());
    const Strings lines = changes::wiersze_przegladu();
    auto at = std::find(lines.begin(), lines.end(), "   | Ceny od | 2027-03-01 | 2027-02-15");
    ASSERT_NE(at, lines.end()) << ::testing::PrintToString(lines);
    ASSERT_GE(lines.end() - at, 3);
    EXPECT_EQ(at[1], "      Kawa | cena od 2027-02-15 | 10.00 zł | 11.00 zł");
    EXPECT_EQ(at[2], "      Herbata | cena od 2027-02-15 | 6.00 zł | 7.00 zł");

    // The same pending prices without a new date: no such lines.
    k->new_prices_date = day(2027, 3, 1);
    r = changes::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    EXPECT_TRUE(r.on_new_date.empty());
}

// With room in the table no value is cut: each cell draws as it does in a column wide enough
// for anything.
TEST(ReviewWindow, ValuesAreNotCutWhileTheTableHasRoom)
{
    auto k = small();
    const history::Snapshot before = history::snapshot_of(*k);
    k->items[1].name = "Kiełbasa śląska";
    k->items[1].receipt_name = "Kiełbasa śląska z grilla";
    k->items[2].tag_name = "Herbata z cytryną";
    changes::Review r = changes::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ASSERT_GE(r.other.size(), 2u);
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki());
    QTreeWidget* t = changes::lista_przegladu();
    ASSERT_TRUE(t);
    t->window()->show();
    const QImage shot = t->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<int> widths, at;
    for (int c = 0; c < t->columnCount(); ++c) {
        widths.push_back(t->columnWidth(c));
        at.push_back(t->header()->sectionViewportPosition(c));
    }
    t->setFixedWidth(4000);
    for (int c = 0; c < t->columnCount(); ++c) t->setColumnWidth(c, 600);
    const QImage wide = t->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int checked = 0;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j) {
            QTreeWidgetItem* it = t->topLevelItem(i)->child(j);
            if (it->isFirstColumnSpanned()) continue;
            for (int c = 0; c < t->columnCount(); ++c) {
                if (it->text(c).isEmpty()) continue;
                const QRect row = t->visualItemRect(it);
                const QRect cell(at[c], row.y(), widths[c], row.height());
                const QRect same(t->header()->sectionViewportPosition(c), row.y(), widths[c], row.height());
                EXPECT_EQ(shot.copy(cell), wide.copy(same)) << it->text(c).toStdString() << " is cut";
                ++checked;
            }
        }
    EXPECT_GT(checked, 6);
    t->window()->hide();
}

// The window: the caller's buttons, a refusal holding back the one that sends, Escape.
TEST(ReviewWindow, ButtonsAndAnswers)
{
    ui::reset_for_tests();
    auto k = small();
    const history::Snapshot before = history::snapshot_of(*k);
    k->items[1].price = 16.0;
    k->items[4].name = "Sok";
    k->items[4].price = 7.0;
    changes::Review r = changes::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    const std::vector<changes::Przycisk> three{{"Wyślij do kasy", changes::Wynik::Wyslij, true},
                                               {"Pomiń", changes::Wynik::Pomin},
                                               {"Anuluj wszystko", changes::Wynik::AnulujWszystko}};
    struct Answer {
        int button;
        changes::Wynik expected;
    };
    for (Answer a : {Answer{0, changes::Wynik::Wyslij}, Answer{1, changes::Wynik::Pomin},
                     Answer{2, changes::Wynik::AnulujWszystko}, Answer{-1, changes::Wynik::Pomin}}) {
        ui::script().window_answers.push_back(a.button);
        EXPECT_EQ(changes::pokaz_przeglad("Przegląd", "opis", r, three, changes::Wynik::Pomin), a.expected)
            << a.button;
    }
    EXPECT_EQ(changes::wiersze_przegladu(),
              (Strings{"Sprawdź:", "  Kawa: cena 10.00 zł → 16.00 zł (+60 %)", "Zmiany cen (1)",
                       "  Pozycja | Cena: było | Cena: jest | Nowa cena: było | Nowa cena: jest | Od",
                       "  Kawa | 10.00 zł | 16.00 zł | brak | brak", "Nowe pozycje (1)", "  Pozycja | Cena",
                       "  Sok | 7.00 zł"}));

    // A refusal: the sending button is disabled, a click on it does nothing, Escape cancels.
    k->new_prices_date = 0;
    r = changes::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ui::script().window_answers.push_back(0);
    EXPECT_EQ(changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki()), changes::Wynik::Anuluj);
    EXPECT_FALSE(ui::label("eprzegladkey", 0).enabled);
    EXPECT_TRUE(ui::label("eprzegladkey", 1).enabled);
    EXPECT_EQ(changes::wiersze_przegladu().at(0), "Nie można wysłać:");
    EXPECT_EQ(changes::lista_przegladu()->topLevelItem(0)->foreground(0).color(), QColor(200, 0, 0));
    EXPECT_EQ(changes::lista_przegladu()->topLevelItem(1)->foreground(0).color(), QColor(215, 110, 0));
    ui::script().window_answers.push_back(1);
    EXPECT_EQ(changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki()), changes::Wynik::Anuluj);
    ui::reset_for_tests();
}
