// Category switch and list reset on the demo catalogue.
#include "support/workdir.h"

#include "catalogue/reader.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/category.h"
#include "window/rows.h"

#include <QCalendarWidget>

namespace {

// The order of the steps matters: the base class prepares the directory, the catalogue is opened
// and read, and only then is the window built. The window is not shown here.
class Category : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        open_demo_catalogue();
        wczytaj_katalog();
        buduj_okno();
    }
};

// Returns the visible captions among six headers: 0 to 5 for products, 10 to 15 for sets. Hidden
// ones are left out, so an empty result means the whole group is hidden.
std::vector<std::string> captions(int first)
{
    std::vector<std::string> out;
    for (int i = first; i < first + 6; ++i) {
        const ui::Label& l = ui::label("etn", i);
        if (l.visible) out.push_back(l.caption);
    }
    return out;
}

TEST_F(Category, EachButtonShowsItsPageWithItsHeaders)
{
    const std::vector<std::string> produkty = {"Produkt", "Cena:", "Nowa", "Typ", "Cena\rMini.", "Cena\rMaxi."};
    const std::vector<std::string> zestawy = {"Zestaw:", "Cena:\rzestawu", "Cena\rpromocyjna",
                                              "Rabat",   "Opcja\rMin/Max", "Promocja"};
    // The sets page comes first and last, so the headers are swapped in both directions.
    for (int k : {1, 2, 5, 8, 1}) {
        ui::click("emeni", k);
        EXPECT_EQ(lista.tryb_listy, k);
        EXPECT_EQ(lista.biezaca_kategoria, k);
        EXPECT_EQ(captions(0), k == 1 ? std::vector<std::string>{} : produkty) << k;
        EXPECT_EQ(captions(10), k == 1 ? zestawy : std::vector<std::string>{}) << k;
        for (int p = 1; p <= 8; ++p) {
            // isVisible would be false for every page, since the window itself is not shown.
            // isVisibleTo asks whether the page would appear if the viewport did.
            EXPECT_EQ(strona(p)->isVisibleTo(widok_listy()), p == k) << k << " " << p;
            const ui::Label& b = ui::label("emeni", p);
            EXPECT_EQ(std::pair(b.border, b.edge), p == k ? std::pair(1, 12) : std::pair(0, 0)) << k << " " << p;
        }
        EXPECT_EQ(ui::scroll_bar("przewin").maximum() >= 0, true);
    }
}

TEST_F(Category, SwitchingBackShowsThePageFromItsTop)
{
    ui::click("emeni", 2);
    // Imitates a page left scrolled: both its offset and the bar's value must be back at 0 after
    // the return.
    strona(2)->move(0, -700);
    ui::scroll_bar("przewin").set_value(ui::scroll_bar("przewin").maximum());
    ui::click("emeni", 3);
    ui::click("emeni", 2);
    EXPECT_EQ(strona(2)->y(), 0);
    EXPECT_EQ(ui::scroll_bar("przewin").value(), 0);
}

TEST_F(Category, SwitchAndBackgroundClickClearTheSelection)
{
    ui::click("emeni", 2);
    ASSERT_GT(row_table.row_count, 1) << "the demo catalogue lists rows";
    lista.biezacy_wiersz = 1;
    row_table.row_selected[1] = 1;
    row_table.row_selected[2] = 1;
    ui::text_box("eta").show();
    // Made by hand because the calendar otherwise waits for the first paint of the window.
    buduj_kalendarz();
    ui::calendar("eczas").show();

    // A click on the background clears the selection and hides the editors but keeps the current
    // row; the category switch further down also sets that row to 0.
    ui::click("efrm1");
    EXPECT_EQ(row_table.row_selected[1], 0);
    EXPECT_EQ(row_table.row_selected[2], 0);
    EXPECT_EQ(lista.biezacy_wiersz, 1);  // the reset keeps the current row
    EXPECT_TRUE(ui::text_box("eta").isHidden());
    EXPECT_TRUE(ui::calendar("eczas").isHidden());

    row_table.row_selected[1] = 1;
    ui::up_down("upa").show();
    ui::click("emeni", 3);
    EXPECT_EQ(lista.biezacy_wiersz, 0);
    EXPECT_EQ(row_table.row_selected[1], 0);
    EXPECT_TRUE(ui::up_down("upa").isHidden());
}

TEST_F(Category, PickModeKeepsTheSidePanel)
{
    ui::label("eedit", 2).caption = " 7  Schabowy";
    // While a pick is under way the panel text must survive a switch; with Pick::None the same
    // click empties it.
    lista.tryb_wyboru = Pick::Change;
    ui::click("emeni", 2);
    EXPECT_EQ(ui::label("eedit", 2).caption, " 7  Schabowy");
    EXPECT_EQ(lista.tryb_listy, 2);
    lista.tryb_wyboru = Pick::None;
    ui::click("emeni", 2);
    EXPECT_EQ(ui::label("eedit", 2).caption, "");
}

TEST_F(Category, SwitchSavesAndReadsBack)
{
    int n = 0;
    // Finds the lowest item number that has a name; n stays 0 when there is none, and the ASSERT
    // stops the test.
    for (int i = 1; i <= kMaxItem && !n; ++i)
        if (!kat.items[i].name.empty()) n = i;
    ASSERT_GT(n, 0);
    // The price exists only in memory until the click writes it, so it survives the read that
    // follows only by way of the file.
    kat.items[n].new_price = 4321;
    ui::click("emeni", 4);
    EXPECT_NE(get(kDemoProdukty).find("4321"), std::string::npos) << "written with the pending price";
    EXPECT_EQ(kat.items[n].new_price, 4321);

    // Printing mode refuses the write; what is only in memory stays.
    kat_ctx.tryb_widoku = ViewMode::Printing;
    kat.items[n].new_price = 1234;
    ui::click("emeni", 5);
    // The file still holds 4321, so 1234 remaining here shows that nothing was read over the
    // unsaved value either.
    EXPECT_EQ(kat.items[n].new_price, 1234);
    EXPECT_EQ(get(kDemoProdukty).find("1234"), std::string::npos);
}

TEST_F(Category, OutOfRangePageChangesNothing)
{
    ui::click("emeni", 3);
    // 0 and 9 are the neighbours of the valid range 1 to 8. The handler is called directly because
    // no button carries these numbers.
    emeni_Click(0);
    emeni_Click(9);
    EXPECT_EQ(lista.tryb_listy, 3);
    EXPECT_EQ(lista.biezaca_kategoria, 3);
}

}  // namespace
