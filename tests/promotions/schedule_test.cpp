/*
 * Checks the text form of the promotion block in both directions, and its saving into the
 * catalogue. A block is a header of active, days code, opening and closing hour, followed by
 * row/column/value items. The writer takes settings and items, the reader fills settings and a
 * table of cells, and schedule_items turns that table back into items. The PromotionBlock tests
 * work on local values, while the PromotionSave tests go through the shared promo and kat, so
 * their fixture resets the program state first and sends the files to a temporary folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/program_state.h"
#include "catalogue/catalogue.h"
#include "core/files.h"
#include "promotions/schedule.h"
#include "base/debug_log.h"
#include "base/messages.h"

namespace fs = std::filesystem;

namespace {

PromotionSettings settings(int a, int d, int o, int c) { return {a, d, o, c}; }

// A folder that lasts as long as the object. The process id keeps parallel runs apart, the counter
// keeps the folders of one run apart.
struct TempDir {
    fs::path path;
    TempDir()
    {
        path = fs::temp_directory_path() /
               ("taryfik_promo_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    static int& counter()
    {
        static int n = 0;
        return n;
    }
};

}  // namespace

TEST(PromotionBlock, TextOfTheExamples)
{
    // With no items the item line is still written, empty, which is why two line breaks stand
    // before the closing bracket.
    EXPECT_EQ(promotion_block_text(settings(0, 0, 11, 18), {}), "<0/0/11/18_\r\n\r\n>");
    std::vector<BlockItem> items = {{0, 12, 2}, {0, 13, 2}, {9, 0, 57}, {9, 1, 1}, {9, 2, 1}};
    EXPECT_EQ(promotion_block_text(settings(1, 1, 11, 20), items),
              "<1/1/11/20_\r\n0/12/2_0/13/2_9/0/57_9/1/1_9/2/1\r\n>");
}

TEST(PromotionBlock, LineBreakAfterEverySixthItem)
{
    std::vector<BlockItem> six;
    for (int h = 0; h < 6; ++h) six.push_back({1, 10 + h, 1});
    // The separator stays in front of the break. After exactly six items a new line has been
    // opened with nothing on it, so the text ends like an empty block; a seventh item goes onto
    // that line.
    EXPECT_EQ(promotion_block_text(settings(0, 0, 10, 16), six),
              "<0/0/10/16_\r\n1/10/1_1/11/1_1/12/1_1/13/1_1/14/1_1/15/1_\r\n\r\n>");
    auto seven = six;
    seven.push_back({9, 0, 57});
    EXPECT_EQ(promotion_block_text(settings(0, 0, 10, 16), seven),
              "<0/0/10/16_\r\n1/10/1_1/11/1_1/12/1_1/13/1_1/14/1_1/15/1_\r\n9/0/57\r\n>");
    // Twelve items: two full lines.
    auto twelve = six;
    twelve.insert(twelve.end(), six.begin(), six.end());
    std::string text = promotion_block_text(settings(0, 0, 10, 16), twelve);
    EXPECT_NE(text.find("1/15/1_\r\n1/10/1"), std::string::npos);
    // The last 12 characters are the 7 of "1/15/1_", two line breaks and the bracket: the second
    // full line opens an empty one too.
    EXPECT_EQ(text.substr(text.size() - 12), "1/15/1_\r\n\r\n>");
}

TEST(PromotionBlock, ItemsFromTags)
{
    struct Case {
        const char* tag;
        int value;
        bool ok;
        int row, col;
    };
    // After "promo" one digit is the row and the rest is the column: promo314 is row 3, column 14,
    // and promo90 is row 9, column 0. Tags without that form are refused.
    for (const Case& c :
         {Case{"promo314", 2, true, 3, 14}, Case{"promo09", 1, true, 0, 9}, Case{"promo90", 57, true, 9, 0},
          Case{"promo92", 1, true, 9, 2}, Case{"aktywacja", 1, false, 0, 0}, Case{"transparent", 0, false, 0, 0},
          Case{"prom", 0, false, 0, 0}}) {
        BlockItem item;
        ASSERT_EQ(block_item_from_tag(c.tag, c.value, item), c.ok) << c.tag;
        // The row and column of a refused case are only fillers and are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(item.row, c.row) << c.tag;
        EXPECT_EQ(item.col, c.col) << c.tag;
        EXPECT_EQ(block_item_text(item),
                  std::to_string(c.row) + "/" + std::to_string(c.col) + "/" + std::to_string(c.value));
    }
}

TEST(PromotionBlock, ReadsTheExampleBack)
{
    PromotionSettings s;
    PromotionSchedule t;
    t.at(4, 4) = 3;  // a fresh table is made
    read_promotion_block("<1/1/11/20_\r\n0/12/2_0/13/2_9/0/57_9/1/1_9/2/1\r\n>", s, t);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.days_code, 1);
    EXPECT_EQ(s.opening_hour, 11);
    EXPECT_EQ(s.closing_hour, 20);
    EXPECT_EQ(t.at(0, 12), 2);
    EXPECT_EQ(t.at(0, 13), 2);
    EXPECT_EQ(t.at(9, 0), 57);
    EXPECT_EQ(t.at(9, 1), 1);
    EXPECT_EQ(t.at(9, 2), 1);
    EXPECT_EQ(t.at(4, 4), 0);
    // What the panel would write again is the same text.
    EXPECT_EQ(promotion_block_text(s, schedule_items(s, t)), "<1/1/11/20_\r\n0/12/2_0/13/2_9/0/57_9/1/1_9/2/1\r\n>");
}

TEST(PromotionBlock, HeaderRules)
{
    struct Case {
        const char* block;
        PromotionSettings before;
        PromotionSettings after;
    };
    // The settings before the read matter, because a header part that is absent keeps its old
    // value. A bad opening hour resets both hours: 30/40 gives 11/20, not 11/24, which is what
    // capping the closing hour alone would give.
    const PromotionSettings start{0, 0, 11, 18};
    for (const Case& c : {
             Case{"<1/2/9/9_\r\n\r\n>", start, {1, 2, 11, 20}},     // closing not above opening
             Case{"<0/0/8/30_\r\n\r\n>", start, {0, 0, 8, 24}},     // closing capped
             Case{"<1/1_\r\n\r\n>", {0, 0, 7, 22}, {1, 1, 7, 22}},  // short header keeps the rest
             Case{"<>", {1, 2, 9, 15}, {1, 2, 9, 15}},              // too short: nothing read
             Case{"<_\r\n0/12/2>", {1, 2, 9, 15}, {1, 2, 9, 15}},   // empty header: nothing read
             Case{"<\r\n\r\n>", {1, 2, 9, 15}, {1, 2, 9, 15}},
             Case{"", {1, 2, 12, 9}, {1, 2, 11, 20}},            // still normalised
             Case{"<0/5/8/12_\r\n\r\n>", start, {0, 0, 8, 12}},  // days code outside 0..2
             Case{"<0/-1/8/12_\r\n\r\n>", start, {0, 0, 8, 12}},
             Case{"<7/0/8/12_\r\n\r\n>", start, {1, 0, 8, 12}},    // active outside 0..1
             Case{"<0/0/-3/5_\r\n\r\n>", start, {0, 0, 11, 20}},   // opening below 0
             Case{"<0/0/30/40_\r\n\r\n>", start, {0, 0, 11, 20}},  // opening past 23
             Case{"<0/0/23/30_\r\n\r\n>", start, {0, 0, 23, 24}},
             Case{"<x/y/z/w_\r\n\r\n>", start, {0, 0, 11, 20}},  // no numbers read 0
         }) {
        PromotionSettings s = c.before;
        PromotionSchedule t;
        read_promotion_block(c.block, s, t);
        EXPECT_EQ(s.active, c.after.active) << c.block;
        EXPECT_EQ(s.days_code, c.after.days_code) << c.block;
        EXPECT_EQ(s.opening_hour, c.after.opening_hour) << c.block;
        EXPECT_EQ(s.closing_hour, c.after.closing_hour) << c.block;
    }
}

TEST(PromotionBlock, MalformedItemsAreIgnoredOrBroughtInRange)
{
    PromotionSettings s;
    PromotionSchedule t;
    // Levels are clamped to 0..3, so 2/6/9 stores 3 and 9/1/8 stores 3, and the term in 9/2 to
    // 0..1. The item number 1000 is dropped to 0 instead of being clamped.
    read_promotion_block("<0/2/0/24_\r\n3/14_"           // two numbers
                         "__"                            // empty pieces
                         "1/5/2/7_"                      // extra part ignored
                         "2/6/9_3/7/-2_"                 // level above 3, below 0
                         "12/3/1_-1/3/1_4/24/1_4/-1/1_"  // no such row or column
                         "7/3/2_8/3/2_9/5/2_"            // rows that carry nothing
                         "9/0/1000_9/1/8_9/2/5\r\n>",
                         s, t);
    EXPECT_EQ(t.at(3, 14), 0);
    EXPECT_EQ(t.at(1, 5), 2);
    EXPECT_EQ(t.at(2, 6), 3);
    EXPECT_EQ(t.at(3, 7), 0);
    EXPECT_EQ(t.at(7, 3), 0);
    EXPECT_EQ(t.at(8, 3), 0);
    EXPECT_EQ(t.at(9, 5), 0);
    EXPECT_EQ(t.at(9, 0), 0);  // not an item number
    EXPECT_EQ(t.at(9, 1), 3);
    EXPECT_EQ(t.at(9, 2), 1);
    int set = 0;
    // Counting the filled cells catches a value that landed somewhere not asked about above. The
    // four are 1/5, 2/6, 9/1 and 9/2.
    for (const auto& row : t.cells)
        for (int v : row) set += v != 0;
    EXPECT_EQ(set, 4);
}

TEST(PromotionBlock, AtMostThreeHundredItemsAreRead)
{
    // The limit counts pieces between separators, empty ones included: 299 empty pieces leave room
    // for 1/1/1 and none for 1/2/1.
    std::string block = "<0/2/0/24_";
    for (int k = 0; k < 299; ++k) block += "_";  // 299 empty pieces
    block += "1/1/1_1/2/1>";                     // the 300th is read, the 301st is not
    PromotionSettings s;
    PromotionSchedule t;
    read_promotion_block(block, s, t);
    EXPECT_EQ(t.at(1, 1), 1);
    EXPECT_EQ(t.at(1, 2), 0);
}

TEST(PromotionBlock, PanelWritesOnlyTheCellsItShows)
{
    // The hours shown are half open: with 11-13 the columns 11 and 12 are written, 10 and 13 are
    // not. Row 9 is written whatever the hours are.
    PromotionSettings s{0, 0, 11, 13};
    PromotionSchedule t;
    t.at(0, 10) = 1;  // before opening
    t.at(0, 11) = 2;
    t.at(4, 12) = 3;
    t.at(5, 12) = 1;  // Saturday, not shown with five days
    t.at(0, 13) = 1;  // closing hour itself
    t.at(9, 0) = 5;
    auto items = schedule_items(s, t);
    EXPECT_EQ(promotion_block_text(s, items), "<0/0/11/13_\r\n0/11/2_4/12/3_9/0/5\r\n>");
    s.days_code = 1;
    // Days code 1 adds Saturday, so 5/12/1 joins the three items above.
    EXPECT_EQ(schedule_items(s, t).size(), 4u);
}

// Each test gets its own folder for atest.txt and debug.txt. TearDown takes the debug log off that
// folder before the member dir is destroyed and removes it.
class PromotionSave : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override
    {
        // The reset comes first, so that the folder set next is not lost to it.
        reset_program_state();
        promo.folder = dir.path.string();
        debug_log_reset_for_tests(dir.path.string());
    }
    void TearDown() override { debug_log_reset_for_tests(""); }
    std::string read(const char* name) { return core::read_file((dir.path / name).string()).value_or("<none>"); }
};

TEST_F(PromotionSave, StoresTheBlockWritesAtestAndLogsEachItem)
{
    promo.settings = {1, 1, 11, 20};
    // The state comes from promo.settings and only the items are passed in. The block in the
    // catalogue has no line break at its end; the copy in atest.txt has one, and the log gets one
    // line for each item.
    ASSERT_TRUE(zapisz_blok_promocji({{0, 12, 2}, {9, 0, 57}}));
    const std::string block = "<1/1/11/20_\r\n0/12/2_9/0/57\r\n>";
    EXPECT_EQ(kat.promo_block, block);
    EXPECT_EQ(read("atest.txt"), block + "\r\n");
    EXPECT_EQ(read("debug.txt"), "0/12/2\r\n9/0/57\r\n");
    EXPECT_TRUE(shown_messages().empty());
}

TEST_F(PromotionSave, TooLargeBlockIsRefusedAndTheLastOneKept)
{
    promo.settings = {0, 2, 0, 24};
    ASSERT_TRUE(zapisz_blok_promocji({{0, 1, 1}}));
    const std::string kept = kat.promo_block;
    std::vector<BlockItem> week;
    // A full week is 7 x 24 = 168 items, more than 1100 characters of text. The refusal must leave
    // both the catalogue's block and atest.txt as the earlier save left them.
    for (int r = 0; r < 7; ++r)
        for (int h = 0; h < 24; ++h) week.push_back({r, h, 3});
    EXPECT_FALSE(zapisz_blok_promocji(week));
    EXPECT_EQ(kat.promo_block, kept);
    EXPECT_EQ(read("atest.txt"), kept + "\r\n");
    ASSERT_EQ(shown_messages().size(), 1u);
    EXPECT_EQ(shown_messages()[0].kind, "komunikat");

    // The largest block that still fits is saved.
    std::vector<BlockItem> fits;
    // Items are added one at a time until one goes over the limit, and that one is taken back. The
    // size less 2 leaves out the angle brackets, since the limit applies to what stands between
    // them.
    for (const auto& item : week) {
        fits.push_back(item);
        if (promotion_block_text(promo.settings, fits).size() - 2 > kBlockMaxInner) {
            fits.pop_back();
            break;
        }
    }
    EXPECT_TRUE(zapisz_blok_promocji(fits));
    EXPECT_EQ(kat.promo_block.size(), promotion_block_text(promo.settings, fits).size());
}

TEST_F(PromotionSave, ReadsTheBlockEvenWithoutAtest)
{
    // The block is read from the catalogue's field; atest.txt is checked to be absent, so the
    // values cannot have come from there.
    kat.promo_block = "<1/2/8/16_\r\n6/15/3\r\n>";
    ASSERT_FALSE(core::file_exists((dir.path / "atest.txt").string()));
    promocje_wczytaj();
    EXPECT_EQ(promo.settings.active, 1);
    EXPECT_EQ(promo.settings.days_code, 2);
    EXPECT_EQ(promo.schedule.at(6, 15), 3);
}
