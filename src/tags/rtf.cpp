#include "tags/rtf.h"

#include <QList>
#include <QString>

#include "core/text.h"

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

}  // namespace

std::string rtf_document(const Pieces& pieces)
{
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045"
        "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\qc\\f0\\fs24\r\n";
    for (const Piece& p : pieces) {
        out += "\\plain\\f0\\fs" + std::to_string(document_size(p.size) * 2);
        if (p.bold) out += "\\b";
        if (p.underline) out += "\\ul";
        out += ' ';
        append_text(out, p.text);
        if (p.line_end) out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

}  // namespace tags
