#include "server/listing.h"

#include <QString>

#include "core/numbers.h"
#include "server/executor.h"
#include "server/settings.h"

namespace {

// Names are compared after case folding.
QString normal_name(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toCaseFolded();
}

// "drwxr-xr-x", "-rw-r--r--", with an optional mark after the ten characters.
bool is_permission_string(const std::string& f)
{
    if (f.size() < 10 || std::string_view("-dlbcpsD").find(f[0]) == std::string_view::npos) return false;
    for (size_t i = 1; i < 10; ++i)
        if (std::string_view("rwxsStTlL-").find(f[i]) == std::string_view::npos) return false;
    return true;
}

}  // namespace

std::string nastepne_slowo(std::string_view line, size_t& pos)
{
    size_t start = pos < line.size() ? pos : line.size();
    size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    std::string word(line.substr(start, end - start));
    pos = end;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    return word;
}

bool rozbierz_wiersz(std::string_view listing, size_t& pos, ListingLine& out)
{
    if (pos >= listing.size()) return false;
    size_t lf = listing.find('\n', pos);
    std::string_view line = listing.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
    // Moved before the line is trimmed, so an empty line still advances the caller's loop.
    pos = lf == std::string_view::npos ? listing.size() : lf + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    size_t p = 0;
    for (auto& f : out.fields) f = nastepne_slowo(line, p);
    // Blanks inside a name survive; a short line such as "total 12" leaves the name empty, and the
    // search skips it.
    out.name = std::string(line.substr(p < line.size() ? p : line.size()));
    return true;
}

int entry_kind(const ListingLine& line)
{
    const std::string& perms = line.fields[0];
    // Other types, such as "l" for a link, give 0 and match neither kind.
    if (is_permission_string(perms)) return perms[0] == 'd' ? 2 : perms[0] == '-' ? 1 : 0;
    double links = core::read_number(line.fields[1]);
    return links == 1 ? 1 : links > 1 ? 2 : 0;
}

int find_in_listing(std::string_view listing, const std::string& name, int kind)
{
    if (kind < 2) kind = 1;
    if (kind > 2 || name.empty()) return 0;
    QString wanted = normal_name(name);
    size_t pos = 0;
    ListingLine line;
    while (rozbierz_wiersz(listing, pos, line)) {
        if (line.name.empty() || normal_name(line.name) != wanted) continue;
        // A namesake of the other kind does not end the search.
        if (entry_kind(line) == kind) return kind;
    }
    return 0;
}

int szukaj_na_liscie(const std::string& name, int kind)
{
    return find_in_listing(plik_surowy(srv.plik_ftplog), name, kind);
}
