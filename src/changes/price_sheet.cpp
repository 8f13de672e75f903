#include "changes/price_sheet.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "catalogue/spreadsheet.h"
#include "catalogue/writer.h"
#include "core/dates.h"
#include "history/review.h"
#include "changes/review_window.h"
#include "core/files.h"
#include "history/diff.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"
#include "base/saving.h"
#include "base/shell_state.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"

namespace {

// The problems a window shows at most, and the debug log.
constexpr size_t kProblemsShown = 15;
constexpr size_t kProblemsLogged = 100;
// A sheet of a full catalogue is about 1 MB; a file far larger is not one and is not read.
constexpr long long kMaxSheetBytes = 16LL << 20;

bool register_open() { return kat_ctx.biezaca_kasa > 0 && !kat_ctx.firma.empty() && !kat_ctx.kasa.empty(); }

std::vector<SheetRow> rows_of_catalogue()
{
    std::array<std::string, 7> categories;
    for (int c = 0; c < 7; ++c) categories[size_t(c)] = kategoria(c + 2).nazwa;
    // The menu an item's row shows beside its price.
    std::vector<std::string> menus(kMaxItem + 1);
    for (int i = 1; i <= kMaxItem; ++i) {
        if (!item_exists(i)) continue;
        int status = status_pozycji(i);
        if (status >= 4 && status - 3 < kMenuNames) menus[size_t(i)] = kat.menu_names[size_t(status - 3)];
    }
    const OpisyPozycji opisy = opisy_kasy();
    return sheet_rows(kat, categories, menus, &opisy);
}

void show_problems(const std::string& file, const std::vector<std::string>& problems)
{
    zapisz_debug("Importuj z arkusza: " + file + ": " + std::to_string(problems.size()) + " problemów");
    std::string text = "Arkusz nie został wczytany, nic nie zmieniono.\r\n";
    for (size_t n = 0; n < problems.size() && n < kProblemsLogged; ++n) zapisz_debug("  " + problems[n]);
    if (problems.size() > kProblemsLogged)
        zapisz_debug("  ... i " + std::to_string(problems.size() - kProblemsLogged) + " więcej");
    for (size_t n = 0; n < problems.size() && n < kProblemsShown; ++n) text += "\r\n" + problems[n];
    if (problems.size() > kProblemsShown)
        text += "\r\n... i " + std::to_string(problems.size() - kProblemsShown) + " więcej (" +
                (problems.size() > kProblemsLogged ? "pierwsze " + std::to_string(kProblemsLogged) + " " : "") +
                "w pliku debug.txt)";
    komunikat_wynik(text);
}

// The files' picture of a catalogue as a save writes it.
history::Snapshot picture(const Catalogue& k)
{
    auto saved = std::make_unique<Catalogue>(k);
    normalise_sets(*saved);
    return history::snapshot_of_files(products_bytes(*saved, WriteMode::Edit), menu_bytes(*saved, WriteMode::Edit));
}

// The review of what the sheet changes, with "Zastosuj" / "Anuluj"; true for "Zastosuj".
bool potwierdz_arkusz(const std::string& file, const Catalogue& changed, bool opisy_zmienione)
{
    const history::Snapshot before = picture(kat);
    auto after = std::make_unique<Catalogue>(changed);
    normalise_sets(*after);
    const history::Snapshot now = picture(*after);
    history::Review r = history::review_of(*after, now, &before, core::today());
    // What stops a sending (a missing new-prices date, ...) does not stop a change of the
    // working files; the export's review tells it again.
    r.refusals.clear();
    if (r.no_changes()) {
        // Only descriptions: nothing of the register's files to review.
        if (opisy_zmienione) return true;
        komunikat_wynik("Arkusz " + file + " nie zmienia cennika.");
        return false;
    }
    using changes::Wynik;
    const std::string title = "Importuj z arkusza - " + kat_ctx.firma + " " + kat_ctx.kasa;
    return changes::pokaz_przeglad(title, "Zmiany z arkusza " + file, r,
                                   {{"Zastosuj", Wynik::Zastosuj}, {"Anuluj", Wynik::Anuluj}}) == Wynik::Zastosuj;
}

}  // namespace

std::string eksportuj_do_arkusza()
{
    if (!register_open()) {
        komunikat_wynik("Wybierz kasę.");
        return {};
    }
    const std::string name =
        "cennik " + kat_ctx.firma + " " + kat_ctx.kasa + " " + core::date_to_text(core::today()) + ".csv";
    const std::string path = desktop_folder() + "/" + name;
    int error = 0;
    if (!core::write_file_atomic(path, sheet_bytes(rows_of_catalogue()), &error)) {
        komunikat_wynik("Nie można zapisać pliku " + name + ": " + std::strerror(error));
        return {};
    }
    zapisz_debug("Eksportuj do arkusza: " + path);
    komunikat_wynik("Cennik zapisano na pulpicie:\r\n" + name);
    return path;
}

void importuj_z_arkusza()
{
    if (!register_open()) {
        komunikat_wynik("Wybierz kasę.");
        return;
    }
    std::string path =
        ui::open_file_dialog("Importuj z arkusza", desktop_folder(), "Arkusz CSV (*.csv *.txt);;Wszystkie pliki (*)");
    if (!path.empty()) importuj_arkusz(path);
}

void importuj_arkusz(const std::string& path)
{
    if (!register_open()) return;
    const std::string file = path.substr(path.find_last_of('/') + 1);
    if (core::file_size(path) > kMaxSheetBytes) {
        zapisz_debug("Importuj z arkusza: " + file + ": " + std::to_string(core::file_size(path)) + " bajtów");
        komunikat_wynik("Plik " + file + " jest za duży na arkusz cennika, nic nie zmieniono.");
        return;
    }
    auto bytes = core::read_file(path);
    if (!bytes) {
        komunikat_wynik("Nie można odczytać pliku " + file + ": " + std::strerror(errno));
        return;
    }
    std::vector<std::string> problems;
    std::vector<SheetRow> rows = read_sheet(*bytes, problems);
    Catalogue changed = kat;
    const OpisyPozycji opisy_przed = opisy_kasy();
    OpisyPozycji opisy = opisy_przed;
    if (problems.empty()) problems = take_sheet(changed, rows, &opisy);
    if (!problems.empty()) {
        show_problems(file, problems);
        return;
    }
    if (!potwierdz_arkusz(file, changed, opisy != opisy_przed)) return;
    std::vector<std::string> names_before(kMaxItem + 1);
    for (int i = 1; i <= kMaxItem; ++i) names_before[size_t(i)] = kat.items[size_t(i)].name;
    kat = std::move(changed);
    // A description follows its item's new name; a changed one is kept as the sheet has it.
    int kept = 0;
    for (int i = 1; i <= kMaxItem; ++i) {
        auto a = opisy_przed.find(i);
        auto b = opisy.find(i);
        const OpisPozycji was = a == opisy_przed.end() ? OpisPozycji{} : a->second;
        const OpisPozycji now = b == opisy.end() ? OpisPozycji{} : b->second;
        if (now != was || (!now.empty() && names_before[size_t(i)] != kat.items[size_t(i)].name))
            kept += zapisz_opis_pozycji(i, now) ? 1 : 0;
    }
    zapisz_debug("Importuj z arkusza: " + file + " przyjęty" +
                 (kept ? ", opisy pozycji: " + std::to_string(kept) : std::string()));
    // Saved, the register is opened again and every row drawn anew; a failed save has been
    // told and the changes stay in memory.
    if (powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit)))
        shell.kasa_do_otwarcia = kat_ctx.biezaca_kasa;
    else
        pokaz_wszystkie_wiersze();
}
