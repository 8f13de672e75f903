#include "catalogue_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "catalogue/writer.h"
#include "core/dates.h"
#include "core/text.h"

namespace {

// One item in the current layout, every field set.
const std::string kFullItem = core::to_cp1250(
    "/ł/|2026-11-30|2099-02-01|\r\n\r\n[Obiady_Zupy_Napoje]\r\n\r\n\r\n<1/0/11/18_\r\n\r\n>\r\n@\r\n#\r\n\r\n"
    "\r\n~012=Pierogi z mięsem#\r\n*link=Potrawy/pierogi.jpg#\r\n*cena=12.50#\r\n*ceny=12.5_#( 3, 7)\r\n"
    "*rabat=-2#\r\n*tara=250/30#(0)\r\n*vat=B#\r\n*druk=Pierogi mięsne#\r\n* 4/ 2=Pierogi domowe#\r\n"
    "* 1399= 12/ 3500#\r\n* 3=500 g#\r\n* 1=Taniej w piątki#\r\n* 0=#\r\n_-----------------------\r\n\r\n");

}  // namespace

TEST(Reader, ReadsEveryFieldOfAnItem)
{
    // The new prices date 2099-02-01 is kept only while it is not before today.
    core::set_today_for_tests(core::make_day(2026, 12, 16));
    Catalogue k;
    auto log = read_bytes(k, kFullItem);
    EXPECT_TRUE(log.empty());
    // The highest number comes from the record's own number, not from a count: the single record
    // ~012 gives 12.
    EXPECT_EQ(k.highest_item, 12);
    EXPECT_EQ(k.last_sent, core::make_day(2026, 11, 30));
    EXPECT_EQ(k.new_prices_date, core::make_day(2099, 2, 1));
    // The block is kept raw, with its brackets and line breaks, so that it can be written back as
    // it was.
    EXPECT_EQ(k.promo_block, "<1/0/11/18_\r\n\r\n>");
    EXPECT_EQ(k.menu_names[2], "Napoje");
    const auto& it = k.items[12];
    EXPECT_EQ(it.name, "Pierogi z mięsem");
    EXPECT_EQ(it.photo_link, "Potrawy/pierogi.jpg");
    // The text keeps the trailing zero of *cena=12.50#, which the number beside it cannot.
    EXPECT_EQ(it.price_text, "12.50");
    EXPECT_DOUBLE_EQ(it.price, 12.5);
    // The list comes from the brackets after *ceny, here ( 3, 7), and a 0 ends it.
    EXPECT_EQ(it.linked_items[0], 3);
    EXPECT_EQ(it.linked_items[1], 7);
    EXPECT_EQ(it.linked_items[2], 0);
    EXPECT_DOUBLE_EQ(it.discount, -2);
    // The key itself is data: in *tara=250/30# the word before the equals sign is stored, and the
    // slash splits the value from the extra.
    EXPECT_EQ(it.option_key, "tara");
    EXPECT_DOUBLE_EQ(it.option_value, 250);
    EXPECT_DOUBLE_EQ(it.option_extra, 30);
    EXPECT_EQ(it.vat, "B");
    EXPECT_EQ(it.receipt_name, "Pierogi mięsne");
    // From here on the part before the equals sign holds values too: * 4/ 2=Pierogi domowe# gives
    // category 4, auxiliary 2 and the tag name.
    EXPECT_EQ(it.category, 4);
    EXPECT_EQ(it.category_aux, 2);
    EXPECT_EQ(it.tag_name, "Pierogi domowe");
    EXPECT_EQ(it.new_price, 1399);
    // In * 1399= 12/ 3500# the extra comes first and the value second, the reverse of the order in
    // the *tara line. The price 1399 is in hundredths.
    EXPECT_DOUBLE_EQ(it.new_option_extra, 12);
    EXPECT_EQ(it.new_option_value, 3500);
    EXPECT_EQ(it.sale_mode, 3);
    EXPECT_EQ(it.weight, "500 g");
    EXPECT_EQ(it.promo_source, 1);
    EXPECT_EQ(it.promo_text, "Taniej w piątki");
    core::set_today_for_tests(0);
}

TEST(Reader, LogsSuspiciousFields)
{
    std::string bad = kFullItem;
    // The text to replace must occur in the record exactly as given; if find misses, replace
    // throws std::out_of_range and the test fails.
    auto cut = [&](const std::string& from, const std::string& to) { bad.replace(bad.find(from), from.size(), to); };
    cut("*cena=12.50#", "*cena= #");
    cut("*ceny=12.5_#( 3, 7)", "*ceny=0#");
    cut("*vat=B#", "*vat= #");
    cut(core::to_cp1250("*druk=Pierogi mięsne#"), "*druk= #");
    Catalogue k;
    std::vector<std::string> log;
    ReadEnv env;
    // No photo exists in this run, so even the intact link is logged.
    env.photo_exists = [](const std::string&) { return false; };
    env.log = [&](const std::string& line) { log.push_back(line); };
    std::string_view p = bad;
    read_catalogue(&p, nullptr, k, env);
    // One line for each suspicious field, in the order the fields stand in the record. A single
    // space counts as missing, and so does a price of 0.
    std::vector<std::string> want = {"Błąd -> link Pierogi z mięsem", "Błąd -> cena Pierogi z mięsem",
                                     "Błąd -> ceny Pierogi z mięsem", "Błąd -> vat Pierogi z mięsem",
                                     "Błąd -> drnazwa Pierogi z mięsem"};
    EXPECT_EQ(log, want);
}

TEST(Reader, EmptyFieldsOfAnOldWriterLoseNothing)
{
    core::set_today_for_tests(core::make_day(2026, 12, 16));
    Catalogue k;
    auto log = read_bytes(k, fixture("empty_fields_old_writer.baz"));
    EXPECT_EQ(k.last_sent, 0);
    EXPECT_EQ(k.new_prices_date, core::make_day(2099, 1, 5));
    const auto& a = k.items[1];
    EXPECT_EQ(a.photo_link, "");
    EXPECT_EQ(a.price_text, "9.50");
    EXPECT_DOUBLE_EQ(a.price, 9.5);
    EXPECT_EQ(a.option_key, "selrabat");
    EXPECT_EQ(a.vat, "");
    EXPECT_EQ(a.receipt_name, "Żurek parag.");
    EXPECT_EQ(k.items[2].name, "Bigos");
    EXPECT_DOUBLE_EQ(k.items[2].price, 21);
    // an empty link names no photo that could be missing
    std::vector<std::string> want = {"Błąd -> vat Żurek"};
    EXPECT_EQ(log, want);
    core::set_today_for_tests(0);
}

TEST(Reader, ItemRecordsOutOfOrderAndTheEndRecord)
{
    Catalogue k;
    read_bytes(k, fixture("items_out_of_order.baz"));
    EXPECT_EQ(k.highest_item, 9);
    EXPECT_EQ(k.items[5].name, "Pierogi ruskie");
    EXPECT_EQ(k.items[9].name, "Gołąbki");
    EXPECT_EQ(k.items[2].name, "Barszcz");

    // Record 000 ends the items; a number out of range reads as 0 and ends them too.
    for (const char* stop : {"~000", "~-12"}) {
        std::string bytes = fixture("items_out_of_order.baz");
        bytes.replace(bytes.find("~009"), 4, stop);
        // The Catalogue still holds the items of the full read, so an empty item 2 proves two
        // things: reading stopped at the changed record, which stands before item 2 in the file,
        // and the old items were cleared first.
        read_bytes(k, bytes);
        EXPECT_EQ(k.highest_item, 5) << stop;
        EXPECT_TRUE(k.items[2].name.empty()) << stop;
    }
}

// The scan takes the bytes in blocks: the same records read the same wherever their fields'
// bounds fall. Blanks before a record or between two of its fields shift every separator
// through every offset of a block and put the next field at every distance; fields longer
// than a block and a text longer than its field are among them.
TEST(Reader, RecordsReadTheSameWhereverTheyFallInTheScansBlocks)
{
    const std::string second = core::to_cp1250(
        "~013=" + std::string(70, 'x') + " żółć#\r\n*link=Potrawy/" + std::string(60, 'a') +
        ".jpg#\r\n*cena=7.00#\r\n*ceny=7#\r\n*rabat=0#\r\n*sztuka=1#(0)\r\n*vat=A#\r\n*druk=" +
        std::string(120, 'd') + "#\r\n* 1/ 0=#\r\n* 0= 0/ 0#\r\n* 1=#\r\n* 0=#\r\n* 0=#\r\n_---\r\n");
    std::string base = kFullItem + second;
    const size_t places[] = {base.find("~012="), base.find(core::to_cp1250("mięsem#")) + 8};
    auto want = std::make_unique<Catalogue>(), got = std::make_unique<Catalogue>();
    read_bytes(*want, base);
    ASSERT_EQ(want->highest_item, 13);
    EXPECT_EQ(want->items[13].receipt_name, std::string(100, 'd'));
    EXPECT_EQ(want->items[13].name, std::string(70, 'x') + " żółć");
    for (size_t at : places)
        for (size_t shift = 1; shift <= 80; ++shift) {
            std::string bytes = base;
            bytes.insert(at, shift, ' ');
            read_bytes(*got, bytes);
            EXPECT_TRUE(*got == *want) << at << " " << shift;
        }
}

TEST(Reader, OldLayoutLeavesTheLaterFieldsCleared)
{
    Catalogue k;
    auto log = read_bytes(k, fixture("old_layout.baz"));
    EXPECT_EQ(log, std::vector<std::string>(2, "Błąd -> Brak identifikatora /ł/"));
    EXPECT_EQ(k.items[1].name, "Kawa");
    EXPECT_DOUBLE_EQ(k.items[1].price, 12.5);
    EXPECT_EQ(k.items[1].vat, "A");
    EXPECT_EQ(k.items[1].receipt_name, "Kawa");
    // The old record ends after the receipt name, so what later layouts added stays 0 or empty.
    // The next item must still be found, which the check on Herbata shows.
    EXPECT_EQ(k.items[1].category, 0);
    EXPECT_EQ(k.items[1].tag_name, "");
    EXPECT_EQ(k.items[1].new_price, 0);
    EXPECT_EQ(k.items[1].group, 0);
    EXPECT_EQ(k.items[2].name, "Herbata");
}

TEST(Reader, GroupSection)
{
    Catalogue k;
    read_bytes(k, fixture("groups_40.baz"));
    ASSERT_EQ(k.group_count, 40);
    EXPECT_EQ(k.groups[40].name, "Grupa numer 40 z długą nazwą");
    EXPECT_EQ(k.groups[40].new_price, 4000);
    EXPECT_EQ(k.groups[40].weight, "40");
    EXPECT_EQ(k.items[1].group, 40);

    // Eight, six and seven parts; a short record takes part 3 into its option values.
    std::string bytes = fixture("items_out_of_order.baz");
    bytes.replace(bytes.find("@\r\n#"), 4,
                  "@\r\n1_Zupy_250_1_5_6_2_300\r\n2_Desery_700_x_y_z\r\n3_Kawy_300_7_8_3_150\r\n#");
    read_bytes(k, bytes);
    ASSERT_EQ(k.group_count, 3);
    const auto& g1 = k.groups[1];
    EXPECT_EQ(g1.group_number, 1);
    EXPECT_EQ(g1.name, "Zupy");
    EXPECT_EQ(g1.new_price, 250);
    EXPECT_EQ(g1.promo_source, 1);
    EXPECT_DOUBLE_EQ(g1.new_option_extra, 5);
    EXPECT_EQ(g1.new_option_value, 6);
    EXPECT_EQ(g1.sale_mode, 2);
    EXPECT_EQ(g1.weight, "300");
    const auto& g2 = k.groups[2];
    EXPECT_EQ(g2.name, "");
    EXPECT_EQ(g2.new_price, 0);
    EXPECT_DOUBLE_EQ(g2.new_option_extra, 700);
    EXPECT_EQ(g2.new_option_value, 700);
    const auto& g3 = k.groups[3];
    EXPECT_EQ(g3.name, "Kawy");
    EXPECT_EQ(g3.promo_source, 0);
    EXPECT_DOUBLE_EQ(g3.new_option_extra, 7);
    EXPECT_EQ(g3.new_option_value, 8);
    EXPECT_EQ(g3.sale_mode, 3);
    EXPECT_EQ(g3.weight, "150");

    // A group number beyond 99 addresses nothing.
    bytes = fixture("groups_40.baz");
    bytes.replace(bytes.find("* 40=#"), 6, "* 140=#");
    read_bytes(k, bytes, nullptr, true);
    EXPECT_EQ(k.items[1].group, 0);
}

TEST(Reader, GroupModeReconcilesAndKeepsMirrors)
{
    Catalogue k;
    std::string bytes = fixture("mirror_in_group.baz");
    // With group mode off nothing is reconciled: the group has no promotion mark and its member no
    // price.
    read_bytes(k, bytes, nullptr, false);
    EXPECT_EQ(k.groups[1].promo_source, 0);
    EXPECT_EQ(k.items[9].new_price, 0);

    read_bytes(k, bytes, nullptr, true);
    // The mirror seeds its group with the promotion mark, not with its source's number.
    EXPECT_EQ(k.groups[1].promo_source, 1);
    // The mirror keeps 7, the number of its source, although its group holds 1. Item 9 below takes
    // the group's 1; a 7 there would turn it into a mirror as well.
    EXPECT_EQ(k.items[8].promo_source, 7);
    EXPECT_EQ(k.items[8].group, 1);
    // A group with a pending price hands it to its member.
    EXPECT_EQ(k.items[9].new_price, 750);
    EXPECT_EQ(k.items[9].promo_source, 1);
    // The option values and the sale mode come along with the price, so a member never ends up
    // with only part of the group's settings.
    EXPECT_DOUBLE_EQ(k.items[9].new_option_extra, 750);
    EXPECT_EQ(k.items[9].new_option_value, 750);
    EXPECT_EQ(k.items[9].sale_mode, 1);
}

// A group without a pending price takes the first member's that has one; the members read
// before that one take it as well, so that a second read changes nothing more.
TEST(Reader, GroupModeBringsEveryMemberIntoStepInOneRead)
{
    auto item = [](const char* number, const char* name, const char* new_price) {
        return std::string("\r\n~") + number + "=" + name + "#\r\n*link=x.jpg#\r\n*cena=5.00#\r\n*ceny=5#\r\n" +
               "*rabat=0#\r\n*selrabat=0#(0)\r\n*vat=A#\r\n*druk=" + name + "#\r\n* 5/ 0=#\r\n* " + new_price +
               "= 0/ 0#\r\n* 1=#\r\n* 0=#\r\n* 1=#\r\n_-----------------------\r\n\r\n";
    };
    const std::string bytes =
        "/\xB3/|2026-12-01|2099-01-05|\r\n\r\n[Sala]\r\n\r\n\r\n<>\r\n@\r\n1_Napoje_0_0_0_0_1_\r\n#\r\n\r\n" +
        item("001", "Woda", "0") + item("002", "Lemoniada", "950") + item("003", "Sok", "0");
    Catalogue k;
    read_bytes(k, bytes, nullptr, true);
    EXPECT_EQ(k.groups[1].new_price, 950);
    for (int i : {1, 2, 3}) EXPECT_EQ(k.items[i].new_price, 950) << k.items[i].name;
}

TEST(Reader, MirrorPassCopiesFromTheSource)
{
    // The mirror's own record holds another name and price; the source's win.
    Catalogue k;
    std::string bytes = fixture("mirror_in_group.baz");
    std::string from = "~008=" + core::to_cp1250("Rosół") + "#\r\n*link=Potrawy/x.jpg#\r\n*cena=12.50#\r\n*ceny=12.5#";
    bytes.replace(bytes.find(from), from.size(),
                  "~008=Stara nazwa#\r\n*link=Potrawy/x.jpg#\r\n*cena=99.00#\r\n*ceny=99#");
    read_bytes(k, bytes);
    const auto& m = k.items[8];
    EXPECT_EQ(m.name, "Rosół");
    EXPECT_DOUBLE_EQ(m.price, 12.5);
    EXPECT_EQ(m.price_text, "12.50");
    EXPECT_EQ(m.promo_source, 7);
    EXPECT_EQ(m.promo_text, "Lustro");
    EXPECT_EQ(m.tag_name, "Cenówka");
}

TEST(Reader, HeaderDatesAndMenuNames)
{
    core::set_today_for_tests(core::make_day(2026, 12, 16));
    struct Case {
        const char* header;
        core::Day last, next;
    } cases[] = {
        {"/ł/|2026-12-01|2026-12-20|", core::make_day(2026, 12, 1), core::make_day(2026, 12, 20)},
        {"/ł/|2026-12-01|2026-12-15|", core::make_day(2026, 12, 1), 0},  // before today
        {"/ł/| | |", 0, 0},
        {"/ł/|nonsense|2026-12-16|", 0, core::make_day(2026, 12, 16)},
    };
    // The two dates are read independently: nonsense in the first gives 0 and the second is still
    // kept. A new prices date equal to today, 2026-12-16, stays, while the day before gives 0.
    for (const auto& c : cases) {
        std::string bytes = fixture("items_out_of_order.baz");
        bytes.replace(0, bytes.find("\r\n"), core::to_cp1250(c.header));
        Catalogue k;
        read_bytes(k, bytes);
        EXPECT_EQ(k.last_sent, c.last) << c.header;
        EXPECT_EQ(k.new_prices_date, c.next) << c.header;
    }
    core::set_today_for_tests(0);

    // Names after the file's pieces keep what the previous read left; a missing first or
    // second name brings back the defaults.
    Catalogue k;
    std::string bytes = fixture("items_out_of_order.baz");
    k.menu_names[3] = "Stare";
    read_bytes(k, bytes);
    // The file's three names fill indexes 0 to 2, so index 3 is the first one left alone.
    EXPECT_EQ(k.menu_names[2], "Napoje");
    EXPECT_EQ(k.menu_names[3], "Stare");
    for (const char* names : {"[Obiady]", "[]"}) {
        Catalogue fresh;
        std::string b = bytes;
        // 20 is the length of the bracketed text being replaced. With [Obiady] alone the one given
        // name is lost too: index 0 gets its default, not Obiady.
        b.replace(b.find("[Obiady_Zupy_Napoje]"), 20, names);
        read_bytes(fresh, b);
        EXPECT_EQ(fresh.menu_names[0], "Tolvena") << names;
        EXPECT_EQ(fresh.menu_names[3], "") << names;
        EXPECT_EQ(fresh.menu_names[4], "MenuD") << names;
    }
}

TEST(Reader, MenuSlots)
{
    Catalogue k;
    std::string menu = fixture("slot_value_zero.baz");
    read_bytes(k, fixture("items_out_of_order.baz"), &menu);
    // Counts the files that were read, here the products and the menu.
    EXPECT_EQ(k.files_read, 2);
    const auto& s0 = k.slots[0];
    EXPECT_EQ(s0.name, "Pusty");
    EXPECT_EQ(s0.items[0], 0);  // value 0: the list is skipped
    const auto& s1 = k.slots[1];
    EXPECT_DOUBLE_EQ(s1.value, 1);
    EXPECT_EQ(s1.name, "Zestaw obiadowy");
    EXPECT_EQ(s1.price, 2500);
    EXPECT_EQ(s1.register_price, 2400);
    EXPECT_EQ(s1.new_price, 2200);
    EXPECT_EQ(s1.pricing_kind, 1);
    EXPECT_EQ(s1.pricing_flags[0], 1);
    EXPECT_EQ(s1.pricing_flags[1], 3);
    EXPECT_EQ(s1.pricing_flags[2], 7);
    EXPECT_EQ(s1.slot_aux, 1);
    EXPECT_EQ(s1.photo_link, "Potrawy/z.jpg");
    EXPECT_EQ(s1.tag_name, "Zestaw");
    EXPECT_EQ(s1.items[0], 5);
    EXPECT_EQ(s1.items[1], 6);
    EXPECT_EQ(s1.items[2], 0);
    // The reader also records the way back: an item listed in a slot gets that slot's number, and
    // item 3, listed in none, gets 0.
    EXPECT_EQ(k.items[5].menu_slot, 1);
    EXPECT_EQ(k.items[3].menu_slot, 0);

    // A 0 ends a list: what follows it is not kept.
    std::string ended = "*001= 1{Zestaw{0{0{0{0{0{{#5'#0'#7'#'\r\n*_=\r\n";
    read_bytes(k, fixture("items_out_of_order.baz"), &ended);
    EXPECT_EQ(k.slots[1].items[0], 5);
    EXPECT_EQ(k.slots[1].items[1], 0);
    EXPECT_EQ(k.slots[1].items[2], 0);

    // A list longer than the fixed positions is read whole, up to the longest a list may be,
    // and written back as it was.
    for (int n : {kSlotHead + 5, kSlotItems + 3}) {
        // A slot line holds its value and name, further fields divided by braces, then each list
        // entry as # number ' and a bare #' as the end. The entry numbers start again at 1 after
        // kMaxItem, so they remain valid item numbers.
        std::string line = "*002= 1{Lista{0{0{0{0{0{{";
        for (int e = 0; e < n; ++e) line += "#" + std::to_string(1 + e % kMaxItem) + "'";
        line += "#'\r\n";
        std::string long_list = line + "*_=\r\n";
        read_bytes(k, fixture("items_out_of_order.baz"), &long_list);
        // With kSlotItems + 3 entries the last three are dropped. The stored list is never shorter
        // than kSlotHead, so code may use those first positions without checking the size.
        int kept = std::min(n, kSlotItems);
        ASSERT_EQ(k.slots[2].items.size(), size_t(std::max(kept, kSlotHead))) << n;
        EXPECT_EQ(k.slots[2].items[size_t(kept - 1)], 1 + (kept - 1) % kMaxItem) << n;
        // A list that lost its tail cannot be written back unchanged. The comparison starts at the
        // first #, which leaves the fields before the list out of it.
        if (n <= kSlotItems) {
            EXPECT_NE(menu_bytes(k, WriteMode::Edit).find(line.substr(line.find('#'))), std::string::npos) << n;
        }
    }

    // Lists left long by the last read or with a gap in a set's first positions are cleared
    // whole by the next read, back to the fixed positions.
    k.slots[2].items.resize(kSlotItems - 1);
    for (int e = 0; e < kSlotItems - 1; ++e) k.slots[2].items[size_t(e)] = 1 + e % kMaxItem;
    // Zeros stand at index 1 and again before the 9, so a clearing that stopped at the first 0
    // would leave numbers behind.
    k.slots[3].items = {4, 0, 6, 7, 8, 0, 0, 0, 9, 10, 11};
    read_bytes(k, fixture("items_out_of_order.baz"), &menu);
    for (int code : {2, 3}) {
        ASSERT_EQ(k.slots[code].items.size(), size_t(kSlotHead)) << code;
        for (int v : k.slots[code].items) ASSERT_EQ(v, 0) << code;
    }

    // Missing files: nothing counted, slots and items cleared.
    std::string_view p;
    // Null stands for a file that is not there. The reader must still clear what the last read
    // left and bring back the default menu names, or a closed catalogue would show through.
    read_catalogue(nullptr, nullptr, k, ReadEnv{});
    EXPECT_EQ(k.files_read, 0);
    EXPECT_EQ(k.highest_item, 0);
    EXPECT_TRUE(k.slots[1].name.empty());
    EXPECT_EQ(k.menu_names[0], "Tolvena");
    // An empty products file is passed here, not a null pointer, and it is not counted as read
    // either.
    read_catalogue(&p, nullptr, k, ReadEnv{});
    EXPECT_EQ(k.files_read, 0);
}

TEST(Reader, WczytajKatalogReadsTheWorkingFilesAndLogs)
{
    std::string dir = std::string(BINARY_DIR) + "/reader_files";
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    reset_catalogue();
    kat_ctx.plik_produkty = dir + "/produkty A_B.baz";
    kat_ctx.plik_menu = dir + "/menu A_B.baz";
    ASSERT_TRUE(core::write_file_atomic(kat_ctx.plik_produkty, fixture("empty_fields_old_writer.baz")));
    ASSERT_TRUE(core::write_file_atomic(kat_ctx.plik_menu, fixture("slot_value_zero.baz")));
    bool status = false;
    std::vector<std::string> log;
    ReaderHooks& hooks = reader_hooks();
    const ReaderHooks keep = hooks;
    hooks.files_status = [&](bool both) { status = both; };
    hooks.log = [&](const std::string& line) { log.push_back(line); };
    hooks.log_batch = [&](bool start) { log.push_back(start ? "[" : "]"); };
    wczytaj_katalog();
    const std::vector<std::string> first = log;
    log.clear();
    wczytaj_katalog();  // a second read
    hooks = keep;
    EXPECT_TRUE(status);
    EXPECT_EQ(kat.items[2].name, "Bigos");
    EXPECT_EQ(kat.slots[1].items[0], 5);
    // Bigos's photo is missing (Żurek has no link); the lines of one read come in one batch.
    EXPECT_EQ(first, (std::vector<std::string>{"[", "Błąd -> vat Żurek", "Błąd -> link Bigos", "]"}));
    // The missing photo is told once while the program runs, the other lines at every read.
    EXPECT_EQ(log, (std::vector<std::string>{"[", "Błąd -> vat Żurek", "]"}));
    reset_catalogue();
}
