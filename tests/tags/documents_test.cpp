// The two tag documents, the saved file and the preview in its panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QWidget>

#include "app/program_state.h"
#include "catalogue/catalogue.h"
#include "core/files.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "tags/composition.h"
#include "tags/documents.h"
#include "tags/rtf.h"
#include "support/pixels.h"

using namespace tags;

namespace {

// The panel's anchor at a fixed point while it lives, the program's one afterwards.
class AnchorAt {
public:
    explicit AnchorAt(QPoint p)
    {
        tag_hooks().panel_anchor = [p] { return p; };
    }
    ~AnchorAt() { tag_hooks() = keep_; }
    AnchorAt(const AnchorAt&) = delete;
    AnchorAt& operator=(const AnchorAt&) = delete;

private:
    TagHooks keep_ = tag_hooks();
};

struct Line {
    std::string text;
    double size;  // points of the first fragment, or of the block when empty
    bool bold;
};

std::vector<Line> lines(QTextDocument& doc)
{
    std::vector<Line> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QTextCharFormat f = b.charFormat();
        auto it = b.begin();
        if (!it.atEnd()) f = it.fragment().charFormat();
        out.push_back({b.text().toStdString(), f.fontPointSize(), f.fontWeight() == QFont::Bold});
    }
    return out;
}

// The lines of text drawn on a preview: each band of rows holding dark ink, with the leftmost
// and rightmost column it reaches.
struct Band {
    int top, bottom, left, right;
};
std::vector<Band> text_bands(const QImage& img)
{
    std::vector<Band> out;
    bool in = false;
    for (int y = 0; y < img.height(); ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                if (left < 0) left = x;
                right = x;
            }
        if (left < 0) {
            in = false;
            continue;
        }
        if (!in) out.push_back({y, y, left, right});
        in = true;
        Band& b = out.back();
        b.bottom = y;
        b.left = std::min(b.left, left);
        b.right = std::max(b.right, right);
    }
    return out;
}

class TagDocuments : public ::testing::Test {
protected:
    QTemporaryDir desk;
    std::string file;
    void SetUp() override
    {
        debug_log_reset_for_tests(desk.path().toStdString());
        reset_program_state();
        file = desk.filePath("cenowka.rtf").toStdString();
        CatalogueItem& it = kat.items[5];
        it.name = "Pierogi";
        it.tag_name = " 13-Pierogi-ruskie-z cebulą ";
        it.weight = "300";
        it.price = 11.0;
        it.new_price = 1250;
    }
    void TearDown() override
    {
        reset_program_state();
        debug_log_reset_for_tests("");
    }
    std::string debug_text() { return core::read_file(desk.filePath("debug.txt").toStdString()).value_or(""); }
};

}  // namespace

TEST_F(TagDocuments, ItemTagFillsBothDocumentsAndSavesTheFile)
{
    compose_item_tag(kat, 5);
    TagsState& st = state();
    ASSERT_TRUE(st.print && st.preview);
    Pieces expected;
    for (const Command& c : product_commands("13-Pierogi-ruskie-z cebulą", "300", 1250, file))
        apply_command(expected, c);
    EXPECT_EQ(st.print->pieces(), expected);
    EXPECT_EQ(st.preview->pieces(), expected);

    std::vector<Line> print = lines(st.print->text());
    std::vector<Line> preview = lines(st.preview->text());
    ASSERT_EQ(print.size(), 12u);  // eleven lines and the empty one after the last line end
    ASSERT_EQ(preview.size(), print.size());
    EXPECT_EQ(print[2].text, "Pierogi");
    EXPECT_DOUBLE_EQ(print[2].size, 70);
    EXPECT_TRUE(print[2].bold);
    EXPECT_EQ(print[7].text, "    300");
    EXPECT_EQ(print[10].text, "12.50 zł.");
    EXPECT_DOUBLE_EQ(print[10].size, 90);
    EXPECT_DOUBLE_EQ(preview[10].size, 90 * 0.38);  // 34.2 points in the preview
    EXPECT_DOUBLE_EQ(print[0].size, 20);
    EXPECT_FALSE(print[0].bold);
    EXPECT_DOUBLE_EQ(print[1].size, 1);  // a blank line of size 0
    EXPECT_DOUBLE_EQ(preview[1].size, 0.38);

    // laid out at 96 dpi: the page is 790 pixels wide and the tag fits on it
    EXPECT_DOUBLE_EQ(st.print->text().textWidth(), 790);
    EXPECT_LT(st.print->text().size().height(), 1123);
    EXPECT_GT(st.print->text().size().height(), 400);

    EXPECT_EQ(core::read_file(file).value_or(""), rtf_document(expected));
}

TEST_F(TagDocuments, NumberWithoutLayoutComposesTheDefaultLayoutAndLogsTheText)
{
    compose_item_tag(kat, 5);
    cenowka_produkt("7-Ciasto-domowe", "", 500);
    Pieces expected;
    for (const Command& c : product_commands("11-Ciasto-domowe", "", 500, file)) apply_command(expected, c);
    EXPECT_EQ(state().print->pieces(), expected);
    EXPECT_EQ(state().preview->pieces(), expected);
    EXPECT_EQ(core::read_file(file).value_or(""), rtf_document(expected));

    cenowki.skladniki_cenowki = TagComponents{};
    cenowka_zestaw("2-Obiad", 900);
    expected.clear();
    for (const Command& c : set_commands("", 900, TagComponents{}, file)) apply_command(expected, c);
    EXPECT_EQ(state().print->pieces(), expected);
    EXPECT_EQ(core::read_file(file).value_or(""), rtf_document(expected));

    std::string log = debug_text();
    EXPECT_NE(log.find("\"7-Ciasto-domowe\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"2-Obiad\""), std::string::npos) << log;
    // layouts that exist, and a product without a number, log nothing
    size_t lines = std::count(log.begin(), log.end(), '\n');
    cenowka_produkt("Kawa czarna", "", 500);
    cenowka_zestaw("1-Obiad-dnia", 900);
    cenowka_zestaw("", 900);
    log = debug_text();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), lines) << log;
}

TEST_F(TagDocuments, SetTagFromTheCatalogue)
{
    kat.items[1] = CatalogueItem{};
    kat.items[1].name = "Schabowy";
    kat.items[1].weight = "150";
    kat.items[1].price = 5.0;
    kat.items[2].name = "Surówka";
    kat.items[2].weight = "5";
    kat.items[2].price = 3.0;
    kat.items[2].new_price = 450;
    MenuSlot& slot = kat.slots[101];
    slot.items[0] = 1;
    slot.items[1] = 2;
    compose_set_tag(kat, 101);
    EXPECT_EQ(cenowki.skladniki_cenowki[1].label, "Schabowy");
    EXPECT_EQ(cenowki.skladniki_cenowki[2].label, "Surówka");
    std::vector<Line> print = lines(state().print->text());
    std::vector<std::string> texts;
    for (const Line& l : print) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{" ", " ", "Zestaw", " ", " ", "Schabowy  150", "Surówka", "   ", " ",
                                               "9.50 zł.", "W zestawie taniej :)", ""}));
}

TEST_F(TagDocuments, StartOnThePreviewAloneKeepsThePrintDocument)
{
    compose_item_tag(kat, 5);
    size_t n = state().print->pieces().size();
    podglad_polecenie("start", "", "");
    EXPECT_TRUE(state().preview->pieces().empty());
    EXPECT_EQ(state().print->pieces().size(), n);
    cenowka_polecenie("start", "", "");
    EXPECT_TRUE(state().print->pieces().empty());
}

TEST_F(TagDocuments, BadSizeIsLoggedAndWrittenAtAValidSize)
{
    cenowka_polecenie("start", "", "");
    cenowka_polecenie("odstep", "-5", "");
    cenowka_polecenie("odstep", "99999", "");
    std::vector<Line> print = lines(state().print->text());
    EXPECT_DOUBLE_EQ(print[0].size, 1);
    EXPECT_DOUBLE_EQ(print[1].size, kMaxTagSize);
    std::string log = debug_text();
    EXPECT_NE(log.find("-5"), std::string::npos);
    EXPECT_NE(log.find("99999"), std::string::npos);
}

TEST_F(TagDocuments, UnwritableFileIsLoggedAndTheTagStays)
{
    compose_item_tag(kat, 5);
    size_t n = state().print->pieces().size();
    std::string bad = desk.filePath("brak/cenowka.rtf").toStdString();
    cenowka_polecenie("plik", bad, "");
    EXPECT_FALSE(core::file_exists(bad));
    EXPECT_NE(debug_text().find("brak/cenowka.rtf"), std::string::npos);
    EXPECT_EQ(state().print->pieces().size(), n);
}

TEST_F(TagDocuments, PreviewInItsPanel)
{
    QWidget window;
    window.resize(1000, 700);
    QWidget* panel = new QWidget(&window);
    panel->hide();
    set_tag_panel(panel);
    const AnchorAt anchor(QPoint(630, 82));
    window.show();

    kat_ctx.tryb_widoku = ViewMode::Printing;  // where the panel is shown
    compose_item_tag(kat, 5);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), QRect(630, 100, 300, 397));
    auto* aamini = panel->findChild<TagPreview*>("aamini");
    ASSERT_NE(aamini, nullptr);
    EXPECT_EQ(aamini->geometry(), QRect(0, 1, 300, 427));  // its lowest 30 pixels lie outside the panel
    EXPECT_EQ(aamini->document(), state().preview.get());

    QImage shot = aamini->grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(0, 255, 0));
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 60;
    EXPECT_GT(dark, 500);  // the tag's text is drawn

    // a click changes nothing
    Pieces before = state().preview->pieces();
    QPointF at(150, 100);
    QMouseEvent press(QEvent::MouseButtonPress, at, aamini->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(aamini, &press);
    EXPECT_EQ(state().preview->pieces(), before);
    EXPECT_EQ(panel->findChild<TagPreview*>("aamini"), aamini);
    EXPECT_TRUE(shown_messages().empty());

    // a new start replaces the preview and leaves it empty
    podglad_polecenie("start", "", "");
    auto previews = panel->findChildren<TagPreview*>();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0]->document()->pieces().empty());

    // The next tag is drawn by the same widget, from its own pieces only, as the print
    // document holds them.
    CatalogueItem& other = kat.items[6];
    other.name = "Kompot";
    other.price = 4.0;
    compose_item_tag(kat, 6);
    ASSERT_EQ(panel->findChildren<TagPreview*>().size(), 1);
    EXPECT_EQ(panel->findChild<TagPreview*>("aamini"), previews[0]);
    auto joined = [](QTextDocument& doc) {
        std::string all;
        for (const Line& l : lines(doc)) all += l.text + "|";
        return all;
    };
    const std::string preview_text = joined(state().preview->text());
    EXPECT_EQ(preview_text, joined(state().print->text()));
    EXPECT_NE(preview_text.find("Kompot"), std::string::npos) << preview_text;
    EXPECT_EQ(preview_text.find("Pierogi"), std::string::npos) << preview_text;
    EXPECT_NE(previews[0]->grab().toImage(), shot);
}

// A name longer than the layout's lines: its last words are drawn on the last title line, which
// gets smaller when they would not fit, and no line wraps.
TEST_F(TagDocuments, PreviewShowsEveryWordOfALongName)
{
    QWidget window;
    window.resize(1000, 700);
    QWidget* panel = new QWidget(&window);
    set_tag_panel(panel);
    const AnchorAt anchor(QPoint(630, 82));
    window.show();
    auto shot = [&](const std::string& name) {
        CatalogueItem& it = kat.items[5];
        it.name = name;
        it.tag_name = "";
        it.weight = "";
        compose_item_tag(kat, 5);
        return panel->findChild<TagPreview*>("aamini")->grab().toImage();
    };
    // title, second line, price
    const QImage cut = shot("Barszcz czerwony z");
    const QImage full = shot("Barszcz czerwony z uszkami");
    const QImage longer = shot("Barszcz czerwony z uszkami i śmietaną po staropolsku");
    auto a = text_bands(cut), b = text_bands(full), c = text_bands(longer);
    ASSERT_EQ(a.size(), 3u) << pixels::keep(cut, "cut");
    ASSERT_EQ(b.size(), 3u) << pixels::keep(full, "full");
    ASSERT_EQ(c.size(), 3u) << pixels::keep(longer, "longer");
    // "uszkami" is there: the second line is wider, at the same height
    EXPECT_GT(b[1].right - b[1].left, (a[1].right - a[1].left) * 3 / 2) << pixels::keep(full, "full");
    EXPECT_NEAR(b[1].bottom, a[1].bottom, 1);
    // the long one is smaller, within the tag and still on one line
    EXPECT_LT(c[1].bottom - c[1].top, (b[1].bottom - b[1].top) * 3 / 4) << pixels::keep(longer, "longer");
    EXPECT_GT(c[1].left, 0);
    EXPECT_LT(c[1].right, kPreviewWidth - 1);
    // the lines around it are where a short name has them
    EXPECT_EQ(c[0].top, a[0].top);
    EXPECT_EQ(c[0].bottom, a[0].bottom);
}

// The lowest price's line is one line under the price, with a weight or without one.
TEST_F(TagDocuments, LowestPriceLineFitsUnderThePrice)
{
    QWidget window;
    window.resize(1000, 700);
    QWidget* panel = new QWidget(&window);
    set_tag_panel(panel);
    const AnchorAt anchor(QPoint(630, 82));
    window.show();
    const std::string line = "Najniższa cena z 30 dni przed obniżką: 21.50 zł.";
    for (const char* weight : {"", "300"}) {
        SCOPED_TRACE(weight);
        cenowka_produkt("Kotlet schabowy", weight, 1990);
        const QImage without = panel->findChild<TagPreview*>("aamini")->grab().toImage();
        cenowka_produkt("Kotlet schabowy", weight, 1990, line);
        const QImage with = panel->findChild<TagPreview*>("aamini")->grab().toImage();
        auto a = text_bands(without), b = text_bands(with);
        ASSERT_EQ(b.size(), a.size() + 1) << pixels::keep(with, "with");
        EXPECT_GT(b.back().top, a.back().bottom);  // under the price
        EXPECT_GT(b.back().left, 0);
        EXPECT_LT(b.back().right, kPreviewWidth - 1);
        // no larger than the tag's smallest line, the weight's (35)
        EXPECT_LE(state().print->pieces().back().size, 35);
    }
}
