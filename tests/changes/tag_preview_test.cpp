// The price-tag preview lies over the side panel in printing mode only, and shows the tag of
// the current row as it is when printing mode starts.
#include <algorithm>

#include "changes/bulk_window.h"
#include "editing/context_menu.h"
#include "editing/row_clicks.h"
#include "editing/side_panel.h"
#include "support/pixels.h"
#include "support/workdir.h"
#include "tags/composition.h"
#include "tags/documents.h"
#include "window/category.h"
#include "window/panel.h"

namespace {

constexpr int kZupy = 6;  // list page of the soups
const QColor kPreviewGreen(0, 255, 0);

// Chooses `entry` from the row menu of list position n; false when the menu lacks it.
bool row_menu(int n, const std::string& entry)
{
    ui::script().popup_answers.push_back(-1);
    menu_wiersza(row_control(n));
    const auto& shown = ui::script().popups_shown.back();
    auto it = std::find(shown.begin(), shown.end(), entry);
    if (it == shown.end()) return false;
    ui::script().popup_answers.push_back(int(it - shown.begin()));
    menu_wiersza(row_control(n));
    return true;
}

class TagPreviewPanel : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        old_home_ = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(path()));  // the tag file goes here
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        emeni_Click(kZupy);
        okno_glowne()->show();
        soup = control_item(row_table.page_row_control[kZupy][0]);
        enazwa_MouseDown(row_control(item_position(soup)), 1, 0, 100, 0);
    }
    void TearDown() override
    {
        qputenv("HOME", old_home_);
        WorkDir::TearDown();
    }

    // The side panel is seen and no part of the preview lies over it.
    void panel_uncovered(const char* after)
    {
        SCOPED_TRACE(after);
        const ui::Label& name = ui::label("eedit", panel::field_value(panel::kName));
        EXPECT_TRUE(pixels::drawn(name));
        const QImage img = pixels::screen(okno_glowne());
        EXPECT_EQ(pixels::count(img, tags::state().panel->geometry(), kPreviewGreen, 0), 0);
    }
    void bulk_change(const char* key)
    {
        ASSERT_TRUE(row_menu(item_position(soup), "Zmiana cen..."));
        ui::click("zrodzaj", 1);
        ui::click("zzaokr", 0);
        ui::text_box("zwartosc").setText("1,00");
        ui::click(key, 0);
    }

    int soup = 0;
    QByteArray old_home_;
};

}  // namespace

TEST_F(TagPreviewPanel, EditingModeKeepsTheSidePanelUncovered)
{
    panel_uncovered("a row click");
    bulk_change("zzastosuj");
    panel_uncovered("Zastosuj");
    ASSERT_TRUE(row_menu(item_position(soup), "Cofnij zmianę cen"));
    panel_uncovered("Cofnij zmianę cen");
    bulk_change("zanuluj");
    panel_uncovered("Anuluj");
    bulk_change("zzastosuj");
    emeni_Click(kZupy + 1);
    emeni_Click(kZupy);
    panel_uncovered("a category switch");
}

// Edits in editing mode compose no tag; printing mode starts with the current row's tag as
// it is then, so nothing stale is shown or printed.
TEST_F(TagPreviewPanel, PrintingModeShowsTheCurrentRowsTagAsItIsNow)
{
    bulk_change("zzastosuj");
    ASSERT_TRUE(row_menu(item_position(soup), "Cofnij zmianę cen"));
    kat.items[soup].new_price = 1234;  // an edit that composes no tag, as the wheel's
    end_druk2_Click();
    ASSERT_EQ(kat_ctx.tryb_widoku, ViewMode::Printing);
    const tags::Pieces shown = tags::state().preview->pieces();
    tags::compose_item_tag(kat, soup);
    EXPECT_EQ(tags::state().preview->pieces(), shown);
    const QImage img = pixels::screen(okno_glowne());
    EXPECT_GT(pixels::share(img, tags::state().panel->geometry(), kPreviewGreen, 0), 0.5);
}
