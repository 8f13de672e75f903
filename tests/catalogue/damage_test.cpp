#include "catalogue_fixture.h"

#include <memory>
#include <random>

#include "catalogue/damage.h"
#include "support/full_catalogue.h"
#include "catalogue/writer.h"
#include "core/numbers.h"

namespace {

std::string demo_file(const std::string& name)
{
    return core::read_file(std::string(SOURCE_DIR) + "/examples/demo/" + name).value_or("");
}

std::string item_text(const CatalogueItem& it)
{
    return it.name + "|" + it.photo_link + "|" + it.price_text + "|" + core::num_text(it.price) + "|" + it.option_key +
           "|" + it.vat + "|" + it.receipt_name + "|" + it.tag_name + "|" + std::to_string(it.new_price) + "|" +
           std::to_string(it.sale_mode) + "|" + it.weight + "|" + std::to_string(it.promo_source) + "|" +
           it.promo_text + "|" + std::to_string(it.group);
}

std::string slot_text(const MenuSlot& s)
{
    std::string t = core::num_text(s.value) + "|" + s.name + "|" + std::to_string(s.new_price) + "|" + s.tag_name + "|";
    for (int n : s.items) {
        if (n == 0) break;
        t += std::to_string(n) + ",";
    }
    return t;
}

}  // namespace

// What the reader accepts today from older writers, the demo and a full catalogue is not damage.
TEST(Damage, AcceptedLayoutsAreNotDamage)
{
    for (const char* name : {"empty_fields_old_writer.baz", "groups_40.baz", "items_out_of_order.baz",
                             "mirror_in_group.baz", "old_layout.baz"})
        EXPECT_FALSE(find_damage(fixture(name), std::nullopt)) << name;
    EXPECT_FALSE(find_damage(std::nullopt, fixture("slot_value_zero.baz")));
    EXPECT_FALSE(find_damage(demo_file("produkty Smakosz_Kasa1.baz"), demo_file("menu Smakosz_Kasa1.baz")));

    auto full = std::make_unique<Catalogue>();
    fill_full_catalogue(*full);
    for (auto mode : {WriteMode::Edit, WriteMode::Fix}) {
        std::string p = products_bytes(*full, mode), m = menu_bytes(*full, mode);
        EXPECT_FALSE(find_damage(p, m));
    }
    // Missing files, empty files side by side, a catalogue with no items and an empty menu.
    EXPECT_FALSE(find_damage(std::nullopt, std::nullopt));
    EXPECT_FALSE(find_damage(std::string_view(), std::string_view()));
    EXPECT_FALSE(find_damage(std::string_view(), fixture("slot_value_zero.baz").substr(0, 7)));
    auto empty = std::make_unique<Catalogue>();
    EXPECT_FALSE(find_damage(products_bytes(*empty, WriteMode::Edit), menu_bytes(*empty, WriteMode::Edit)));
}

TEST(Damage, NamesTheFileAndTheProblem)
{
    const std::string products = demo_file("produkty Smakosz_Kasa1.baz");
    const std::string menu = demo_file("menu Smakosz_Kasa1.baz");
    std::mt19937 rng(7);
    std::string noise(4000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::string nul_in_name = products;
    nul_in_name[products.find("~001=") + 6] = '\0';
    std::string eof_char = menu;
    eof_char.insert(menu.size() - 4, "\x1a");

    struct Case {
        const char* what;
        std::optional<std::string> products, menu;
        CatalogueFile file;
        const char* problem_has;
    } cases[] = {
        {"products cut in half", products.substr(0, products.size() / 2), menu, CatalogueFile::Products, "urwana"},
        {"menu cut in a key's line", products, menu.substr(0, menu.find("*312=") + 9), CatalogueFile::Menu, "urwany"},
        {"empty products, menu with items", std::string(), menu, CatalogueFile::Products, "pusty"},
        {"random bytes as products", noise, menu, CatalogueFile::Products, "nie jest plik tekstowy"},
        {"random bytes as menu", products, noise, CatalogueFile::Menu, "nie jest plik tekstowy"},
        {"NUL in a name", nul_in_name, menu, CatalogueFile::Products, "kodzie 0 "},
        {"control byte in the menu", products, eof_char, CatalogueFile::Menu, "kodzie 26 "},
        {"cut in the header", products.substr(0, 10), menu, CatalogueFile::Products, "urwany"},
        {"cut in the groups", products.substr(0, products.find("@") + 8), std::nullopt, CatalogueFile::Products,
         "grup"},
    };
    for (const auto& c : cases) {
        std::optional<std::string_view> p, m;
        if (c.products) p = *c.products;
        if (c.menu) m = *c.menu;
        auto d = find_damage(p, m);
        ASSERT_TRUE(d) << c.what;
        EXPECT_EQ(d->file, c.file) << c.what;
        EXPECT_NE(d->problem.find(c.problem_has), std::string::npos) << c.what << ": " << d->problem;
    }
}

// Every byte value at positions in the first eight bytes, later in a line and in the tail
// that does not fill eight: only controls other than CR, LF and TAB (and DEL) are damage,
// named with their position; a later control does not hide an earlier one.
TEST(Damage, EveryControlByteIsFoundWhereItIs)
{
    const std::string menu = demo_file("menu Smakosz_Kasa1.baz");
    const std::string line = "*312= 1{Zupa \xB3\xF3\r\n\tx~\x7E\x80\xFF";  // 23 bytes
    for (int c = 0; c < 256; ++c)
        for (size_t at : {size_t{0}, size_t{7}, size_t{11}, size_t{17}, size_t{20}}) {
            std::string bytes = line;
            bytes[at] = static_cast<char>(c);
            bool control = (c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7f;
            if (control && at < 20) bytes[20] = '\x01';
            auto d = find_damage(bytes, menu);
            std::string want = "bajt o kodzie " + std::to_string(c) + " na pozycji " + std::to_string(at + 1) + " ";
            if (!control) {
                // Not a control: whatever else may be said of the line, it is not this.
                EXPECT_TRUE(!d || d->problem.find("nie jest plik tekstowy") == std::string::npos) << c << " " << at;
                continue;
            }
            ASSERT_TRUE(d) << c << " " << at;
            EXPECT_EQ(d->problem.substr(0, want.size()), want) << c << " " << at;
        }
}

// A read looks for control bytes on its way through the fields, and the check then looks only
// past what the read found clean. A control byte at any position of a file (at every offset of
// the blocks the scan takes together, and in a short last block), or a byte that is not one,
// is told exactly as the check of the whole file tells it.
TEST(Damage, ControlBytesFoundByTheReadAreToldAsByTheWholeCheck)
{
    const std::string products = demo_file("produkty Smakosz_Kasa1.baz");
    const std::string menu = demo_file("menu Smakosz_Kasa1.baz");
    ASSERT_GT(products.size(), 300u);
    ASSERT_NE(products.size() % 16, 0u);
    auto k = std::make_unique<Catalogue>();
    auto at_positions = [](const std::string& bytes) {
        std::vector<size_t> at;
        for (size_t i = 0; i < 200; ++i) at.push_back(i);
        for (size_t i = bytes.size() - 80; i < bytes.size(); ++i) at.push_back(i);
        return at;
    };
    for (bool in_menu : {false, true}) {
        const std::string& file = in_menu ? menu : products;
        for (size_t at : at_positions(file))
            for (char c : {'\x01', '\0', '\x1f', '\x7f', '\x0b', '\t', '\r', '\x80'}) {
                std::string bytes = file;
                bytes[at] = c;
                std::string_view p = in_menu ? std::string_view(products) : std::string_view(bytes);
                std::string_view m = in_menu ? std::string_view(bytes) : std::string_view(menu);
                const CleanPrefix clean = read_catalogue(&p, &m, *k, ReadEnv{});
                const bool control = (c >= 0 && c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f;
                if (control) EXPECT_LE(in_menu ? clean.menu : clean.products, at) << at << " " << int(c);
                auto told = find_damage(p, m, clean);
                auto whole = find_damage(p, m);
                ASSERT_EQ(told.has_value(), whole.has_value()) << in_menu << " " << at << " " << int(c);
                if (told) EXPECT_EQ(told->problem, whole->problem) << in_menu << " " << at << " " << int(c);
            }
    }
}

// Wherever a file is cut, either damage is found or every item and slot it still holds reads
// as in the whole file: nothing half-read passes as good.
TEST(Damage, EveryCutIsFoundOrHarmless)
{
    const std::string products = demo_file("produkty Smakosz_Kasa1.baz");
    const std::string menu = demo_file("menu Smakosz_Kasa1.baz");
    auto whole = std::make_unique<Catalogue>();
    read_bytes(*whole, products, &menu);
    auto part = std::make_unique<Catalogue>();
    int found = 0;
    // Every fifth byte, a stride that lands in every kind of line.
    int tried = 0;
    for (size_t cut = 1; cut < products.size(); cut += 5) {
        ++tried;
        std::string_view p = std::string_view(products).substr(0, cut);
        if (find_damage(p, menu)) {
            ++found;
            continue;
        }
        read_bytes(*part, std::string(p), &menu);
        for (int i = 1; i <= part->highest_item; ++i)
            if (!part->items[i].name.empty()) {
                ASSERT_EQ(item_text(part->items[i]), item_text(whole->items[i])) << "cut " << cut << " item " << i;
            }
    }
    EXPECT_GT(found, tried * 3 / 4);

    auto empty = std::make_unique<Catalogue>();
    const auto& empty_slots = *empty;
    for (size_t cut = 1; cut < menu.size(); cut += 5) {
        std::string m(std::string_view(menu).substr(0, cut));
        if (find_damage(products, m)) continue;
        read_bytes(*part, products, &m);
        for (int c = 0; c < kSlots; ++c)
            if (slot_text(part->slots[c]) != slot_text(empty_slots.slots[c])) {
                ASSERT_EQ(slot_text(part->slots[c]), slot_text(whole->slots[c])) << "cut " << cut << " slot " << c;
            }
    }
}

// A pair from outside must also be whole as a pair: no empty file, no products file that
// ends before products its menu lists.
TEST(Damage, PairFromOutside)
{
    const std::string products = demo_file("produkty Smakosz_Kasa1.baz");
    const std::string menu = demo_file("menu Smakosz_Kasa1.baz");
    auto full = std::make_unique<Catalogue>();
    fill_full_catalogue(*full);
    auto empty = std::make_unique<Catalogue>();
    // Item 7 gone from the products file while a slot still lists it: a product deleted from
    // a long list, not a cut.
    const size_t at7 = products.find("~007="), at8 = products.find("~008=");
    const std::string without_7 = products.substr(0, at7) + products.substr(at8);
    const std::string cut_at_record = products.substr(0, products.find("~020="));

    struct Case {
        const char* what;
        std::string products, menu;
        std::optional<CatalogueFile> file;
        const char* problem = "";
    } cases[] = {
        {"the demo", products, menu, std::nullopt},
        {"a full catalogue", products_bytes(*full, WriteMode::Edit), menu_bytes(*full, WriteMode::Edit), std::nullopt},
        {"an empty catalogue as written", products_bytes(*empty, WriteMode::Edit), menu_bytes(*empty, WriteMode::Edit),
         std::nullopt},
        {"a product missing below the last one", without_7, menu, std::nullopt},
        {"cut where a record ends", cut_at_record, menu, CatalogueFile::Products,
         "plik urwany: menu wymienia pozycję 20, której w nim nie ma"},
        {"no products left", products.substr(0, products.find("~001=")), menu, CatalogueFile::Products,
         "plik urwany: menu wymienia pozycję 20, której w nim nie ma"},
        {"empty menu", products, "", CatalogueFile::Menu, "plik jest pusty"},
        {"blank products, menu without items", "\r\n", menu_bytes(*empty, WriteMode::Edit), CatalogueFile::Products,
         "plik jest pusty"},
        {"damage of one file", products.substr(0, products.size() / 2), menu, CatalogueFile::Products,
         "urwana przed końcem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = find_pair_damage(c.products, c.menu);
        ASSERT_EQ(d.has_value(), c.file.has_value()) << (d ? d->problem : "");
        if (!d) continue;
        EXPECT_EQ(d->file, *c.file);
        EXPECT_NE(d->problem.find(c.problem), std::string::npos) << d->problem;
    }
}
