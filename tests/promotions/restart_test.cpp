// The promotion panel in the running editor: saved with the catalogue, back after a restart,
// and never carried over to another register.
#include "support/workdir.h"

#include <filesystem>

#include "promotions/editor.h"
#include "promotions/schedule.h"
#include "ui/ui.h"

namespace {

class PromotionRestart : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n~B=2#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        open(1);
    }

    static void open(int kasa)
    {
        shell.kasa_do_otwarcia = kasa;
        punkt_restartu();
    }
    static int at(const std::string& tag)
    {
        for (int k = 0; k <= promed.last; ++k)
            if (ui::Label* l = ui::try_label("promx", k); l && l->tag == tag) return k;
        return -1;
    }
    static std::string first_cell() { return "promo0" + std::to_string(promo.settings.opening_hour); }
};

TEST_F(PromotionRestart, ScheduleAndStateComeBackAndStayWithTheirRegister)
{
    promocje_buduj();
    ASSERT_TRUE(promocje_otwarte());
    if (promed.running) ui::click("promx", at("aktywacja"));
    const std::string cell = first_cell();
    while (ui::label("promx", at(cell)).value != 2) ui::click("promx", at(cell));
    ui::click("promx", at("aktywacja"));
    ASSERT_EQ(promed.running, 1);
    const std::string block = kat.promo_block;
    efrm1_Close();  // the catalogue takes the block with it

    // Another register: the panel goes unsaved, and a save request cannot reach it.
    open(2);
    EXPECT_FALSE(promocje_otwarte());
    EXPECT_EQ(ui::try_label("promx", 0), nullptr);
    const std::string other = kat.promo_block;
    promx_MouseDown(kPromxSave, 1, 0, 0, 0);
    EXPECT_EQ(kat.promo_block, other);

    open(1);
    EXPECT_EQ(kat.promo_block, block);
    promocje_buduj();
    EXPECT_EQ(ui::label("promx", at(cell)).caption, "20%");
    EXPECT_EQ(ui::label("promx", at("aktywacja")).caption, "Stop");
    EXPECT_EQ(ui::label("edata", 8).caption, "Promocja\raktywna");
}

}  // namespace
