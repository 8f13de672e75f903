// Tag texts, commands and layouts as lists of pieces.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>

#include "app/program_state.h"
#include "catalogue/catalogue.h"
#include "base/debug_log.h"
#include "tags/composition.h"
#include "tags/documents.h"

using namespace tags;

namespace {

// One piece as "[text]size" with b (bold), u (underline) and "/" for a line end.
std::string describe(const Pieces& pieces)
{
    std::string out;
    for (const Piece& p : pieces) {
        // The size follows the bracket, then the flags, and each piece ends in a blank, the last
        // one too. A bold "A" of size 30 that ends its line reads "[A]30b/ ", so the expected
        // strings below need their trailing blank.
        out += "[" + p.text + "]" + std::to_string(p.size);
        if (p.bold) out += "b";
        if (p.underline) out += "u";
        out += p.line_end ? "/ " : " ";
    }
    return out;
}

// Plays the commands in order over a copy of the given pieces, so the caller's list stays as it
// was. The optional starting pieces stand for what an earlier tag left behind; by default the tag
// starts from nothing.
Pieces run(const Commands& commands, Pieces pieces = {})
{
    for (const Command& c : commands) apply_command(pieces, c);
    return pieces;
}

// Builds a component list from (label, weight) pairs. Components count from 1, so the first pair
// goes to index 1 and index 0 stays empty. Nothing here checks the bound: the pairs must fit in
// TagComponents.
TagComponents components(std::vector<std::pair<std::string, std::string>> entries)
{
    // The braces empty every entry, so the one after the last pair has an empty label, which is
    // what ends the list.
    TagComponents out{};
    for (size_t k = 0; k < entries.size(); ++k) out[k + 1] = {entries[k].first, entries[k].second, 0};
    return out;
}

}  // namespace

TEST(TagText, LayoutNumberAndLines)
{
    struct Case {
        const char* text;
        int layout;
        const char* l1;
        const char* l2;
        const char* l3;
        const char* rest;
    };
    const Case cases[] = {
        {"13-Pierogi-ruskie-z cebulą", 13, "Pierogi", "ruskie", "z cebulą", ""},
        {"12-A-B-C-D-E", 12, "A", "B", "C", "D E"},  // the parts after the fourth are kept apart
        {"12-A-B-C--E", 12, "A", "B", "C", "E"},
        {"-Sok", 0, "Sok", "", "", ""},
        {"10-", 10, "", "", "", ""},
        {"Kawa czarna duża mała", 0, "Kawa", "czarna duża", "", "mała"},
        {"Kawa  duża", 0, "Kawa", " duża", "", ""},  // two blanks: an empty word
        {"Kawa czarna", 0, "Kawa", "czarna", "", ""},
        {"12 Sok", 12, "12", "Sok", "", ""},
        {"", 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        TagText t = read_tag_text(c.text);
        EXPECT_EQ(t.layout, c.layout) << c.text;
        EXPECT_EQ(t.line1, c.l1) << c.text;
        EXPECT_EQ(t.line2, c.l2) << c.text;
        EXPECT_EQ(t.line3, c.l3) << c.text;
        EXPECT_EQ(t.rest, c.rest) << c.text;
    }
}

TEST(TagText, WordsAfterTheLayoutsLinesGoOnItsLastLine)
{
    struct Case {
        const char* text;
        int lines;
        bool folded;
        const char* l1;
        const char* l2;
        const char* l3;
    };
    const Case cases[] = {
        {"Barszcz czerwony z uszkami", 2, true, "Barszcz", "czerwony z uszkami", ""},
        {"Barszcz czerwony z", 2, false, "Barszcz", "czerwony z", ""},
        {"13-A-B-C-D-E", 3, true, "A", "B", "C D E"},
        {"12-A-B-C-D", 2, true, "A", "B C D", ""},
        {"10-Woda-mineralna-0,5 l", 1, true, "Woda mineralna 0,5 l", "", ""},
        {"11-A---D", 2, true, "A", "D", ""},  // empty parts add no blanks
        {"13 Pierogi ruskie z cebulą", 3, true, "13", "Pierogi ruskie", "z cebulą"},
        {"10-Woda", 1, false, "Woda", "", ""},
    };
    for (const Case& c : cases) {
        TagText t = read_tag_text(c.text);
        // fold_lines changes t in place, so it has to run before the lines are compared. The rest
        // must be empty afterwards whether or not anything was folded.
        EXPECT_EQ(fold_lines(t, c.lines), c.folded) << c.text;
        EXPECT_EQ(t.line1, c.l1) << c.text;
        EXPECT_EQ(t.line2, c.l2) << c.text;
        EXPECT_EQ(t.line3, c.l3) << c.text;
        EXPECT_EQ(t.rest, "") << c.text;
    }
}

TEST(TagText, PriceText)
{
    // Amounts are whole grosze: 1250 is 12 zł and 50 gr. The grosze always take two digits (5
    // gives "0.05"), the separator is a dot, and thousands are not grouped.
    EXPECT_EQ(price_text(1250), "12.50 zł.");
    EXPECT_EQ(price_text(230), "2.30 zł.");
    EXPECT_EQ(price_text(5), "0.05 zł.");
    EXPECT_EQ(price_text(0), "0.00 zł.");
    EXPECT_EQ(price_text(123456), "1234.56 zł.");
}

TEST(TagCommands, PiecesOfEachCommand)
{
    struct Case {
        const char* cmd;
        const char* f;
        const char* s;
        const char* pieces;
    };
    // For "odstep" both arguments are sizes of blank lines, and an empty first one cancels the
    // command; "wiersz" takes its size from the second argument. "pozycje" with an empty weight
    // leaves its line open, without "/", so whatever comes next continues on it. Commands that
    // draw nothing, and unknown ones, give no pieces.
    const Case cases[] = {
        {"odstep", "20", "0", "[ ]20/ [ ]0/ "},
        {"odstep", "20", "", "[ ]20/ "},
        {"odstep", "", "0", ""},
        {"zestaw", "Zestaw", "", "[Zestaw]90bu/ "},
        {"zestaw", "Zestaw", "dnia", "[Zestaw]90bu/ [dnia]75bu/ "},
        {"zestaw", "", "dnia", ""},
        {"tytul", "A", "B", "[A]90b/ [B]30b/ "},
        {"tytul", "", "", "[]90b/ "},
        {"tytul0", "A", "B", "[A]70b/ [B]70b/ "},
        {"tytul1", "A", "B", "[A]80b/ [B]30b/ "},
        {"tytul2", "A", "", "[A]90b/ "},
        {"tytul2", "A", "B", "[A]90b/ [B]60b/ "},
        {"pozycje", "A", "150", "[A]30b [  ]30b [150]15b/ "},
        {"pozycje", "A", "", "[A]30b [  ]30b "},
        {"pozycje1", "A", "", "[A]30b/ [  ]30b "},
        {"pozycje1", "A", "5", "[A]30b/ [  ]30b [5]15b/ "},
        {"pozycje2", "A", "300", "[A]35b/ [    ]35b [300]30b/ "},
        {"wiersz", "A", "41", "[A]41b/ "},
        {"waga2", "300", "", "[    ]35b [300]30b/ "},
        {"waga2", "", "", "[    ]35b "},
        {"cena", "1.00 zł.", "", "[1.00 zł.]90b/ "},
        {"cena", "1.00 zł.", "x", "[1.00 zł.]90b/ [x]20b/ "},
        {"pojemnosc", "0,5 l", "", "[0,5 l]20b/ "},
        {"pojemnosc", "A", "B", "[A]20b/ [ B]20b/ "},
        {"plik", "x.rtf", "", ""},
        {"wydruk", "", "", ""},
        {"nieznane", "A", "B", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(command_pieces(c.cmd, c.f, c.s)), c.pieces) << c.cmd << " " << c.f << " " << c.s;
}

TEST(ProductTag, Layout13WithAllLines)
{
    Commands cmds = product_commands("13-Pierogi-ruskie-z cebulą", "300", 1250, "out.rtf");
    EXPECT_EQ(describe(run(cmds)),
              "[ ]20/ [ ]0/ [Pierogi]70b/ [ruskie]70b/ [ ]10/ [ ]0/ [z cebulą]35b/ [    ]35b [300]30b/ "
              "[ ]70/ [ ]0/ [12.50 zł.]90b/ ");
    ASSERT_FALSE(cmds.empty());
    // "start" has to come first because it clears the pieces of an earlier tag. "plik" comes last
    // and carries the output file's name; neither adds a piece of its own.
    EXPECT_EQ(cmds.front(), (Command{"start", "", ""}));
    EXPECT_EQ(cmds.back(), (Command{"plik", "out.rtf", ""}));
}

TEST(ProductTag, OtherLayouts)
{
    struct Case {
        const char* tag;
        const char* weight;
        const char* pieces;
    };
    // Each case is priced at 230 grosze, hence the common "2.30 zł.". Layouts 11 and 12 print the
    // weight on its own line and then an open run of blanks, while layout 10 prints the weight
    // alone at size 20.
    const Case cases[] = {
        {"12-Sok-jabłkowy", "250",
         "[ ]40/ [ ]0/ [Sok]80b/ [jabłkowy]30b/ [ ]10/ [ ]0/ [250]35b/ [    ]35b [ ]70/ [ ]0/ [2.30 zł.]90b/ "},
        {"11-Kawa-duża", "200", "[ ]15/ [ ]0/ [Kawa]90b/ [duża]60b/ [200]35b/ [    ]35b [ ]90/ [ ]0/ [2.30 zł.]90b/ "},
        {"10-Woda", "500", "[ ]60/ [ ]0/ [Woda]90b/ [500]20b/ [ ]90/ [ ]0/ [2.30 zł.]90b/ "},
        // no number counts as layout 11; the fourth word joins the last line, which it fits
        {"Kawa czarna duża mała", "",
         "[ ]15/ [ ]0/ [Kawa]90b/ [czarna duża mała]60b/ []35b/ [    ]35b [ ]90/ [ ]0/ [2.30 zł.]90b/ "},
        // a weight that reads as 0 is empty
        {"0-Kawa", "ok. 250", "[ ]15/ [ ]0/ [Kawa]90b/ []35b/ [    ]35b [ ]90/ [ ]0/ [2.30 zł.]90b/ "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(run(product_commands(c.tag, c.weight, 230, "f"))), c.pieces) << c.tag;
}

// A name too long for its last line: every word on that line, smaller until it fits; the rest
// of the tag as a short name has it.
TEST(ProductTag, LongNameKeepsEveryWordOnASmallerLastLine)
{
    const std::string words = "czerwony z uszkami i śmietaną po staropolsku";
    struct Case {
        std::string tag;
        int size;
        std::string last;
        std::string short_tag;
    };
    // The size is what the last line has when the name is short: 90 for layout 10's only line, 60
    // and 30 for the second line of layouts 11 and 12, 35 for layout 13's third. The short tag
    // fills the same number of lines, so both tags have their pieces at the same positions.
    const Case cases[] = {
        {"Barszcz " + words, 60, words, "Barszcz czerwony"},
        {"11-Barszcz-czerwony-z uszkami i śmietaną po staropolsku", 60, words, "11-Barszcz-czerwony"},
        {"12-Barszcz-czerwony-z uszkami i śmietaną-po-staropolsku", 30, words, "12-Barszcz-czerwony"},
        {"13-Barszcz-czerwony-z-uszkami i śmietaną po staropolsku", 35, "z uszkami i śmietaną po staropolsku",
         "13-Barszcz-czerwony-z"},
        {"10-Barszcz-" + words, 90, "Barszcz " + words, "10-Barszcz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Pieces pieces = run(product_commands(c.tag, "300", 990, "f"));
        auto at = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.text == c.last; });
        ASSERT_NE(at, pieces.end()) << describe(pieces);
        EXPECT_TRUE(at->bold && at->line_end);
        // Strictly smaller than the usual size, so the name really was shrunk, but not below the
        // smallest size allowed.
        EXPECT_LT(at->size, c.size);
        EXPECT_GE(at->size, kSmallestFoldSize);
        // Asking again from the chosen size must give that size back: the line already fits there
        // and needs no further step down.
        EXPECT_EQ(fitting_size(c.last, at->size, true), at->size);
        // the same pieces as a short name's tag, but for that line's text and size
        Pieces short_pieces = run(product_commands(c.short_tag, "300", 990, "f"));
        // Equal counts are required before the pieces are compared index by index; otherwise the
        // loop could read past the shorter list.
        ASSERT_EQ(pieces.size(), short_pieces.size()) << describe(pieces);
        for (size_t k = 0; k < pieces.size(); ++k)
            if (pieces[k].text != c.last) EXPECT_EQ(pieces[k], short_pieces[k]) << k;
    }
    // a set tag's second title line the same way
    Pieces set =
        run(set_commands("1-Obiad-czerwony-z uszkami i śmietaną po staropolsku", 1500, components({{"A", ""}}), "f"));
    auto at = std::find_if(set.begin(), set.end(), [&](const Piece& p) { return p.text == words; });
    ASSERT_NE(at, set.end()) << describe(set);
    // 70 is the usual size of a titled set's second line.
    EXPECT_LT(at->size, 70);
}

TEST(ProductTag, NumberWithoutLayoutGetsTheDefaultLayout)
{
    // The product layouts are 10 to 13, so 7 lies below them, 14 just above and 99 far beyond. The
    // whole command lists are compared, not just the pieces they give.
    for (const char* tag : {"7-Ciasto-domowe", "99-Ciasto-domowe", "14-Ciasto-domowe"})
        EXPECT_EQ(product_commands(tag, "300", 500, "f"), product_commands("11-Ciasto-domowe", "300", 500, "f")) << tag;
    // nothing of an earlier tag is left: the commands begin with "start"
    Pieces before = run(product_commands("10-Woda", "500", 230, "f"));
    EXPECT_EQ(run(product_commands("7-Ciasto-domowe", "", 500, "f"), before),
              run(product_commands("11-Ciasto-domowe", "", 500, "f")));
}

TEST(SetTag, DefaultLayoutWithComponents)
{
    // "Schabowy" with weight 150 stays on one line with its weight. "Surówka" with weight 5 comes
    // out as if it had none: the label ends its line and the 5 is not printed.
    TagComponents comps = components({{"Schabowy", "150"}, {"Surówka", "5"}});
    EXPECT_EQ(describe(run(set_commands("", 1990, comps, "f"))),
              "[ ]15/ [ ]0/ [Zestaw]90bu/ [ ]40/ [ ]0/ "
              "[Schabowy]30b [  ]30b [150]15b/ "
              "[Surówka]30b/ [  ]30b "
              "[ ]40/ [ ]0/ [19.90 zł.]90b/ [W zestawie taniej :)]20b/ ");
}

TEST(SetTag, TitledLayoutAndComponentLabels)
{
    // A component's label loses everything up to its first hyphen and the other parts are joined
    // by blanks: "1-Frytki-małe" prints "Frytki małe" and "a-b-c-d-e" prints "b c d e". "Frytki-"
    // prints an empty label yet does not end the list, since the end is judged by the label as
    // stored. In the title, "x" is folded into the second line.
    TagComponents comps = components({{"1-Frytki-małe", "100"}, {"Frytki-", "80"}, {"a-b-c-d-e", ""}});
    EXPECT_EQ(describe(run(set_commands("1-Obiad-dnia-x", 1500, comps, "f"))),
              "[ ]15/ [ ]0/ [Obiad]70b/ [dnia x]70b/ [ ]30/ [ ]0/ "
              "[Frytki małe]30b [  ]30b [100]15b/ "
              "[]30b [  ]30b [80]15b/ "
              "[b c d e]30b/ [  ]30b "
              "[ ]60/ [ ]0/ [15.00 zł.]90b/ [W zestawie taniej :)]20b/ ");
}

TEST(SetTag, ComponentListEndsAtFirstEmptyLabelAndEmptyListGivesNoLines)
{
    TagComponents comps = components({{"A", "10"}, {"", "10"}, {"C", "10"}});
    Pieces with_gap = run(set_commands("", 100, comps, "f"));
    EXPECT_EQ(describe(with_gap).find("[C]"), std::string::npos);
    // Without components the spacing before and after the list is still there, so two gaps of 40
    // follow each other.
    EXPECT_EQ(describe(run(set_commands("", 100, TagComponents{}, "f"))),
              "[ ]15/ [ ]0/ [Zestaw]90bu/ [ ]40/ [ ]0/ [ ]40/ [ ]0/ [1.00 zł.]90b/ [W zestawie taniej :)]20b/ ");
}

TEST(SetTag, NumberWithoutLayoutGetsTheDefaultLayout)
{
    TagComponents comps = components({{"A", "10"}});
    Pieces before = run(product_commands("10-Woda", "500", 230, "f"));
    // Only 1 selects the titled set layout. 12 is a layout for products but not for sets, so
    // "12-Obiad-dnia" loses its title and prints the default "Zestaw".
    for (const char* tag : {"2-Obiad", "7", "12-Obiad-dnia"}) {
        Pieces after = run(set_commands(tag, 900, comps, "f"), before);
        EXPECT_EQ(after, run(set_commands("", 900, comps, "f"))) << tag;
        // the closing line once, the earlier tag gone
        EXPECT_EQ(describe(after).find("Woda"), std::string::npos) << tag;
        EXPECT_EQ(describe(after).find("taniej"), describe(after).rfind("taniej")) << tag;
    }
}

TEST(TagSizes, DocumentSize)
{
    // Sizes are held between 1 and kMaxTagSize; those in between pass unchanged.
    EXPECT_EQ(document_size(0), 1);  // blank lines of size 0
    EXPECT_EQ(document_size(-5), 1);
    EXPECT_EQ(document_size(90), 90);
    EXPECT_EQ(document_size(100000), kMaxTagSize);
}

// The tests fill the global catalogue kat, so the program state is reset both before and after
// each one; items and slots of one test must not reach the next.
class TagCatalogue : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
    // Fills entry n of the global catalogue in place. The price is in złoty, but new_price is in
    // whole grosze, with 0 meaning that no new price is pending.
    void item(int n, const std::string& name, const std::string& tag, const std::string& weight, double price,
              int new_price = 0)
    {
        CatalogueItem& it = kat.items[n];
        it.name = name;
        it.tag_name = tag;
        it.weight = weight;
        it.price = price;
        it.new_price = new_price;
    }
};

TEST_F(TagCatalogue, ItemAmountRoundsTheCurrentPrice)
{
    // As a double, 2.30 * 100 falls just below 230, so cutting off the fraction would give 229.
    // The amount has to be rounded.
    item(1, "Kawa", "", "", 2.30);
    EXPECT_EQ(item_amount(kat.items[1]), 230);
    item(2, "Kawa", "", "", 2.30, 450);
    EXPECT_EQ(item_amount(kat.items[2]), 450);
    // Half a grosz goes up: 0.285 zł is 28.5 gr and becomes 29.
    item(3, "Kawa", "", "", 0.285);
    EXPECT_EQ(item_amount(kat.items[3]), 29);
}

TEST_F(TagCatalogue, ComponentsOfASlot)
{
    // The blanks around names, tag names and weights are there to be trimmed. An item without a
    // tag name is labelled with its plain name, while item 2 has one and uses it.
    item(1, "  Schabowy ", "", " 150 ", 5.00);
    item(2, "Surówka", " 1-Surówka-z kapusty ", "5", 4.00, 450);
    item(3, "Kompot", "", "", 3.00);
    MenuSlot& slot = kat.slots[101];
    slot.items[0] = 1;
    slot.items[1] = kRemovedEntry;  // removed: skipped
    slot.items[2] = 2;
    slot.items[3] = 1500;  // impossible: skipped
    slot.items[4] = 0;     // ends the list
    slot.items[5] = 3;
    // Skipped entries leave no gap: slot entries 0 and 2 become components 1 and 2. "Kompot"
    // stands after the 0 that ends the list, so it is neither listed nor added to the amount.
    TagComponents c = set_components(kat, slot);
    EXPECT_EQ(c[1].label, "Schabowy");
    EXPECT_EQ(c[1].weight, "150");
    EXPECT_EQ(c[2].label, "1-Surówka-z kapusty");
    EXPECT_EQ(c[2].weight, "5");
    EXPECT_EQ(c[3].label, "");
    // pricing kind 0: 5.00 zł current plus 4.50 zł pending
    EXPECT_EQ(set_amount(kat, 101), 950);
    // With pricing kind 1 the slot's own new_price is the amount, whatever the components add up
    // to.
    slot.pricing_kind = 1;
    slot.new_price = 899;
    EXPECT_EQ(set_amount(kat, 101), 899);
}

TEST_F(TagCatalogue, ComponentsStopAtEightAndAtAMissingItem)
{
    for (int n = 1; n <= 10; ++n) item(n, "P" + std::to_string(n), "", "", 1.0);
    MenuSlot& slot = kat.slots[102];
    for (int k = 0; k < 10; ++k) slot.items[k] = k + 1;
    TagComponents c = set_components(kat, slot);
    EXPECT_EQ(c[8].label, "P8");
    // Only the eight listed components count: 8 × 100 gr, not the 1000 gr of all ten entries.
    EXPECT_EQ(set_amount(kat, 102), 800);

    // Unlike the impossible number 1500 above, which is skipped, an empty item in the catalogue's
    // range stops the list. Only P1 and P2 remain, 200 gr together.
    slot.items[2] = 50;  // an item that does not exist ends the list
    c = set_components(kat, slot);
    EXPECT_EQ(c[2].label, "P2");
    EXPECT_EQ(c[3].label, "");
    EXPECT_EQ(set_amount(kat, 102), 200);
}

TEST(TagText, PriceTextIgnoresTheLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the pointer
    // refers to.
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "pl_PL.UTF-8");
    // Both the C library's locale and Qt's default are switched, as either could bring in the
    // Polish decimal comma. If pl_PL.UTF-8 is not installed, setlocale changes nothing and Qt's
    // default alone is tested.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(price_text(1250), "12.50 zł.");
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(TagFile, InTheDesktopFolderOrElseTheHomeFolder)
{
    QTemporaryDir home;
    QByteArray old_home = qgetenv("HOME"), old_config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    // Qt looks up the desktop folder in user-dirs.dirs under the configuration folder, so moving
    // HOME alone could still lead to the real user's desktop.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    debug_log_reset_for_tests("");
    EXPECT_EQ(tag_file_path(), home.path().toStdString() + "/cenowka.rtf");
    // The folder is made between the two calls, so the path has to be worked out anew on each call
    // and not remembered from the first.
    QDir(home.path()).mkdir("Desktop");
    EXPECT_EQ(tag_file_path(), home.path().toStdString() + "/Desktop/cenowka.rtf");
    qputenv("HOME", old_home);
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed again instead of being set to nothing.
    if (old_config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old_config);
}

// A tag of "Drukuj zmienione" is the single tag: the same pieces the print document receives.
TEST_F(TagCatalogue, BatchPiecesAreThoseOfTheSingleTag)
{
    QTemporaryDir desk;
    debug_log_reset_for_tests(desk.path().toStdString());
    item(1, "Pierogi", "13-Pierogi-ruskie-z cebulą", "300", 12.5);
    item(2, "Kompot", "", "", 3.00, 350);
    MenuSlot& slot = kat.slots[101];
    slot.name = "Obiad";
    slot.items[0] = 1;
    slot.items[1] = 2;
    // Composing fills the shared print document, so each comparison must follow its own compose
    // call, before the next tag takes the document over.
    compose_item_tag(kat, 1);
    EXPECT_EQ(item_tag_pieces(kat, 1), state().print->pieces());
    compose_set_tag(kat, 101);
    EXPECT_EQ(set_tag_pieces(kat, 101), state().print->pieces());
    // Keeps the item comparison from passing merely because both lists are empty.
    EXPECT_FALSE(item_tag_pieces(kat, 1).empty());
    // The documents are dropped while the temporary folder still exists; it is deleted when desk
    // goes out of scope at the end of the test.
    drop_tag_documents();
    debug_log_reset_for_tests("");
}
