/*
 * Keeps the cash-register table in ks and turns the chosen entry into the file names the catalogue
 * code works with. czytaj_kasy fills the table from einit.inf and rebuilds the popup text;
 * ustaw_kase then copies one entry into kat_ctx and builds the .baz, .fix and folder names from
 * it. Reading the table does not touch kat_ctx, so ustaw_kase has to follow wherever the entries
 * may have moved, as in wroc_do_zaladowanej_kasy. Names are checked both on reading and before an
 * append, because they become parts of paths and fields of a delimited record.
 */
#include "base/registers.h"

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "core/files.h"
#include "core/scanner.h"
#include "core/text.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "base/saving.h"
#include "base/shell_state.h"

#include <QDir>

KasyState ks;

namespace {

const char* const kPlikKas = "einit.inf";

// Takes the current directory on first use and keeps it, so a later change of directory does not
// move the register folders. After reset_kasy the next call looks again.
std::string folder_danych()
{
    if (ks.folder_danych.empty()) ks.folder_danych = QDir::currentPath().toStdString();
    return ks.folder_danych;
}

}  // namespace

bool takie_same(const Kasa& a, const Kasa& b) { return a.firma == b.firma && a.kasa == b.kasa; }

void reset_kasy() { ks = KasyState{}; }

std::string problem_nazwy(const std::string& name)
{
    std::string out;
    std::string bad;
    if (!core::utf8_to_cp1250(name, out, &bad))
        return bad.empty() ? "Niedozwolony znak w nazwie" : "Niedozwolony znak: " + core::char_label(bad);
    if (core::char_count(name) > kMaxNazwaKasy) return "Nazwa dłuższa niż 30 znaków";
    // Going byte by byte works on UTF-8 here: the bytes of a multi-byte character are all 0x80 or
    // above and match none of these tests.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return "Niedozwolony znak: " + core::char_label(std::string(1, char(c)));
        // Path separators, the delimiters of einit.inf, and "|" that joins the register list.
        if (c == '/' || c == '\\' || c == '~' || c == '=' || c == '#' || c == '|')
            return std::string("Niedozwolony znak: ") + static_cast<char>(c);
    }
    // Two dots are refused anywhere in the name, so "a..b" fails too; a single dot is refused only
    // as the whole name.
    if (name.find("..") != std::string::npos || name == ".") return "Niedozwolona nazwa: " + name;
    return {};
}

std::string problem_nowej_nazwy(const std::string& name)
{
    std::string problem = problem_nazwy(name);
    if (problem.empty() && name.find('@') != std::string::npos) problem = "Niedozwolony znak: @";
    return problem;
}

std::vector<Kasa> rozbierz_einit(std::string_view bytes)
{
    std::vector<Kasa> out;
    core::FieldScanner sc(bytes);
    for (;;) {
        Kasa k;
        k.firma = sc.scan('~', kMaxNazwaKasy, '=').text;
        k.kasa = sc.scan('=', kMaxNazwaKasy, '#').text;
        // An empty pair ends the reading, whatever follows it. A record with just one name empty
        // goes on, since problem_nazwy lets an empty name through.
        if (k.firma.empty() && k.kasa.empty()) break;
        std::string problem = problem_nazwy(k.firma);
        if (problem.empty()) problem = problem_nazwy(k.kasa);
        if (!problem.empty()) {
            zapisz_debug("einit.inf: pominięta kasa " + k.firma + "/" + k.kasa + " - " + problem);
            continue;
        }
        // Goes on instead of stopping, so each further valid record gets its own line in the log.
        if (static_cast<int>(out.size()) == kMaxKasy) {
            zapisz_debug("einit.inf: więcej niż 9 kas, pominięta " + k.firma + "/" + k.kasa);
            continue;
        }
        out.push_back(std::move(k));
    }
    return out;
}

std::string rekord_einit(const Kasa& k)
{
    return "~" + core::to_cp1250(k.firma) + "=" + core::to_cp1250(k.kasa) + "#\r\n";
}

void czytaj_kasy()
{
    for (auto& k : ks.kasy) k = Kasa{};
    ks.lista_kas.clear();
    auto bytes = core::read_file(kPlikKas);
    if (bytes) {
        auto entries = rozbierz_einit(*bytes);
        for (size_t i = 0; i < entries.size(); ++i) {
            // Entry 0 stays empty for "no register", hence the shift by one; rozbierz_einit
            // returns at most 9 entries, so the index ends at 9.
            ks.kasy[i + 1] = entries[i];
            if (i > 0) ks.lista_kas += "|";
            ks.lista_kas += entries[i].firma + "/" + entries[i].kasa;
        }
    }
    ks.wybrana_z_parametrow = 0;
    Kasa z_parametrow{shell.parametr_firma, shell.parametr_kasa};
    // Starts at entry 0: with no company and register on the command line the empty entry matches
    // and the result is 0, the same as for a pair not found.
    for (int i = 0; i <= kMaxKasy; ++i)
        if (takie_same(ks.kasy[i], z_parametrow)) {
            ks.wybrana_z_parametrow = i;
            break;
        }
}

std::vector<std::string> pozycje_listy_kas()
{
    std::vector<std::string> out;
    for (int i = 1; i <= kMaxKasy; ++i) {
        const Kasa& k = ks.kasy[i];
        if (k.firma.empty() && k.kasa.empty()) break;
        out.push_back(k.firma + "/" + k.kasa);
    }
    return out;
}

bool dopisz_kase()
{
    int cur = kat_ctx.biezaca_kasa;
    if (cur < 1 || cur > kMaxKasy) return false;
    const Kasa& k = ks.kasy[cur];
    // Compares with the other entries only, as the new names already stand in the table at cur.
    // Nothing is written until all the checks have passed.
    for (int i = 1; i <= kMaxKasy; ++i)
        if (i != cur && takie_same(ks.kasy[i], k)) {
            komunikat_wynik("Taka kasa już jest");
            return false;
        }
    // An empty pair would end the table for every later reading; a bad name would break a path.
    std::string problem = k.firma.empty() ? "Podaj nazwę firmy" : k.kasa.empty() ? "Podaj nazwę kasy" : "";
    if (problem.empty()) problem = problem_nowej_nazwy(k.firma);
    if (problem.empty()) problem = problem_nowej_nazwy(k.kasa);
    if (!problem.empty()) {
        komunikat_wynik(problem);
        return false;
    }
    komunikat("zapis");
    if (!core::append_file(kPlikKas, rekord_einit(k))) {
        zapisz_debug("einit.inf: zapis nieudany");
        return false;
    }
    return true;
}

void ustaw_kase(int index)
{
    if (index < 0 || index > kMaxKasy) index = 0;
    const std::string& f = ks.kasy[index].firma;
    const std::string& k = ks.kasy[index].kasa;
    kat_ctx.biezaca_kasa = index;
    kat_ctx.firma = f;
    kat_ctx.kasa = k;
    // For company "Bar" and register "K1" this gives "produkty Bar_K1.baz" and a folder ending in
    // "/Bar/K1/". The names are built once, so a later change in ks.kasy needs another call.
    kat_ctx.plik_produkty = "produkty " + f + "_" + k + ".baz";
    kat_ctx.plik_menu = "menu " + f + "_" + k + ".baz";
    ks.plik_produkty_fix = "produkty " + f + "_" + k + ".fix";
    ks.plik_menu_fix = "menu " + f + "_" + k + ".fix";
    ks.folder_kasy = folder_danych() + "/";
    // An empty name adds no level, so entry 0 gives the data folder itself with one slash at the
    // end.
    if (!f.empty()) ks.folder_kasy += f + "/";
    if (!k.empty()) ks.folder_kasy += k + "/";
}

std::string brak_plikow_kasy()
{
    std::vector<std::string> brak;
    for (const std::string* plik : {&kat_ctx.plik_produkty, &kat_ctx.plik_menu})
        if (!core::file_exists(*plik)) brak.push_back(*plik);
    if (brak.empty()) return {};
    if (brak.size() == 1) return "Brak pliku cennika: " + brak[0];
    return "Brak plików cennika: " + brak[0] + ", " + brak[1];
}

void wroc_do_zaladowanej_kasy()
{
    czytaj_kasy();
    int index = 0;
    // Looks the register up by its names, because the table just read may list it under another
    // number. When it is gone, or none was loaded, entry 0 becomes current.
    if (ks.zaladowana_kasa > 0)
        for (int i = 1; i <= kMaxKasy; ++i)
            if (takie_same(ks.kasy[i], ks.zaladowana)) {
                index = i;
                break;
            }
    ustaw_kase(index);
}
