// The RTF file of the print document: its coding, and a read-back by a second tool.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "core/files.h"
#include "tags/composition.h"
#include "tags/rtf.h"

using namespace tags;

TEST(Rtf, HeaderSizesStylesAndLetters)
{
    Pieces pieces = {
        {" ", 0, false, false, true},
        {"Zestaw", 90, true, true, true},
        {"z cebulą", 35, true, false, false},
        {"{a}\\b", 30, true, false, true},
        {"12.50 zł.", 90, true, false, true},
        {"Ω→", 20, true, false, true},
    };
    std::string rtf = rtf_document(pieces);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1250", 0), 0u);
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"), std::string::npos);
    EXPECT_NE(rtf.find("\\pard\\qc"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs2  \\par"), std::string::npos);          // size 0 is one point
    EXPECT_NE(rtf.find("\\fs180\\b\\ul Zestaw\\par"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs70\\b z cebul\\'b9\\plain"), std::string::npos);  // no line end
    EXPECT_NE(rtf.find("\\fs60\\b \\{a\\}\\\\b\\par"), std::string::npos);
    EXPECT_NE(rtf.find("12.50 z\\'b3.\\par"), std::string::npos);
    EXPECT_NE(rtf.find("\\u937?\\u8594?"), std::string::npos);       // outside cp1250
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
    for (unsigned char c : rtf) EXPECT_LT(c, 0x80);
}

namespace {
// &#NNN; entities of the HTML output as UTF-8.
QString decode_entities(QString html)
{
    static const QRegularExpression entity("&#(\\d+);");
    QRegularExpressionMatch m;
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
    for (const Command& c : product_commands("13-Pierogi-ruskie-z cebulą", "300", 1250, path))
        apply_command(pieces, c);
    ASSERT_TRUE(core::write_file_atomic(path, rtf_document(pieces)));

    QProcess p;
    p.start(unrtf, {"--html", QString::fromStdString(path)});
    ASSERT_TRUE(p.waitForFinished(10000));
    QString html = decode_entities(QString::fromUtf8(p.readAllStandardOutput()));
    EXPECT_TRUE(html.contains("<center>")) << html.toStdString();
    static const QRegularExpression tags_re("<[^>]*>");
    QString text = QString(html).remove(tags_re);
    for (const char* line : {"Pierogi", "ruskie", "z cebulą", "300", "12.50 zł."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_TRUE(html.contains("font-size:70pt\"><b>Pierogi")) << html.toStdString();
    EXPECT_TRUE(html.contains("font-size:35pt\"><b>z cebulą")) << html.toStdString();
    EXPECT_TRUE(html.contains("font-size:90pt\"><b>12.50 zł.")) << html.toStdString();
}

TEST(Rtf, OpensInAWordProcessor)
{
    QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    std::string path = dir.filePath("cenowka.rtf").toStdString();
    Pieces pieces;
    TagComponents comps{};
    comps[1] = {"Schabowy", "150", 1};
    comps[2] = {"Surówka", "5", 2};
    for (const Command& c : set_commands("", 1990, comps, path)) apply_command(pieces, c);
    ASSERT_TRUE(core::write_file_atomic(path, rtf_document(pieces)));

    QProcess p;
    p.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                      "--headless", "--convert-to", "txt:Text", "--outdir", dir.filePath("out"),
                      QString::fromStdString(path)});
    ASSERT_TRUE(p.waitForFinished(120000));
    std::string text = core::read_file(dir.filePath("out/cenowka.txt").toStdString()).value_or("");
    QStringList lines;
    for (const QString& l : QString::fromUtf8(text).split('\n'))
        if (!l.trimmed().isEmpty()) lines << l.simplified();
    EXPECT_EQ(lines, (QStringList{"Zestaw", "Schabowy 150", "Surówka", "19.90 zł.", "W zestawie taniej :)"}))
        << text;
}
