/*
 * Tests how a catalogue held in memory becomes the bytes of its products and menu files, and how
 * those bytes read back. Most cases start from a small catalogue, change a few fields, call
 * products_bytes or menu_bytes in one write mode and look for exact lines, or pass the bytes to
 * read_bytes and compare fields. One case goes through zapisz_katalog, so it uses the global kat
 * and kat_ctx and real files under the current folder, and must put them back afterwards. The last
 * case fills a catalogue to capacity and compares it field by field.
 */
#include "catalogue_fixture.h"

#include <cstdlib>

#include "support/full_catalogue.h"
#include "catalogue/writer.h"
#include "core/dates.h"
#include "core/text.h"

namespace {

// The writer's bytes are in code page 1250 while the literals here are UTF-8, so text is converted
// before it is compared. Bytes meant for read_bytes stay unconverted.
std::string utf8(const std::string& cp1250) { return core::cp1250_to_utf8(cp1250); }

// A small catalogue: one product with linked items and a pending price, one group.
Catalogue small_catalogue()
{
    Catalogue k;
    k.last_sent = core::make_day(2026, 12, 1);
    k.new_prices_date = 0;
    k.menu_names[0] = "Obiady";
    k.menu_names[1] = "Zupy";
    k.promo_block = "<0/0/11/18_\r\n\r\n>";
    k.group_count = 1;
    // The weight "300,5_g" is expected in the file as "300.5-g". An underscore separates the
    // fields of a group line, so one inside a text would shift those after it.
    k.groups[1] = {1, "Zupy", 0, 0, 0, 0, 1, "300,5_g"};
    auto& it = k.items[7];
    it.name = "Żurek";
    it.photo_link = "";
    it.price = 10;
    it.price_text = "10.00";
    it.linked_items[0] = 5;
    it.linked_items[1] = 9;
    // A positive discount leaves no trace in the output: Edit writes *rabat=0#, and in Fix mode
    // *ceny stays at the pending 12.34. Only a negative one moves that price, as the export cases
    // show.
    it.discount = 3;
    it.option_key = "selrabat";
    it.option_value = 0;
    it.option_extra = 4;
    it.vat = "A";
    it.receipt_name = "";
    it.category = 1;
    it.tag_name = "Zupa";
    it.new_price = 1234;
    it.new_option_extra = 0;
    it.new_option_value = 0;
    it.sale_mode = 0;
    it.group = 1;
    k.highest_item = 7;
    return k;
}

}  // namespace

TEST(Writer, ProductFileInEditMode)
{
    // Compares the whole file, so order, blank lines and padding all count. The new-prices date of
    // 0 becomes a single space between the bars, and item 7 is padded to ~007.
    Catalogue k = small_catalogue();
    std::string want =
        "/ł/|2026-12-01| |\r\n\r\n[Obiady_Zupy]\r\n\r\n\r\n<0/0/11/18_\r\n\r\n>\r\n"
        "@\r\n1_Zupy_0_0_0_0_1_300.5-g\r\n#\r\n\r\n"
        "\r\n~007=Żurek#\r\n*link= #\r\n*cena=10.00#\r\n*ceny=10_#( 5, 9)\r\n*rabat=0#\r\n*selrabat=0#(4)\r\n"
        "*vat=A#\r\n*druk= #\r\n* 1/ 0=Zupa#\r\n* 1234= 0/ 0#\r\n* 1=#\r\n* 0=#\r\n* 1=#\r\n"
        "_-----------------------\r\n\r\n";
    EXPECT_EQ(utf8(products_bytes(k, WriteMode::Edit)), want);
}

TEST(Writer, ExportLines)
{
    // The change is a plain function pointer, so the lambdas in the table can't capture anything;
    // each gets the item to alter. The line is only a fragment searched for in the output, and
    // what names the case when it fails.
    struct Case {
        const char* what;
        void (*change)(CatalogueItem&);
        const char* line;
    } cases[] = {
        {"pending price replaces the current one", [](CatalogueItem&) {}, "*cena=12.34#\r\n*ceny=12.34_#( 5, 9)"},
        {"negative discount is taken off", [](CatalogueItem& it) { it.discount = -1; }, "*ceny=13.34_#("},
        {"pending counters are zero", [](CatalogueItem&) {}, "* 0= 0/ 0#"},
        {"no pending price: current price", [](CatalogueItem& it) { it.new_price = 0; }, "*cena=10.00#\r\n*ceny=10_#("},
        {"max carries the pending option",
         [](CatalogueItem& it) {
             // The pending option value is in hundredths: 2550 is written as 25.5. The bracket
             // takes the pending extra, 7, in place of the item's own 4; in the tara case, where
             // the pending extra is 0, the 4 stays.
             it.sale_mode = 4;
             it.new_option_value = 2550;
             it.new_option_extra = 7;
         },
         "*max=25.5#(7)\r\n"},
        {"waga becomes tara", [](CatalogueItem& it) { it.sale_mode = 3; }, "*tara=0#(4)\r\n"},
        {"another key keeps its line",
         [](CatalogueItem& it) {
             it.option_key = "inna";
             it.option_value = 2;
         },
         "*inna=2#(4)\r\n*vat=A#"},
    };
    for (const auto& c : cases) {
        Catalogue k = small_catalogue();
        c.change(k.items[7]);
        std::string text = utf8(products_bytes(k, WriteMode::Fix));
        EXPECT_NE(text.find(c.line), std::string::npos) << c.what << "\n" << text;
    }
    // Export sets the option from the sale mode in memory.
    Catalogue k = small_catalogue();
    // Sale mode 2 must turn the option value 0 into 1, because selrabat with 0 stands for mode 1.
    // The result is read from k itself, as the call changes the catalogue it is given.
    k.items[7].sale_mode = 2;
    products_bytes(k, WriteMode::FixEx);
    EXPECT_EQ(k.items[7].option_key, "selrabat");
    EXPECT_EQ(k.items[7].option_value, 1);
}

TEST(Writer, SectionsAreAlwaysThereAndNamelessThingsAreLeftOut)
{
    Catalogue k = small_catalogue();
    // Group 2 lies inside the count but has no name, so the line of group 3 follows that of group
    // 1. The groups keep their own numbers and aren't renumbered, since items refer to them by
    // number.
    k.group_count = 3;
    k.groups[2].name = "";
    k.groups[3] = {3, "Desery", 0, 0, 0, 0, 1, ""};
    k.items[3].group = 3;  // no name: not written
    std::string text = utf8(products_bytes(k, WriteMode::Edit));
    EXPECT_NE(text.find("@\r\n1_Zupy_0_0_0_0_1_300.5-g\r\n3_Desery_0_0_0_0_1_\r\n#\r\n"), std::string::npos);
    EXPECT_EQ(text.find("~003"), std::string::npos);

    // No groups and no promotion: "@", "#" and "<>" keep the reader out of the items,
    // whose texts may hold "@" and "<".
    k = small_catalogue();
    k.group_count = 0;
    k.promo_block.clear();
    k.items[7].photo_link = "Potrawy/zupa@2<x>.jpg";
    k.items[7].name = "Zupa <dnia> @ 12";
    std::string bytes = products_bytes(k, WriteMode::Edit);
    EXPECT_NE(utf8(bytes).find("<>\r\n@\r\n#\r\n\r\n"), std::string::npos);
    Catalogue back;
    read_bytes(back, bytes);
    // The cleared promotion comes back as "<>" and not as an empty string: the reader keeps the
    // marks the writer put there.
    EXPECT_EQ(back.group_count, 0);
    EXPECT_EQ(back.promo_block, "<>");
    EXPECT_EQ(back.items[7].photo_link, "Potrawy/zupa@2<x>.jpg");
    EXPECT_EQ(back.items[7].name, "Zupa <dnia> @ 12");
}

TEST(Writer, EmptyFieldsSurviveAReadEvenByTheOldRule)
{
    Catalogue k = small_catalogue();
    k.items[7].vat = "";
    // The reverse of the small catalogue's dates: nothing sent yet, but a new-prices date set. If
    // the blank first date took up no room, the second could be read in its place.
    k.last_sent = 0;
    k.new_prices_date = core::make_day(2099, 3, 1);
    std::string bytes = products_bytes(k, WriteMode::Edit);
    // No "=" field is written empty where another "=" scan follows.
    std::string text = utf8(bytes);
    for (const char* blank : {"/ł/| |2099-03-01|", "*link= #", "*vat= #", "*druk= #"})
        EXPECT_NE(text.find(blank), std::string::npos) << blank;
    Catalogue back;
    read_bytes(back, bytes);
    EXPECT_EQ(back.new_prices_date, core::make_day(2099, 3, 1));
    // The price and the empty receipt name show that no scan slipped past a blank field into the
    // next one, and that the single space written for an empty text is dropped again on reading.
    EXPECT_DOUBLE_EQ(back.items[7].price, 10);
    EXPECT_EQ(back.items[7].receipt_name, "");
}

TEST(Writer, TextEndingInStarKeepsTheNextField)
{
    // Each text is followed by a field the reader finds by its "*".
    struct Case {
        // A pointer to a member lets one loop body put the same text into four different fields
        // and read it back from the same one.
        std::string CatalogueItem::*text;
    };
    for (auto c : {Case{&CatalogueItem::receipt_name}, Case{&CatalogueItem::tag_name}, Case{&CatalogueItem::weight},
                   Case{&CatalogueItem::promo_text}}) {
        Catalogue k = small_catalogue();
        auto& it = k.items[7];
        it.*c.text = "Kawa*";
        // Without this the last comparison would fail: the 4 would be in the first file's bracket
        // but missing from the second, written from what was read.
        it.option_extra = 0;  // not read back, as for every item
        it.category = 2;
        it.sale_mode = 3;
        it.promo_source = 1;
        Catalogue back;
        std::string bytes = products_bytes(k, WriteMode::Edit);
        read_bytes(back, bytes);
        const auto& b = back.items[7];
        EXPECT_EQ(b.*c.text, "Kawa*") << bytes;
        EXPECT_EQ(b.category, 2);
        EXPECT_EQ(b.new_price, 1234);
        EXPECT_EQ(b.sale_mode, 3);
        EXPECT_EQ(b.promo_source, 1);
        EXPECT_EQ(b.group, 1);
        // Writing the read catalogue again and comparing bytes also covers the written fields that
        // have no check of their own above.
        EXPECT_EQ(products_bytes(back, WriteMode::Edit), bytes);
    }
}

TEST(Writer, MenuFile)
{
    Catalogue k;
    auto& s = k.slots[112];
    // The value in memory is 0, but the line starts with *112=1 because the slot has items. The
    // name loses its outer spaces, and the removed entry between 12 and 15 is left out of the
    // list.
    s.value = 0;  // holds items: written with value 1
    s.name = " Zestaw ";
    s.price = 2500;
    s.register_price = 2400;
    s.new_price = 2200;
    s.pricing_kind = 1;
    s.pricing_flags[0] = 0;
    s.pricing_flags[1] = 3;
    s.items[0] = 12;
    s.items[1] = kRemovedEntry;
    s.items[2] = 15;
    k.slots[600].name = "poza siatką";
    std::string edit = utf8(menu_bytes(k, WriteMode::Edit));
    EXPECT_NE(edit.find("\r\n*112=1{Zestaw{2500{2400{2200{1_0_3{0{{#12'#15'#'\r\n"), std::string::npos);
    EXPECT_NE(edit.find("\r\n*000=0{{0{0{0{0_0{0{{#'\r\n"), std::string::npos);
    // Six bytes, not five characters: ł takes two bytes in UTF-8, plus two slashes, CR and LF.
    EXPECT_EQ(edit.substr(0, 6), "/ł/\r\n");
    EXPECT_NE(edit.find("------------------------- menu  5 --------------------------------\r\n"), std::string::npos);
    EXPECT_EQ(edit.find("poza"), std::string::npos);
    EXPECT_EQ(edit.substr(edit.size() - 7), "*_=\r\n\r\n");
    std::string fix = utf8(menu_bytes(k, WriteMode::Fix));
    // Fix moves the pending 2200 into the place of the register price 2400 and leaves 0 as
    // pending, while the first price, 2500, stays.
    EXPECT_NE(fix.find("*112=1{Zestaw{2500{2200{0{1_0_3{0{{#12'#15'#'"), std::string::npos);

    Catalogue back;
    std::string products = products_bytes(k, WriteMode::Edit);
    std::string menu = menu_bytes(k, WriteMode::Edit);
    read_bytes(back, products, &menu);
    EXPECT_EQ(back.slots[112].items[0], 12);
    // The list closes up on the way through the file: 15 was third in memory and returns as
    // second, followed by 0 for an unused place.
    EXPECT_EQ(back.slots[112].items[1], 15);
    EXPECT_EQ(back.slots[112].items[2], 0);
}

TEST(Writer, SaleModeAndOption)
{
    // For selrabat, 0 gives mode 1 and the other values tried, 0.5 and 1, give mode 2. For tara it
    // is the value 1 that gives no mode, while 0 and 250 both give 3. An empty or different key
    // gives 0.
    struct {
        const char* key;
        double value;
        int mode;
    } cases[] = {
        {"selrabat", 0, 1}, {"selrabat", 1, 2}, {"selrabat", 0.5, 2}, {"tara", 0, 3}, {"tara", 250, 3},
        {"tara", 1, 0},     {"max", 12, 4},     {"", 0, 0},           {"inna", 0, 0},
    };
    for (const auto& c : cases) {
        CatalogueItem it;
        it.option_key = c.key;
        it.option_value = c.value;
        EXPECT_EQ(opcja_na_rodzaj(it), c.mode) << c.key << " " << c.value;
    }
    // Runs one step past both ends of the valid modes 1 to 4: 0 and 5 must leave a foreign key
    // alone. For mode 1 the old value 7 has to be replaced, or selrabat would read back as mode 2.
    // Mode 4 keeps the 7, since max carries a value of its own.
    for (int mode = 0; mode <= 5; ++mode) {
        CatalogueItem it;
        it.option_key = "inna";
        it.option_value = 7;
        rodzaj_na_opcje(it, mode);
        if (mode >= 1 && mode <= 4) {
            EXPECT_EQ(opcja_na_rodzaj(it), mode);
        } else {
            EXPECT_EQ(it.option_key, "inna");
        }
        if (mode == 4) {
            EXPECT_EQ(it.option_value, 7);
        }
    }
}

TEST(Writer, ZapiszKatalogFilesRefusalsAndFailures)
{
    std::string dir = std::string(BINARY_DIR) + "/writer_files";
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "/Smakosz/Kasa1'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The names in files[] are relative, so the process has to stand in the fresh folder.
    // Smakosz/Kasa1 is made beforehand because the export writes into it.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    reset_catalogue();
    kat = small_catalogue();
    kat_ctx.biezaca_kasa = 1;
    kat_ctx.firma = "Smakosz";
    kat_ctx.kasa = "Kasa1";
    kat_ctx.plik_produkty = "produkty Smakosz_Kasa1.baz";
    kat_ctx.plik_menu = "menu Smakosz_Kasa1.baz";
    const std::string files[] = {"produkty Smakosz_Kasa1.baz",
                                 "menu Smakosz_Kasa1.baz",
                                 "produkty Smakosz_Kasa1.fix",
                                 "menu Smakosz_Kasa1.fix",
                                 "Smakosz/Kasa1/produkty Smakosz_Kasa1.baz",
                                 "Smakosz/Kasa1/menu Smakosz_Kasa1.baz"};
    EXPECT_TRUE(zapisz_katalog(WriteMode::Edit));
    EXPECT_TRUE(zapisz_katalog(WriteMode::Fix));
    EXPECT_TRUE(zapisz_katalog(WriteMode::FixEx));
    for (const auto& f : files) EXPECT_TRUE(core::file_exists(f)) << f;
    EXPECT_NE(core::read_file(files[2]).value_or("").find("*cena=12.34#"), std::string::npos);
    // Checked after both exports have run, so it also shows that they left the editor's own file
    // with its current price of 10.00.
    EXPECT_NE(core::read_file(files[0]).value_or("").find("*cena=10.00#"), std::string::npos);

    // Refusals touch nothing.
    for (auto f : files) core::remove_file(f);
    struct {
        const char* what;
        void (*set)();
    } refusals[] = {
        {"no register", [] { kat_ctx.biezaca_kasa = 0; }},
        {"printing mode", [] { kat_ctx.tryb_widoku = ViewMode::Printing; }},
        {"short file name", [] { kat_ctx.plik_produkty = "produkty _.baz"; }},
        {"writes held", nullptr},
    };
    for (const auto& r : refusals) {
        CatalogueContext saved = kat_ctx;
        // The hold lasts as long as this object, which is destroyed at the end of each round. The
        // entry with a null set is the one that creates it; the others change kat_ctx, which is
        // restored from the saved copy.
        std::optional<WstrzymanieZapisu> hold;
        if (r.set)
            r.set();
        else
            hold.emplace();
        for (WriteMode m : {WriteMode::Edit, WriteMode::Fix}) {
            const core::Result w = zapisz_katalog(m);
            EXPECT_FALSE(w.ok) << r.what;
            EXPECT_FALSE(nie_zapisano(w)) << r.what;  // refused, not failed
        }
        kat_ctx = saved;
    }
    for (const auto& f : files) EXPECT_FALSE(core::file_exists(f)) << f;
    EXPECT_TRUE(zapisz_katalog(WriteMode::Edit));  // the hold gone, writes go again
    core::remove_file(files[0]);
    core::remove_file(files[1]);

    // The writer creates no folders: a missing one is a failure the caller sees, with the file.
    kat_ctx.firma = "Brak";
    const core::Result missing = zapisz_katalog(WriteMode::FixEx);
    EXPECT_TRUE(nie_zapisano(missing));
    EXPECT_NE(missing.reason.find("Brak/Kasa1/produkty Brak_Kasa1.baz"), std::string::npos) << missing.reason;
    EXPECT_FALSE(core::file_exists("Brak"));

    // The current folder belongs to the whole process, and kat and kat_ctx are global, so both are
    // put back for the tests that run after this one.
    ASSERT_EQ(chdir(BINARY_DIR), 0);
    reset_catalogue();
}

TEST(RoundTrip, FullCapacityCatalogue)
{
    // Group mode affects how the files are read, yet with either setting the result must write the
    // same bytes and hold the same fields.
    for (bool tryb_grup : {false, true}) {
        Catalogue k;
        fill_full_catalogue(k);
        std::string products = products_bytes(k, WriteMode::Edit);
        std::string menu = menu_bytes(k, WriteMode::Edit);
        Catalogue back;
        read_bytes(back, products, &menu, tryb_grup);
        EXPECT_EQ(products_bytes(back, WriteMode::Edit), products);
        EXPECT_EQ(menu_bytes(back, WriteMode::Edit), menu);

        EXPECT_EQ(back.highest_item, kMaxItem);
        EXPECT_EQ(back.group_count, kMaxGroup);
        EXPECT_EQ(back.menu_names, k.menu_names);
        EXPECT_EQ(back.last_sent, k.last_sent);
        EXPECT_EQ(back.new_prices_date, k.new_prices_date);
        EXPECT_EQ(back.promo_block, k.promo_block);
        int with_items = 0;
        for (int i = 1; i <= kMaxItem; ++i) {
            CatalogueItem a = k.items[i], b = back.items[i];
            // These two don't survive the trip: Edit writes the discount as 0, and the reader
            // doesn't bring back the option's extra. They are zeroed in the expected copy only, so
            // the reader must really return 0 for both.
            a.discount = 0;
            a.option_extra = 0;
            ASSERT_EQ(std::tie(a.name, a.photo_link, a.price_text, a.price, a.linked_items, a.discount, a.option_key,
                               a.option_value, a.option_extra, a.vat, a.receipt_name, a.category, a.category_aux),
                      std::tie(b.name, b.photo_link, b.price_text, b.price, b.linked_items, b.discount, b.option_key,
                               b.option_value, b.option_extra, b.vat, b.receipt_name, b.category, b.category_aux))
                << i;
            ASSERT_EQ(std::tie(a.tag_name, a.new_price, a.new_option_extra, a.new_option_value, a.sale_mode, a.weight,
                               a.promo_source, a.promo_text, a.group, a.menu_slot),
                      std::tie(b.tag_name, b.new_price, b.new_option_extra, b.new_option_value, b.sale_mode, b.weight,
                               b.promo_source, b.promo_text, b.group, b.menu_slot))
                << i;
        }
        // Items and groups are numbered from 1, so index 0 is skipped; the menu slots below start
        // at 0.
        for (int g = 1; g <= kMaxGroup; ++g) {
            const auto &a = k.groups[g], &b = back.groups[g];
            ASSERT_EQ(std::tie(a.group_number, a.name, a.new_price, a.promo_source, a.new_option_extra,
                               a.new_option_value, a.sale_mode, a.weight),
                      std::tie(b.group_number, b.name, b.new_price, b.promo_source, b.new_option_extra,
                               b.new_option_value, b.sale_mode, b.weight))
                << g;
        }
        for (int c = 0; c < kSlots; ++c) {
            const auto &a = k.slots[c], &b = back.slots[c];
            ASSERT_EQ(std::tie(a.value, a.name, a.price, a.register_price, a.new_price, a.pricing_kind, a.pricing_flags,
                               a.slot_aux, a.photo_link, a.tag_name, a.items),
                      std::tie(b.value, b.name, b.price, b.register_price, b.new_price, b.pricing_kind, b.pricing_flags,
                               b.slot_aux, b.photo_link, b.tag_name, b.items))
                << c;
            if (a.items[0] != 0) ++with_items;
        }
        // Guards the slot comparison against passing on empty data: two catalogues without any
        // menu items would also be equal.
        EXPECT_EQ(with_items, 120);
    }
}
