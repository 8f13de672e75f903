/*
 * Reads the demo workspace from the source tree and checks it two ways. The first test writes the
 * catalogue back and compares it byte for byte, then gathers which categories, modes, menus and
 * promotion features the data uses. The second reads the same two files with callbacks that log
 * faults and look up photos, expects an empty log, and opens the linked pictures. The day set for
 * the round trip goes back to 0 at its end.
 */
#include "catalogue_fixture.h"

#include <set>

#include "catalogue/writer.h"
#include "core/dates.h"
#include "core/text.h"

// The demo workspace is what the program writes: read and written again it is the same,
// and it shows every kind of thing a catalogue holds.
TEST(Demo, RoundTripAndContents)
{
    // A new-prices date before today is read as 0, so without a fixed day the new_prices_date
    // check would fail once the demo's date had passed.
    core::set_today_for_tests(core::make_day(2026, 12, 16));
    std::string dir = std::string(SOURCE_DIR) + "/examples/demo/";
    auto products = core::read_file(dir + "produkty Smakosz_Kasa1.baz");
    auto menu = core::read_file(dir + "menu Smakosz_Kasa1.baz");
    ASSERT_TRUE(products && menu);
    EXPECT_EQ(core::read_file(dir + "einit.inf").value_or(""), "~Smakosz=Kasa1#\r\n");
    // With true, the read also brings group members' pending prices into step; equal bytes then
    // show that the demo's groups agree already.
    for (bool tryb_grup : {false, true}) {
        Catalogue k;
        read_bytes(k, *products, &*menu, tryb_grup);
        EXPECT_EQ(products_bytes(k, WriteMode::Edit), *products) << tryb_grup;
        EXPECT_EQ(menu_bytes(k, WriteMode::Edit), *menu) << tryb_grup;
    }

    Catalogue k;
    read_bytes(k, *products, &*menu, true);
    std::set<int> categories, modes, menus;
    bool linked = false, pending = false, mirror = false;
    for (int i = 1; i <= k.highest_item; ++i) {
        const auto& it = k.items[i];
        if (it.name.empty()) continue;
        categories.insert(it.category);
        modes.insert(it.sale_mode);
        linked |= it.linked_items[0] > 0;
        pending |= it.new_price > 0;
        // 1 is the plain promotion mark; a mirror holds its source item's number instead.
        mirror |= it.promo_source > 1;
    }
    // Slot codes run in hundreds, one per menu: slot 405 counts for menu 4.
    for (int c = 0; c < 600; ++c)
        if (k.slots[c].items[0] > 0) menus.insert(c / 100);
    EXPECT_EQ(categories.size(), 7u);
    EXPECT_EQ(modes, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(menus.size(), 6u);
    EXPECT_TRUE(linked && pending && mirror);
    EXPECT_GE(k.group_count, 1);
    EXPECT_GT(k.promo_block.size(), 3u);
    EXPECT_GT(k.new_prices_date, 0);
    core::set_today_for_tests(0);
}

// Using the demo tells of no fault: each photo its items name is there, as a picture.
TEST(Demo, ReadsWithoutAFault)
{
    const std::string dir = std::string(SOURCE_DIR) + "/examples/demo/";
    auto products = core::read_file(dir + "produkty Smakosz_Kasa1.baz");
    auto menu = core::read_file(dir + "menu Smakosz_Kasa1.baz");
    ASSERT_TRUE(products && menu);
    Catalogue k;
    std::vector<std::string> log;
    ReadEnv env;
    env.tryb_grup = true;
    env.photo_exists = [&](const std::string& link) { return core::file_exists(dir + link); };
    env.log = [&](const std::string& line) { log.push_back(line); };
    std::string_view p = *products, m = *menu;
    read_catalogue(&p, &m, k, env);
    EXPECT_EQ(log, std::vector<std::string>{});
    int photos = 0;
    for (int i = 1; i <= k.highest_item; ++i) {
        const std::string link = core::trim(k.items[i].photo_link);
        if (link.empty()) continue;
        ++photos;
        // a whole JPEG: its start and end markers
        const std::string jpeg = core::read_file(dir + link).value_or("");
        EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF") << link;
        // The assertion stops the test before size() - 2 could wrap around on a file shorter than
        // two bytes.
        ASSERT_GT(jpeg.size(), 500u) << link;
        EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9") << link;
    }
    EXPECT_GE(photos, 4);
}
