// A product's tag with its portion under the name and, sold by weight, its unit price; a tag
// without a portion exactly as before.
#include "support/workdir.h"

#include "base/history_service.h"
#include "history/store.h"
#include "tags/composition.h"
#include "tags/documents.h"
#include "tags/rtf.h"

using namespace tags;

TEST(TagPortion, UnitPricePer100OrPerKilo)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"250 g", 420, "cena za 100 g: 1.68 zł"},
        {"0,5 l", 500, "cena za 100 ml: 1.00 zł"},
        {"1,5 kg", 4500, "cena za 1 kg: 30.00 zł"},
        {"1000 ml", 999, "cena za 1 l: 9.99 zł"},
        {"2 szt.", 500, ""},
        {"", 500, ""},
    };
    for (auto [portion, grosze, want] : cases) EXPECT_EQ(unit_price_line(portion, grosze), want) << portion;
}

class TagPortionTag : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        open_demo_catalogue();
        ASSERT_TRUE(historia.baza.open(history::kPlikHistorii).ok);
        kat.items[1].name = "Zupa dnia";
        kat.items[1].price = 12.5;
        kat.items[2].name = "Sałatki na wagę";
        kat.items[2].price = 4.2;
        kat.items[2].sale_mode = kSaleWaga;
    }
    static std::vector<std::string> texts(const Pieces& p)
    {
        std::vector<std::string> out;
        for (const Piece& x : p)
            if (!core::trim(x.text).empty()) out.push_back(x.text);
        return out;
    }
};

// Every layout: no description, or one without a portion, gives the same pieces and the same
// file bytes; a portion comes under the name, before the price.
TEST_F(TagPortionTag, WithoutAPortionTheTagIsUnchangedAndWithOneItIsUnderTheName)
{
    for (const char* layout : {"", "10 ", "11 ", "12 ", "13 "}) {
        kat.items[1].tag_name = std::string(layout) + "Zupa dnia";
        zapisz_opis_pozycji(1, {});
        const Pieces before = item_tag_pieces(kat, 1);
        const std::string before_rtf = rtf_pages({before});
        zapisz_opis_pozycji(1, {"", 1u << 6, "Pomidory"});
        EXPECT_EQ(item_tag_pieces(kat, 1), before) << layout;
        EXPECT_EQ(rtf_pages({item_tag_pieces(kat, 1)}), before_rtf) << layout;

        zapisz_opis_pozycji(1, {"300 ml", 0, ""});
        const auto with = texts(item_tag_pieces(kat, 1));
        auto portion = std::find(with.begin(), with.end(), "300 ml");
        auto price = std::find(with.begin(), with.end(), "12.50 zł.");
        ASSERT_NE(portion, with.end()) << layout;
        ASSERT_NE(price, with.end()) << layout;
        EXPECT_LT(portion, price) << layout;
        EXPECT_GT(portion - with.begin(), 0) << layout;  // the name comes first
        EXPECT_EQ(with.size(), texts(before).size() + 1) << layout;
    }
}

TEST_F(TagPortionTag, SoldByWeightTheUnitPriceFollowsThePrice)
{
    zapisz_opis_pozycji(2, {"250 g", 0, ""});
    const auto with = texts(item_tag_pieces(kat, 2));
    auto price = std::find(with.begin(), with.end(), "4.20 zł.");
    ASSERT_NE(price, with.end());
    ASSERT_NE(price + 1, with.end());
    EXPECT_EQ(*(price + 1), "cena za 100 g: 1.68 zł");
    // Not by weight: no unit price.
    kat.items[2].sale_mode = kSaleSzt;
    const auto plain = texts(item_tag_pieces(kat, 2));
    EXPECT_EQ(std::find(plain.begin(), plain.end(), "cena za 100 g: 1.68 zł"), plain.end());
}
