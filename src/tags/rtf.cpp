#include "tags/rtf.h"

#include <QList>
#include <QString>

#include "core/text.h"
#include "tags/documents.h"

namespace tags {

namespace {

const char kHex[] = "0123456789abcdef";

void append_text(std::string& out, const std::string& utf8)
{
    for (char32_t ch : QString::fromStdString(utf8).toUcs4()) {
        if (ch == '\\' || ch == '{' || ch == '}') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch == '\t') {
            out += "\\tab ";
        } else if (ch < 0x20 || ch == 0x7f) {
            // line breaks belong to the pieces; other control characters are left out
        } else if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else {
            std::string byte;
            if (core::utf8_to_cp1250(QString::fromUcs4(&ch, 1).toStdString(), byte) && byte.size() == 1) {
                unsigned char b = static_cast<unsigned char>(byte[0]);
                out += "\\'";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            } else {
                // outside cp1250: Unicode escape, "?" for readers without it
                int code = ch > 0xffff ? '?' : static_cast<int>(ch);
                if (code > 32767) code -= 65536;
                out += "\\u" + std::to_string(code) + "?";
            }
        }
    }
}

constexpr int kTwipsPerPixel = 15;
// A4 in twips, and the page as the printer gets it: the document at the top-left corner of
// the full page, 790 x 1123 pixels, so the margins are what the page has beyond it.
constexpr int kA4Width = 11906, kA4Height = 16838;
constexpr int kRightMargin = kA4Width - kPageWidth * kTwipsPerPixel;  // 56
constexpr int kBottomMargin = 0;                                      // the page is 7 twips taller than A4
static_assert(kRightMargin >= 0 && kA4Height - kPageHeight * kTwipsPerPixel <= kBottomMargin);

}  // namespace

std::string rtf_document(const Pieces& pieces) { return rtf_pages({pieces}); }

std::string rtf_pages(const std::vector<Pieces>& pages)
{
    std::string out = std::string("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045"
                                  "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n") +
                      "\\paperw" + std::to_string(kA4Width) + "\\paperh" + std::to_string(kA4Height) +
                      "\\margl0\\margr" + std::to_string(kRightMargin) + "\\margt0\\margb" +
                      std::to_string(kBottomMargin) +
                      "\r\n"
                      "\\viewkind4\\uc1\\pard\\qc\\f0\\fs24\r\n";
    for (size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) out += "\\page\r\n";
        for (const Piece& p : pages[page]) {
            out += "\\plain\\f0\\fs" + std::to_string(document_size(p.size) * 2);
            if (p.bold) out += "\\b";
            if (p.underline) out += "\\ul";
            out += ' ';
            append_text(out, p.text);
            if (p.line_end) out += "\\par\r\n";
        }
    }
    out += "}\r\n";
    return out;
}

}  // namespace tags
