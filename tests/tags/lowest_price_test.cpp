// The lowest price of the 30 days before a reduction: the rule on histories, and the tag line
// from a real history with the register's check box on and off.
#include "support/workdir.h"

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "history/store.h"
#include "base/history_service.h"
#include "tags/composition.h"
#include "tags/documents.h"
#include "tags/lowest_price.h"

using namespace tags;

namespace {
core::Day day(int y, int m, int d) { return core::make_day(y, m, d); }
}  // namespace

TEST(LowestPrice, TableOfHistories)
{
    const core::Day s = day(2027, 3, 1);  // the reduction starts
    struct Case {
        const char* what;
        std::vector<SentPrice> sent;
        std::string line;  // empty: none
    };
    const Case cases[] = {
        {"nothing sent before", {{s, 1000}}, ""},
        {"10 days of history",
         {{s - 10, 1500}, {s - 5, 1400}},
         "Najniższa cena od 19.02.2027 przed obniżką: 14.00 zł."},
        {"40 days: the version in force when the 30 days began counts, older ones do not",
         {{s - 45, 1000}, {s - 40, 1600}, {s - 20, 1450}, {s - 3, 1500}},
         "Najniższa cena z 30 dni przed obniżką: 14.50 zł."},
        {"the price in force is the lowest",
         {{s - 40, 1300}, {s - 20, 1450}},
         "Najniższa cena z 30 dni przed obniżką: 13.00 zł."},
        {"sent on the day itself does not count",
         {{s - 40, 1600}, {s, 900}},
         "Najniższa cena z 30 dni przed obniżką: 16.00 zł."},
        {"a version without the item is skipped",
         {{s - 12, 0}, {s - 8, 1100}},
         "Najniższa cena od 21.02.2027 przed obniżką: 11.00 zł."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto low = lowest_before(c.sent, s);
        EXPECT_EQ(low ? lowest_line(*low) : std::string(), c.line);
    }
}

TEST(LowestPrice, WhenAReductionStarts)
{
    auto k = std::make_unique<Catalogue>();
    k->new_prices_date = day(2027, 3, 1);
    const core::Day today = day(2027, 2, 20);
    auto item = [&](int n, double price, int pending, int promo) {
        k->items[n].name = "P" + std::to_string(n);
        k->items[n].price = price;
        k->items[n].new_price = pending;
        k->items[n].promo_source = promo;
    };
    item(1, 15.0, 0, 0);     // no reduction
    item(2, 15.0, 1200, 0);  // pending price below: from the new-prices date
    item(3, 15.0, 1800, 0);  // a rise
    item(4, 15.0, 0, 1);     // in a promotion: from today
    EXPECT_EQ(reduction_start(*k, 1, today), 0);
    EXPECT_EQ(reduction_start(*k, 2, today), day(2027, 3, 1));
    EXPECT_EQ(reduction_start(*k, 3, today), 0);
    EXPECT_EQ(reduction_start(*k, 4, today), today);
    EXPECT_EQ(reduction_start(*k, 5, today), 0);
}

// Three versions sent (40, 20 and 5 days before the new prices), then a pending reduction.
class LowestPriceTag : public WorkDir {
protected:
    int item = 0;
    void SetUp() override
    {
        WorkDir::SetUp();
        open_demo_catalogue();
        (void)wczytaj_katalog();
        ASSERT_TRUE(historia.baza.open(history::kPlikHistorii).ok);
        item = 2;
        ASSERT_FALSE(kat.items[item].name.empty());
        const core::Day start = day(2027, 3, 1);
        kat.new_prices_date = start;
        struct Sent {
            core::Day day;
            double price;
        };
        for (Sent s : {Sent{start - 40, 24.0}, Sent{start - 20, 21.5}, Sent{start - 5, 23.0}}) {
            kat.items[item].price = s.price;
            std::string p = products_bytes(kat, WriteMode::Edit), m = menu_bytes(kat, WriteMode::Edit);
            std::string when = core::date_to_text(s.day) + " 10:00:00";
            long long id =
                historia.baza.record_version("Smakosz", "Kasa1", history::Rodzaj::eksport, p, m, true, when).id;
            ASSERT_GT(id, 0);
            historia.baza.record_handover("Smakosz", "Kasa1", history::kEksport, history::kOk, "", id, when);
        }
        kat.items[item].price = 23.0;
        kat.items[item].new_price = 1990;
        core::set_today_for_tests(day(2027, 2, 27));
    }
    void TearDown() override
    {
        core::set_today_for_tests(0);
        WorkDir::TearDown();
    }
};

TEST_F(LowestPriceTag, TheLineUnderThePriceOnlyWithTheBox)
{
    const Pieces without = item_tag_pieces(kat, item);
    EXPECT_FALSE(najnizsza_cena_wlaczona());  // off by default
    ustaw_najnizsza_cena(true);
    EXPECT_TRUE(najnizsza_cena_wlaczona());
    EXPECT_EQ(historia.baza.setting("Smakosz", "Kasa1", "najnizsza_cena_30_dni").value, "1");
    EXPECT_FALSE(historia.baza.setting("Smakosz", "Kasa2", "najnizsza_cena_30_dni").value);  // per register

    const Pieces with = item_tag_pieces(kat, item);
    ASSERT_EQ(with.size(), without.size() + 1);
    EXPECT_TRUE(std::equal(without.begin(), without.end(), with.begin()));
    EXPECT_EQ(with.back().text, "Najniższa cena z 30 dni przed obniżką: 21.50 zł.");
    // Layout 11 without a weight: its smallest line is the empty weight line's 35, and the
    // lowest price's line is no larger and fits on one line.
    EXPECT_LE(with.back().size, 35);
    EXPECT_EQ(fitting_size(with.back().text, with.back().size, false), with.back().size);
    // The single tag shows the same.
    compose_item_tag(kat, item);
    EXPECT_EQ(state().print->pieces(), with);

    // An item that is not reduced, and the box off again: today's tag.
    kat.items[item].new_price = 0;
    EXPECT_EQ(item_tag_pieces(kat, item).size(), without.size());
    kat.items[item].new_price = 1990;
    ustaw_najnizsza_cena(false);
    EXPECT_EQ(item_tag_pieces(kat, item), without);
}
