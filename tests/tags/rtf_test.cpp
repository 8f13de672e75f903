// The RTF file of the print document: its coding, and a read-back by a second tool.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "core/files.h"
#include "tags/composition.h"
#include "tags/rtf.h"

using namespace tags;

// Each piece gives its text, size, bold, underline and whether the line ends after it. The
// expected fragments below follow these fields in order.
TEST(Rtf, HeaderSizesStylesAndLetters)
{
    Pieces pieces = {
        {" ", 0, false, false, true},      {"Zestaw", 90, true, true, true},     {"z cebulą", 35, true, false, false},
        {"{a}\\b", 30, true, false, true}, {"12.50 zł.", 90, true, false, true}, {"Ω→", 20, true, false, true},
    };
    std::string rtf = rtf_document(pieces);
    // rfind with position 0 can match at the very start only, which makes it a "starts with"
    // check.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1250", 0), 0u);
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"), std::string::npos);
    EXPECT_NE(rtf.find("\\pard\\qc"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs2  \\par"), std::string::npos);  // size 0 is one point
    // RTF counts font sizes in half points, so size 90 is written as fs180 and 35 as fs70.
    EXPECT_NE(rtf.find("\\fs180\\b\\ul Zestaw\\par"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs70\\b z cebul\\'b9\\plain"), std::string::npos);  // no line end
    // Braces and the backslash are RTF syntax. Unescaped, the text {a}\b would open a group and
    // switch on bold instead of being shown.
    EXPECT_NE(rtf.find("\\fs60\\b \\{a\\}\\\\b\\par"), std::string::npos);
    EXPECT_NE(rtf.find("12.50 z\\'b3.\\par"), std::string::npos);
    EXPECT_NE(rtf.find("\\u937?\\u8594?"), std::string::npos);  // outside cp1250
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
    // Letters beyond ASCII have to be written as escapes: a byte of 0x80 or more would mean that
    // one slipped through raw.
    for (unsigned char c : rtf) EXPECT_LT(c, 0x80);
}

namespace {
// &#NNN; entities of the HTML output as UTF-8.
QString decode_entities(QString html)
{
    static const QRegularExpression entity("&#(\\d+);");
    QRegularExpressionMatch m;
    // Each round replaces the first entity left and searches again from the start, as the
    // replacement shifts all later positions. For example &#322; becomes ł.
    while ((m = entity.match(html)).hasMatch())
        html.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
    return html;
}
}  // namespace

TEST(Rtf, ReadBackByAnotherTool)
{
    QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty()) GTEST_SKIP() << "unrtf is not installed";
    QTemporaryDir dir;
    std::string path = dir.filePath("cenowka.rtf").toStdString();
    Pieces pieces;
    for (const Command& c : product_commands("13-Pierogi-ruskie-z cebulą", "300", 1250, path)) apply_command(pieces, c);
    // Written to disk because the other tool reads a file; the asserted result stops the test
    // before it could read a missing one.
    ASSERT_TRUE(core::write_file_atomic(path, rtf_document(pieces)));

    QProcess p;
    p.start(unrtf, {"--html", QString::fromStdString(path)});
    ASSERT_TRUE(p.waitForFinished(10000));
    QString html = decode_entities(QString::fromUtf8(p.readAllStandardOutput()));
    EXPECT_TRUE(html.contains("<center>")) << html.toStdString();
    static const QRegularExpression tags_re("<[^>]*>");
    // Works on a copy, since the size checks below still need the tags in html.
    QString text = QString(html).remove(tags_re);
    for (const char* line : {"Pierogi", "ruskie", "z cebulą", "300", "12.50 zł."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    // The sizes come back in points, so this also proves the doubling in the file: 70 is written
    // as fs140 and read as 70pt.
    EXPECT_TRUE(html.contains("font-size:70pt\"><b>Pierogi")) << html.toStdString();
    EXPECT_TRUE(html.contains("font-size:35pt\"><b>z cebulą")) << html.toStdString();
    EXPECT_TRUE(html.contains("font-size:90pt\"><b>12.50 zł.")) << html.toStdString();
}

TEST(Rtf, DeclaresTheA4PageThePrinterGets)
{
    std::string rtf = rtf_document({});
    // RTF measures in twips, 1440 to the inch. 11906 by 16838 is 210 by 297 mm, which is A4, and
    // the right margin of 56 is about 1 mm.
    EXPECT_NE(rtf.find("\\paperw11906\\paperh16838\\margl0\\margr56\\margt0\\margb0\r\n"), std::string::npos) << rtf;
    // The paper has to be declared before the first paragraph, as document settings belong ahead
    // of the text.
    EXPECT_LT(rtf.find("\\paperw"), rtf.find("\\pard"));
}

namespace {
// What LibreOffice makes of an RTF file: its PDF's page count and paper, and its lines.
struct WordProcessorView {
    // Stays 0 when the conversion fails or pdfinfo reports no page count, so a test expecting a
    // number of pages fails too.
    int pages = 0;
    bool a4 = false;
    QStringList lines;
    std::string info;
};

// Converts the file to PDF with LibreOffice, then reads that PDF with pdfinfo and pdftotext. On an
// early return the view is empty and a failure has already been recorded, so the caller need not
// check for it.
WordProcessorView open_in_word_processor(const QTemporaryDir& dir, const std::string& path)
{
    WordProcessorView view;
    QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        // A missing LibreOffice is a failure here and not a skip, unlike unrtf above.
        ADD_FAILURE() << "LibreOffice is not installed (scripts/setup installs it)";
        return view;
    }
    QProcess p;
    // A profile of its own in the temporary folder keeps this run apart from a LibreOffice the
    // user may have open, which would otherwise take over the request, and from the user's
    // settings.
    p.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(), "--headless",
                      "--convert-to", "pdf", "--outdir", dir.filePath("out"), QString::fromStdString(path)});
    if (!p.waitForFinished(120000)) {
        ADD_FAILURE() << "LibreOffice did not finish";
        return view;
    }
    // The converter names its result after the input: cenowka.rtf becomes out/cenowka.pdf.
    QString pdf = dir.filePath("out/" + QFileInfo(QString::fromStdString(path)).completeBaseName() + ".pdf");
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(10000);
    view.info = QString::fromUtf8(info.readAllStandardOutput()).toStdString();
    QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromStdString(view.info));
    if (m.hasMatch()) view.pages = m.captured(1).toInt();
    // pdfinfo adds this name after the measures when the page matches the A4 size.
    view.a4 = view.info.find("(A4)") != std::string::npos;
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(10000);
    // The form feed between pages counts as white space for trimmed() and simplified(), so it
    // never shows up as a line or as part of one.
    for (const QString& l : QString::fromUtf8(text.readAllStandardOutput()).split('\n'))
        if (!l.trimmed().isEmpty()) view.lines << l.simplified();
    return view;
}
}  // namespace

TEST(Rtf, OpensInAWordProcessorAsThePrintedPage)
{
    struct Case {
        const char* what;
        std::string tag;
        TagComponents comps;
        QStringList lines;  // empty: not compared
    };
    // The components are filled from index 1; index 0 stays empty.
    TagComponents small{};
    small[1] = {"Schabowy", "150", 1};
    small[2] = {"Surówka", "5", 2};
    TagComponents large{};
    for (int k = 1; k <= 8; ++k) large[k] = {"Składnik numer " + std::to_string(k), "250 g", k};
    // With no title the set is headed "Zestaw". The amount "150" is expected beside its component,
    // while the "5" of the second one must not appear. The price 1990 reads 19.90.
    const Case cases[] = {
        {"two components", "", small, {"Zestaw", "Schabowy 150", "Surówka", "19.90 zł.", "W zestawie taniej :)"}},
        {"eight components and a title", "1-Śniadanie-wiejskie", large, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the profile and the PDF of one case from being taken
        // for those of the next.
        QTemporaryDir dir;
        std::string path = dir.filePath("cenowka.rtf").toStdString();
        Pieces pieces;
        for (const Command& cmd : set_commands(c.tag, 1990, c.comps, path)) apply_command(pieces, cmd);
        ASSERT_TRUE(core::write_file_atomic(path, rtf_document(pieces)));
        WordProcessorView view = open_in_word_processor(dir, path);
        EXPECT_EQ(view.pages, 1) << view.info << view.lines.join("\n").toStdString();
        EXPECT_TRUE(view.a4) << view.info;
        // The large set is there to prove that eight components and a title still fit on one A4
        // page; its wording is not compared.
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(view.lines, c.lines);
        }
        EXPECT_EQ(view.lines.filter("19.90 zł.").size(), 1);
    }
}

// Several tags in one file: the word processor shows a page per tag, each price once.
TEST(Rtf, SeveralTagsOpenAsAPageEach)
{
    QTemporaryDir dir;
    std::string path = dir.filePath("cenowki-zmienione.rtf").toStdString();
    std::vector<Pieces> pages;
    for (int amount : {1250, 990, 4500}) {
        Pieces p;
        for (const Command& c : product_commands("11-Zupa-dnia", "", amount, "")) apply_command(p, c);
        pages.push_back(p);
    }
    // All pages are joined into one document. The check below ties the two functions together: for
    // a single page rtf_pages must give exactly what rtf_document gives.
    std::string rtf = rtf_pages(pages);
    // One page alone is the single tag's document.
    EXPECT_EQ(rtf_pages({pages[0]}), rtf_document(pages[0]));
    ASSERT_TRUE(core::write_file_atomic(path, rtf));
    WordProcessorView view = open_in_word_processor(dir, path);
    // filter() matches part of a line, and none of the three prices is contained in another, so
    // each must be found on exactly one line.
    EXPECT_EQ(view.pages, 3) << view.info << view.lines.join("\n").toStdString();
    EXPECT_TRUE(view.a4) << view.info;
    for (const char* price : {"12.50 zł.", "9.90 zł.", "45.00 zł."})
        EXPECT_EQ(view.lines.filter(price).size(), 1) << price;
}
