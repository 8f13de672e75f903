/*
 * Reads the server connection out of serwer.log and keeps the encryption choice and the trusted
 * keys in the history settings of the data folder. parse_serwer_log works on bytes alone;
 * czytaj_serwer_log and szyfrowanie each read the file again, so an edited file counts from the
 * next call. For the encryption the stored setting comes first and the file is only the fallback.
 */
#include "server/settings.h"

#include <cctype>
#include <vector>

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "server/executor.h"
#include "base/history_service.h"

std::string czysc_pole(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    for (char c : line)
        if (c != '#' && c != '~' && c != '\r' && c != '\n') out += c;
    return out;
}

ServerSettings parse_serwer_log(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        size_t lf = bytes.find('\n', start);
        // The rest after the last LF counts as a line too: "a\nb\n" gives three, the third empty.
        // A CR stays at the line's end until czysc_pole drops it.
        if (lf == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, lf - start));
        start = lf + 1;
    }
    // A missing line takes the cleaned value of the line before it (line 1: empty).
    std::vector<std::string> field(7);
    for (size_t i = 1; i < field.size(); ++i) field[i] = i < lines.size() ? czysc_pole(lines[i]) : field[i - 1];

    ServerSettings out;
    if (bytes.empty() || field[1] != "serwer" || core::read_number(field[2]) != 0 || core::read_number(field[6]) != 1)
        return out;
    out.host = core::cp1250_to_utf8(field[3]);
    out.user = core::cp1250_to_utf8(field[4]);
    out.password = core::cp1250_to_utf8(field[5]);
    if (lines.size() > 7) {
        std::string word = core::trim(czysc_pole(lines[7]));
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word == "tls" || word == "tls-implicit") out.szyfrowanie = word;
    }
    return out;
}

std::string plik_surowy(const std::string& name)
{
    auto bytes = core::read_file(name);
    return bytes ? *bytes : std::string();
}

void czytaj_serwer_log(std::string& host, std::string& user, std::string& password)
{
    ServerSettings s = parse_serwer_log(plik_surowy(local_path("serwer.log")));
    host = s.host;
    user = s.user;
    password = s.password;
}

namespace {

// Settings of the data folder as a whole, not of one register.
std::string folder_setting(const std::string& key) { return historia.baza.setting("", "", key).value.value_or(""); }

}  // namespace

std::string szyfrowanie()
{
    std::string own = folder_setting("szyfrowanie");
    // A stored "brak" is a choice of its own and overrides a "tls" in the file; an empty or
    // unknown value falls through to the file.
    if (own == "brak" || own == "tls" || own == "tls-implicit") return own;
    return parse_serwer_log(plik_surowy(local_path("serwer.log"))).szyfrowanie;
}

void ustaw_szyfrowanie(const std::string& tryb) { historia.baza.set_setting("", "", "szyfrowanie", tryb); }

std::string klucz_serwera(const std::string& host) { return folder_setting("klucz serwera " + host); }

std::string odcisk_serwera(const std::string& host) { return folder_setting("odcisk serwera " + host); }

// The host text is part of both setting names, so "h" and "h:21" are two entries. Pin and
// fingerprint are written together to stay a pair.
void zapamietaj_klucz_serwera(const std::string& host, const std::string& pin, const std::string& odcisk)
{
    historia.baza.set_setting("", "", "klucz serwera " + host, pin);
    historia.baza.set_setting("", "", "odcisk serwera " + host, odcisk);
}
