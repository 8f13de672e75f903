#include "editing_fixture.h"

#include "editing/row_clicks.h"
#include "editing/scrolling.h"
#include "editing/typed_price.h"
#include "editing/undo.h"

namespace {

constexpr int kCtrl = 2;

class UndoTest : public EditingTest {
protected:
    int i = 0, c = 0;
    void SetUp() override
    {
        EditingTest::SetUp();
        i = first_item(2);
        kat.items[i].price = 12.00;
        kat.items[i].new_price = 0;
        kat.items[i].group = 0;
        filtry.tryb_kroku = 1;
        filtry.krok_ceny = 100;
        emeni_Click(2);
        c = ctl(i);
    }
};

}  // namespace

// A step, a wheel notch and a typed price come back one by one, newest first, and go forward
// again in their order; a new edit drops what could have been made again.
TEST_F(UndoTest, EditsOfEveryKindGoBackInTurnAndForwardAgain)
{
    ui::click("enowacena", c, 1, kCtrl, 150);  // step: 13.00
    const ui::Label& cell = ui::label("enowacena", c);
    ww_MouseWheel(2, kCtrl, 120, (cell.x + 2) * ui::kTwips, (cell.y + 2) * ui::kTwips);  // 13.10
    wpisz_cene_pozycji(i, 1750);
    ASSERT_EQ(undo::do_cofniecia(), 3u);
    for (int expected : {1310, 1300, 0}) {
        ASSERT_TRUE(undo::cofnij());
        EXPECT_EQ(kat.items[i].new_price, expected);
    }
    EXPECT_FALSE(undo::cofnij());
    EXPECT_EQ(saved().items[i].new_price, 0);  // saved as an edit saves
    for (int expected : {1300, 1310, 1750}) {
        ASSERT_TRUE(undo::ponow());
        EXPECT_EQ(kat.items[i].new_price, expected);
    }
    EXPECT_FALSE(undo::ponow());
    undo::cofnij();
    wpisz_cene_pozycji(i, 900);
    EXPECT_EQ(undo::do_ponowienia(), 0u);
}

// Only what the edit changed goes back: a later change of another field of the item stays,
// and nothing of another register is ever applied.
TEST_F(UndoTest, OnlyTheEditsOwnFieldsGoBackAndOnlyInItsRegister)
{
    wpisz_cene_pozycji(i, 1500);
    kat.items[i].sale_mode = kSaleWaga;
    kat.items[i].name = "Nowa nazwa";
    ASSERT_TRUE(undo::cofnij());
    EXPECT_EQ(kat.items[i].new_price, 0);
    EXPECT_EQ(kat.items[i].sale_mode, kSaleWaga);
    EXPECT_EQ(kat.items[i].name, "Nowa nazwa");

    undo::ponow();
    const std::string kasa = kat_ctx.kasa;
    kat_ctx.kasa = "Kasa2";
    EXPECT_FALSE(undo::cofnij());
    kat_ctx.kasa = kasa;
    EXPECT_FALSE(undo::cofnij());  // forgotten once another register was open
}

// In group mode a typed price of a group row moves the group and its members; Ctrl+Z brings
// all of them back.
TEST_F(UndoTest, AGroupRowsPriceGoesBackWithItsMembers)
{
    int g = 0, member = 0;
    for (int j = 1; j <= kMaxItem && !g; ++j)
        if (item_exists(j) && kat.items[j].group > 0) g = kat.items[j].group, member = j;
    ASSERT_GT(g, 0) << "the demo has a price group";
    kat_ctx.tryb_grup = true;
    const Catalogue before = kat;
    wpisz_cene_pozycji(member, 2222);
    EXPECT_EQ(kat.groups[g].new_price, 2222);
    ASSERT_TRUE(undo::cofnij());
    EXPECT_EQ(kat.groups[g].new_price, before.groups[g].new_price);
    for (int j = 1; j <= kMaxItem; ++j)
        if (kat.items[j].group == g) EXPECT_EQ(kat.items[j].new_price, before.items[j].new_price) << j;
}
