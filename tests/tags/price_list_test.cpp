// The customer's price list: what goes on it, what lacks a portion, how its pages are laid
// out, and the PDF it is saved as.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "app/program_state.h"
#include "catalogue/catalogue.h"
#include "core/dates.h"
#include "tags/documents.h"
#include "tags/price_list.h"

using namespace tags;

namespace {

// Indexed by an item's category: 0 gives "Zupy", 2 "Napoje", 3 "Desery".
const std::array<std::string, 7> kKategorie = {"Zupy", "Dania", "Napoje", "Desery", "Inne4", "Inne5", "Inne6"};

// The two prices use different units: price is in złoty, new_price in whole grosze, so 12 and 1300
// stand for 12.00 and 13.00 zł. A new_price of 0 means no change is pending.
void item(Catalogue& c, int n, const std::string& name, double price, int category, int new_price = 0)
{
    c.items[size_t(n)].name = name;
    c.items[size_t(n)].price = price;
    c.items[size_t(n)].category = category;
    c.items[size_t(n)].new_price = new_price;
}

// A soup and a drink on keys of their own, a soup only in a set of the first soup and the
// drink, and a dessert on no key.
std::unique_ptr<Catalogue> small_catalogue()
{
    auto c = std::make_unique<Catalogue>();
    item(*c, 1, "Żurek", 14.5, 0);
    item(*c, 2, "Rosół", 12, 0, 1300);
    item(*c, 3, "Kompot", 6, 2);
    item(*c, 4, "Sernik", 9, 3);
    // The drink sits on an earlier key than the soup on purpose: the list must still put Zupy
    // before Napoje, by category and not by key.
    c->slots[1].items[0] = 3;
    c->slots[2].items[0] = 1;
    // Item 0 is an empty key and must add no line.
    c->slots[3].items[0] = 0;
    // Filled in before slot 11, with its items in the order 2, 1. The expected list has the sets
    // by slot number, Obiad first, but keeps each set's components in their stored order, Rosół
    // before Żurek.
    c->slots[12].name = "Dwie zupy";
    c->slots[12].items[0] = 2;
    c->slots[12].items[1] = 1;
    c->slots[11].name = "Obiad";
    c->slots[11].items[0] = 1;
    c->slots[11].items[1] = 3;
    c->slots[11].pricing_kind = kSetSum;
    c->new_prices_date = core::make_day(2027, 2, 1);
    return c;
}

// Bit n of the mask prints as allergen n + 1: bits 0 and 6 give "1, 7", bit 8 gives "9". Item 3
// has no entry at all, while item 2 has one with an empty portion; both cases must count as
// lacking a portion.
const OpisyPozycji kOpisy = {
    {1, {"300 ml", (1u << 0) | (1u << 6), "Zakwas, kiełbasa, jajko"}}, {2, {"", 1u << 8, ""}},  // allergens, no portion
};

// Flattens a group to one string so that a single comparison covers order, text and empty fields.
// Each line is name|portion|price|allergens, and a set's component is indented by two spaces.
std::string names(const GrupaCennika& g)
{
    std::string out;
    for (const LiniaCennika& l : g.linie)
        out += (l.skladnik ? "  " : "") + l.nazwa + "|" + l.porcja + "|" + l.cena + "|" + l.alergeny + ";";
    return out;
}

}  // namespace

TEST(PriceList, ProductsOnKeysByCategoryThenSetsWithTheirComponents)
{
    auto c = small_catalogue();
    // The last argument chooses the prices: false takes those in force and leaves od at 0, true
    // takes the pending ones and sets od to the catalogue's new-prices date.
    Cennik today = sklad_cennika(*c, kKategorie, kOpisy, "Smakosz", core::make_day(2027, 1, 4), false);
    ASSERT_EQ(today.grupy.size(), 3u);
    EXPECT_EQ(today.grupy[0].nazwa, "Zupy");
    // Rosół has no key of its own and is listed because a set contains it.
    EXPECT_EQ(names(today.grupy[0]), "Żurek|300 ml|14.50 zł|1, 7;Rosół||12.00 zł|9;");
    EXPECT_EQ(today.grupy[1].nazwa, "Napoje");  // no dessert: Sernik is on no key
    EXPECT_EQ(names(today.grupy[1]), "Kompot||6.00 zł|;");
    EXPECT_EQ(today.grupy[2].nazwa, "Zestawy");
    // A set's price is the sum of its components, 14.50 + 6.00 = 20.50 and 12.00 + 14.50 = 26.50,
    // and its allergens are their union, so 1, 7 and 9 meet in "1, 7, 9". Component lines carry no
    // price.
    EXPECT_EQ(names(today.grupy[2]), "Zestaw Obiad||20.50 zł|1, 7;  Żurek|300 ml||1, 7;  Kompot|||;"
                                     "Zestaw Dwie zupy||26.50 zł|1, 7, 9;  Rosół|||9;  Żurek|300 ml||1, 7;");
    EXPECT_EQ(today.od, 0);

    Cennik pending = sklad_cennika(*c, kKategorie, kOpisy, "Smakosz", core::make_day(2027, 1, 4), true);
    EXPECT_EQ(pending.od, core::make_day(2027, 2, 1));
    EXPECT_EQ(pending.grupy[0].linie[1].cena, "13.00 zł");
    EXPECT_EQ(pending.grupy[2].linie[3].cena, "27.50 zł");  // the set follows the pending price
}

TEST(PriceList, TheCheckNamesExactlyWhatLacksAPortion)
{
    auto c = small_catalogue();
    std::vector<std::string> texts;
    for (const BrakPorcji& b : braki_porcji(*c, kOpisy)) texts.push_back(b.tekst);
    // Products come first, then the sets with the numbers of the items at fault. Sernik has no
    // portion either but is not named, since it is on no key and in no set.
    EXPECT_EQ(texts, (std::vector<std::string>{"2 Rosół", "3 Kompot", "Zestaw Obiad: bez porcji 3",
                                               "Zestaw Dwie zupy: bez porcji 2"}));
    OpisyPozycji all = kOpisy;
    // Works on a copy, as kOpisy is shared by the tests. Filling in the two products also clears
    // both set entries, because a set needs no portion of its own.
    all[2].porcja = "250 ml";
    all[3].porcja = "200 ml";
    EXPECT_TRUE(braki_porcji(*c, all).empty());
}

// A list longer than a page: every page numbered, every line inside the margins, a long name
// wrapped instead of cut, the column heads on each page and the legend at the end.
TEST(PriceList, PagesKeepMarginsWrapLongNamesAndNumberEachPage)
{
    auto c = std::make_unique<Catalogue>();
    const std::string longer =
        "Pierś z kurczaka w sosie śmietanowo-grzybowym z kopytkami, surówką z marchewki i jabłka oraz bukietem warzyw";
    for (int n = 1; n <= 119; ++n) {
        item(*c, n, n == 7 ? longer : "Danie " + std::to_string(n), 10 + n, n % 3);
        // Splits n so that no two items share a key: 47 gives 2, 1 and 2, and 2 * 20 + 1 * 5 + 2
        // is 47 again.
        c->slots[size_t(slot_code(n / 20, n % 20 / 5, n % 5))].items[0] = n;
    }
    StronyCennika strony(sklad_cennika(*c, kKategorie, {}, "Bar Mleczny Żółw", core::make_day(2027, 1, 4), false));
    ASSERT_GE(strony.count(), 3);
    int wrapped = 0;
    for (int p = 0; p < strony.count(); ++p) {
        const auto& page = strony.pages()[size_t(p)];
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(page.back().text, "Strona " + std::to_string(p + 1) + " z " + std::to_string(strony.count()));
        bool heads = false;
        for (const auto& t : page) {
            EXPECT_GE(t.x, 57);
            // The small tolerance absorbs floating-point rounding in x + w.
            EXPECT_LE(t.x + t.w, kPageWidth - 57 + 0.01);
            EXPECT_GE(t.y, 57);
            EXPECT_LE(t.y, kPageHeight - 57);
            heads = heads || t.text == "Porcja";
            // Counts the pieces of the long name. The length limit, in bytes, keeps out short
            // texts that happen to occur in it, and empty ones, which find would always match.
            if (longer.find(t.text) != std::string::npos && t.text.size() > 10) ++wrapped;
        }
        // The last page is exempt, as it may hold nothing but the legend.
        if (p < strony.count() - 1) EXPECT_TRUE(heads) << "page " << p + 1;
    }
    // A name left on one line would count once, so two pieces prove that it was wrapped.
    EXPECT_GE(wrapped, 2);
    const auto& last = strony.pages().back();
    bool legend = false;
    // No item here has allergens, yet the legend is still expected on the last page.
    for (const auto& t : last) legend = legend || t.text == "14. Mięczaki";
    EXPECT_TRUE(legend);
    EXPECT_EQ(strony.pages()[0][0].text, "Bar Mleczny Żółw");
    EXPECT_EQ(strony.pages()[0][1].text, "Cennik z dnia 2027-01-04");
}

// The page as painted: dark text on white within the margins, nothing outside them.
TEST(PriceList, PaintedPageStaysInsideItsMargins)
{
    auto c = small_catalogue();
    StronyCennika strony(sklad_cennika(*c, kKategorie, kOpisy, "Smakosz", core::make_day(2027, 1, 4), true));
    QImage img(kPageWidth, kPageHeight, QImage::Format_RGB32);
    // Red, so that the page has to paint its own white background: any pixel left untouched
    // outside the margins fails the check for pure white.
    img.fill(Qt::red);
    {
        // Scoped so that painting has ended before the pixels are read.
        QPainter p(&img);
        strony.paint(p, 0);
    }
    int dark_inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QRgb px = img.pixel(x, y);
            bool ink = qGray(px) < 128;
            bool inside = x >= 57 && x < kPageWidth - 57 && y >= 57 && y < kPageHeight - 57;
            if (ink && inside) ++dark_inside;
            // A glyph may overhang its box by a pixel.
            bool near = x >= 54 && x < kPageWidth - 54 && y >= 54 && y < kPageHeight - 54;
            // The ring between 54 and 57 pixels from the edge counts in neither total; beyond it
            // even a faint grey pixel is an error.
            if (!near && px != qRgb(255, 255, 255)) ++outside;
        }
    EXPECT_GT(dark_inside, 2000);
    EXPECT_EQ(outside, 0);
}

TEST(PriceList, SavedAsPdfWithItsPagesAndPolishLetters)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    auto c = small_catalogue();
    StronyCennika strony(sklad_cennika(*c, kKategorie, kOpisy, "Smakosz", core::make_day(2027, 1, 4), false));
    const std::string path = dir.filePath("cennik Smakosz Kasa1 2027-01-04.pdf").toStdString();
    ASSERT_TRUE(zapisz_cennik_pdf(strony, path));
    QProcess p;
    // The arguments go as a list without a shell, so the spaces in the file name need no quoting.
    // The final "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    ASSERT_TRUE(p.waitForFinished());
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* want : {"Smakosz", "Cennik z dnia 2027-01-04", "Żurek", "300 ml", "14.50 zł", "Zestaw Obiad",
                             "Zboża zawierające gluten", "Strona 1 z 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // The folder "brak" does not exist, so saving must report failure through its result.
    EXPECT_FALSE(zapisz_cennik_pdf(strony, dir.filePath("brak/cennik.pdf").toStdString()));
}
