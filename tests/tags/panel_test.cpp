// The tag panel of the real main window: placed by "start", filled by a composition, and the
// tag file written to the desktop folder.
#include "support/workdir.h"

#include "catalogue/reader.h"
#include "base/messages.h"
#include "tags/composition.h"
#include "tags/documents.h"
#include "ui/ui.h"
#include "editing/row_clicks.h"
#include "editing/side_panel.h"
#include "window/build.h"
#include "window/category.h"
#include "window/rows.h"
#include "server/operations.h"

namespace {

class TagPanel : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        open_demo_catalogue();
        wczytaj_katalog();
        buduj_okno();
        // Qt reports a child as visible only when its ancestors are shown too, so without this
        // every isVisible() check on efrm2 would be false whatever the mode.
        ui::surface("efrm1").show();
    }
    // The first item of the catalogue that has a name.
    int some_item()
    {
        // Items count from 1, which leaves 0 free to mean that no item has a name; callers must
        // check for it before indexing.
        for (int i = 1; i <= kMaxItem; ++i)
            if (!core::trim(kat.items[size_t(i)].name).empty()) return i;
        return 0;
    }
};

}  // namespace

TEST_F(TagPanel, StartPlacesThePanelBelowTheSidePanelTitle)
{
    QWidget* efrm2 = ui::try_widget("efrm2");
    ASSERT_NE(efrm2, nullptr);
    EXPECT_FALSE(efrm2->isVisible());

    // Editing mode needs the side panel: the panel is placed but stays hidden.
    cenowka_polecenie("start", "", "");
    const ui::Label& e0 = ui::label("eedit", 0);
    EXPECT_FALSE(efrm2->isVisible());
    // The position is set even while the panel stays hidden: same left edge as the label, 18
    // pixels further down.
    EXPECT_EQ(efrm2->geometry(), QRect(e0.x, e0.y + 18, 300, 397));

    kat_ctx.tryb_widoku = ViewMode::Printing;
    cenowka_polecenie("start", "", "");
    EXPECT_TRUE(efrm2->isVisible());
    EXPECT_EQ(efrm2->parentWidget(), &ui::surface("efrm1"));
    EXPECT_EQ(efrm2->geometry(), QRect(e0.x, e0.y + 18, 300, 397));
    auto* aamini = efrm2->findChild<tags::TagPreview*>("aamini");
    ASSERT_NE(aamini, nullptr);
    EXPECT_EQ(aamini->geometry(), QRect(0, 1, 300, 427));
}

TEST_F(TagPanel, ItemTagShownInThePanelAndWrittenToTheDesktop)
{
    int i = some_item();
    ASSERT_GT(i, 0);
    cenowka_polecenie("start", "", "");
    tags::compose_item_tag(kat, i);

    auto* aamini = ui::try_widget("efrm2")->findChild<tags::TagPreview*>("aamini");
    ASSERT_NE(aamini, nullptr);
    // The same object, not an equal copy: the widget draws the document that state() owns.
    EXPECT_EQ(aamini->document(), tags::state().preview.get());
    EXPECT_FALSE(aamini->document()->pieces().empty());
    EXPECT_EQ(aamini->document()->pieces(), tags::state().print->pieces());

    std::string rtf = core::read_file(path() + "/cenowka.rtf").value_or("");
    // rfind with position 0 matches only at the very start. A file that could not be read becomes
    // an empty string and stops the test here.
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // the name's first word and the amount, both plain ASCII in the demo catalogue
    const CatalogueItem& it = kat.items[size_t(i)];
    std::string name = core::trim(it.name);
    std::string amount = tags::price_text(tags::item_amount(it));
    // Only the part before the first space is searched, since a layout may put the words of a name
    // on separate lines. For an amount this keeps the digits, "12.50" of "12.50 zł.", and leaves
    // out the non-ASCII letter. Without a space, find gives npos and substr takes the whole text.
    EXPECT_NE(rtf.find(name.substr(0, name.find(' '))), std::string::npos) << name;
    EXPECT_NE(rtf.find(amount.substr(0, amount.find(' '))), std::string::npos) << amount;
}

TEST_F(TagPanel, RowClickInPrintingModeComposesTheTagAndEditingModeHidesThePanel)
{
    emeni_Click(1);
    int c = row_control(1);
    int i = control_item(c);
    ASSERT_GT(i, 0) << "the first row of the page is a product";
    ustaw_tryb(ViewMode::Printing);
    QWidget* efrm2 = ui::try_widget("efrm2");
    EXPECT_TRUE(efrm2->isVisible());

    enazwa_MouseDown(c, 1, 0, 300, 100);
    EXPECT_TRUE(efrm2->isVisible());
    auto* aamini = efrm2->findChild<tags::TagPreview*>("aamini");
    ASSERT_NE(aamini, nullptr);
    EXPECT_FALSE(aamini->document()->pieces().empty());
    std::string rtf = core::read_file(path() + "/cenowka.rtf").value_or("");
    std::string amount = tags::price_text(tags::item_amount(kat.items[size_t(i)]));
    EXPECT_NE(rtf.find(amount.substr(0, amount.find(' '))), std::string::npos) << amount;

    // Changing the mode is enough to hide the panel; no new "start" is sent.
    ustaw_tryb(ViewMode::Editing);
    EXPECT_FALSE(efrm2->isVisible());
}

TEST_F(TagPanel, CategorySwitchInPrintingModeLeavesNothingToPrint)
{
    emeni_Click(1);
    int c = row_control(1);
    ASSERT_GT(control_item(c), 0);
    ustaw_tryb(ViewMode::Printing);
    enazwa_MouseDown(c, 1, 0, 300, 100);
    // Makes sure there is a tag to lose, or the checks after the switch would pass without proving
    // anything.
    ASSERT_TRUE(tags::tag_composed());

    emeni_Click(2);
    EXPECT_TRUE(tags::state().preview->pieces().empty());
    EXPECT_FALSE(tags::tag_composed());
    // Drops earlier messages so that the count of one below belongs to the print click alone.
    shown_messages().clear();
    edata_Click(header::kPrint);
    ASSERT_EQ(shown_messages().size(), 1u);
    EXPECT_EQ(shown_messages()[0].text, "Wybierz produkt lub zestaw.");
}
