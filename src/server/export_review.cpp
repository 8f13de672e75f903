#include "server/export_review.h"

#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "changes/review_window.h"
#include "core/files.h"
#include "server/executor.h"
#include "server/sync.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"

namespace {

const char* const kOdczytKopii = "Odczyt kopii cennika z serwera...";

// The server's copy lands beside the working files under this prefix and is removed at once.
std::string copy_name(const std::string& name) { return "porownanie " + name; }

bool from_history(ExportComparison& c)
{
    history::Store& st = historia.baza;
    if (!st.is_open()) return false;
    const long long id = st.last_sent(kat_ctx.firma, kat_ctx.kasa).value;
    if (id == 0) return false;
    const auto files = st.files(id);
    const auto v = st.version(id);
    if (!files.value || !v.value) {
        // The words of the last read that failed.
        const std::string& error = !v ? v.reason : files.reason;
        zapisz_debug("Przegląd zmian: wersja " + std::to_string(id) + " nieczytelna " + error);
        return false;
    }
    c.before = history::snapshot_of_files(files.value->produkty, files.value->menu);
    const std::vector<std::string> names = history::product_names(c.before);
    history::add_descriptions(c.before, st.version_descriptions(id, &names).value);
    c.opisy = true;
    c.before_ok = true;
    c.opis = "Porównanie z wersją wysłaną do kasy " + v.value->czas;
    return true;
}

// The server's copy of the working files. No copy there is a first sending; a server that
// cannot be reached or read is said as such, not taken for a first sending.
enum class ServerCopy { Read, Missing, Unreadable };

ServerCopy from_server(ExportComparison& c)
{
    const std::string names[2] = {kat_ctx.plik_produkty, kat_ctx.plik_menu};
    for (const auto& n : names) core::remove_file(local_path(copy_name(n)));
    // A slow server holds the review for seconds: the operator reads what it waits for, on a
    // window drawn again where the menu was.
    komunikat_xy(kOdczytKopii, 250, 250, 500, 100);
    // Only a look, in a session of its own: nothing of it counts against the export that may follow.
    Sesja s;
    int level = -1;
    sprawdz_serwer(s, level);
    ServerCopy got = level == 5 ? ServerCopy::Read : ServerCopy::Unreadable;
    for (const auto& n : names) {
        if (got != ServerCopy::Read) break;
        doftp(s, "exist", n, "1");
        if (!s.ok())
            got = ServerCopy::Unreadable;
        else if (s.znaleziono != 1)
            got = ServerCopy::Missing;
        else
            doftp(s, "rd", n, copy_name(n));
        if (got == ServerCopy::Read && !s.ok()) got = ServerCopy::Unreadable;
    }
    // The look tells its own failure: the review that follows only says there is no comparison.
    powiedz_okno_bledu(s.blad);
    doftp(s, "close", "", "");
    std::optional<std::string> bytes[2];
    for (int i = 0; i < 2; ++i) {
        if (got == ServerCopy::Read) bytes[i] = core::read_file(local_path(copy_name(names[i])));
        core::remove_file(local_path(copy_name(names[i])));
    }
    komunikat_xy("end", 0, 0, 0, 0);
    if (got == ServerCopy::Read && (!bytes[0] || !bytes[1])) got = ServerCopy::Unreadable;
    if (got != ServerCopy::Read) return got;
    c.before = history::snapshot_of_files(*bytes[0], *bytes[1]);
    c.before_ok = true;
    c.opis = "Porównanie z kopią cennika na serwerze";
    return got;
}

}  // namespace

ExportComparison porownanie_eksportu()
{
    ExportComparison c;
    if (from_history(c)) return c;
    switch (from_server(c)) {
    case ServerCopy::Read: break;
    case ServerCopy::Missing: c.opis = "Pierwsze wysłanie - brak wcześniejszej wersji"; break;
    case ServerCopy::Unreadable:
        zapisz_debug("Przegląd zmian: kopia cennika na serwerze nieczytelna");
        c.opis = "Nie udało się odczytać kopii cennika z serwera - brak porównania";
        break;
    }
    return c;
}

history::Review przeglad_eksportu(const Catalogue& k, const ExportComparison& c)
{
    // The catalogue as the export's save will write it, read back as the history reads a version.
    auto sending = std::make_unique<Catalogue>(k);
    normalise_sets(*sending);
    std::string produkty = products_bytes(*sending, WriteMode::Edit);
    std::string menu = menu_bytes(*sending, WriteMode::Edit);
    history::Snapshot now = history::snapshot_of_files(produkty, menu);
    // The server's copy knows no descriptions: only a version's are compared.
    if (c.opisy && historia.baza.is_open()) {
        const std::vector<std::string> names = history::product_names(now);
        history::add_descriptions(now, historia.baza.descriptions(kat_ctx.firma, kat_ctx.kasa, &names).value);
    }
    return history::review_of(*sending, now, c.before_ok ? &c.before : nullptr, core::today());
}

bool przejrzyj_przed_wyslaniem()
{
    ExportComparison c = porownanie_eksportu();
    history::Review r = przeglad_eksportu(kat, c);
    std::string title = "Przegląd zmian przed wysłaniem - " + kat_ctx.firma + " " + kat_ctx.kasa;
    return changes::pokaz_przeglad(title, c.opis, r, changes::przyciski_wysylki()) == changes::Wynik::Wyslij;
}
