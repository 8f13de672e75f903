#include "server/other_computer.h"

#include <memory>
#include <optional>

#include "catalogue/catalogue.h"
#include "catalogue/damage.h"
#include "catalogue/reader.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "changes/conflict_window.h"
#include "history/review.h"
#include "changes/review_window.h"
#include "core/files.h"
#include "history/merge.h"
#include "history/sha256.h"
#include "server/executor.h"
#include "server/ftp.h"
#include "server/sync.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"
#include "base/shell_state.h"
#include "window/rows.h"

const char* const kNowszaWersjaNaSerwerze =
    "Na serwerze jest nowsza wersja cennika tej kasy (zapisana z innego komputera)";
const char* const kZmianyNieWyslane = "Pliki tej kasy mają zmiany, których nie ma na serwerze";

namespace {

const char* const kNieOdczytano = "Nie można odczytać kopii z serwera";
const char* const kNicNieWyslano = "Nic nie wysłano";
const char* const kPolaczono = "Połączono zmiany z innego komputera";

// The server's copy lands beside the working files under this prefix and is removed at once.
std::string copy_name(const std::string& name) { return "serwer " + name; }

// The version this folder last sent or took, and its files; none when there is none.
struct Shared {
    long long id = 0;
    std::optional<history::Pliki> files;
};

Shared shared_version()
{
    Shared s;
    const auto id = historia.baza.last_exchanged(kat_ctx.firma, kat_ctx.kasa);
    core::Result read = id;
    s.id = id.value;
    if (s.id != 0) {
        auto files = historia.baza.files(s.id);
        read = files;
        s.files = std::move(files.value);
    }
    if (!read) zapisz_debug("Kontrola serwera: " + read.reason);
    return s;
}

// True when the bytes are what this folder last wrote to or took from that server file.
// Hand-overs of older files say it only through their version (the working pair). A folder
// that never handed this register over knows nothing to compare with: its first upload goes
// as before, with the export's review of the server's copy.
bool known(const std::string& name, std::string_view bytes, const Shared& shared)
{
    if (auto h = historia.baza.known_server_file(kat_ctx.firma, kat_ctx.kasa, name).value)
        return *h == history::sha256_hex(bytes);
    if (!shared.files) return shared.id == 0;
    return bytes == (name == kat_ctx.plik_produkty ? shared.files->produkty : shared.files->menu);
}

// A pair as the editor would save it, sets priced as sums worked out: a copy never saved by
// the editor shows no set price changes that are only the sums filled in.
history::Snapshot saved_snapshot(std::string_view produkty, std::string_view menu)
{
    auto k = std::make_unique<Catalogue>();
    read_catalogue(&produkty, &menu, *k, ReadEnv{});
    normalise_sets(*k);
    return history::snapshot_of(*k);
}

std::string local_time(long long seconds) { return seconds > 0 ? history::czas_text(std::time_t(seconds)) : ""; }

void reload_register()
{
    wczytaj_katalog();
    shell.kasa_do_otwarcia = kat_ctx.biezaca_kasa;
    lista.kasa_naglowka = 0;
}

struct Merged {
    bool written = false;  // the working files hold the merge
    std::string text;      // the operator's last word
    long long theirs = 0;  // the version of the server's files
    std::string summary;
};

// The server's changes since the shared version taken into the working files. With
// `own_row` the fetch it is gets a hand-over row of its own (an upload's row keeps what it
// compared); else the caller's row takes the files.
Merged merge(const Shared& shared, const std::string& ours_p, const std::string& ours_m, const std::string& theirs_p,
             const std::string& theirs_m, const std::string& time, bool own_row)
{
    Merged out;
    const std::string_view tp(theirs_p), tm(theirs_m);
    if (auto d = find_damage(tp, tm)) {
        zapisz_debug("Kontrola serwera: kopia na serwerze uszkodzona: " + d->problem);
        out.text = "Uszkodzona kopia na serwerze";
        return out;
    }
    const history::MergePlan plan =
        history::merge_plan(shared.files ? &*shared.files : nullptr, ours_p, ours_m, theirs_p, theirs_m);
    // What the carry rule does not take would be gone with the next upload: asked first.
    if (!plan.not_carried.empty() &&
        !zapytaj("Zmian z serwera, których nie można połączyć (menu, grupy, składy, promocje, nowe i usunięte "
                 "pozycje): " +
                 std::to_string(plan.not_carried.size()) + ". Połączyć pozostałe?")) {
        out.text = "Anulowano łączenie zmian";
        return out;
    }
    auto picks = changes::wybierz_w_konfliktach(plan.conflicts);
    if (!picks) {
        out.text = "Anulowano łączenie zmian";
        return out;
    }

    auto k = std::make_unique<Catalogue>();
    const std::string_view op(ours_p), om(ours_m);
    ReadEnv env;
    env.tryb_grup = true;
    read_catalogue(&op, &om, *k, env);
    const history::CarryResult result = history::apply_merge(plan, *picks, *k);
    const std::string produkty = products_bytes(*k, WriteMode::Edit);
    const std::string menu = menu_bytes(*k, WriteMode::Edit);

    history::Store& st = historia.baza;
    // Both sides stay in the history: this folder's files, then the server's as fetched.
    st.record_version(kat_ctx.firma, kat_ctx.kasa, history::Rodzaj::zapis, ours_p, ours_m);
    out.theirs = st.record_version(kat_ctx.firma, kat_ctx.kasa, history::Rodzaj::pobranie, theirs_p, theirs_m, true).id;
    std::string failed;
    int error = 0;
    if (!core::replace_pair(kat_ctx.plik_produkty, produkty, kat_ctx.plik_menu, menu, &failed, &error)) {
        const std::string name = failed.substr(failed.rfind('/') + 1);
        zapisz_debug("Kontrola serwera: zapis połączonych plików nieudany: " + name);
        out.text = core::write_error_text(error) + ": " + name;
        return out;
    }
    out.written = true;
    out.summary = history::carry_summary(result);
    if (!plan.not_carried.empty())
        out.summary += ", bez " + std::to_string(plan.not_carried.size()) + " zmian spoza cen, VAT i nazw";
    // From now on the server's files are the ones this folder knows.
    auto compared = std::move(historia.pliki_serwera);
    historia.pliki_serwera.clear();
    zapamietaj_plik_serwera('r', kat_ctx.plik_produkty, theirs_p);
    zapamietaj_plik_serwera('r', kat_ctx.plik_menu, theirs_m);
    if (own_row) {
        zapisz_przekazanie(history::kPobranie, true, "Połączono ze zmianami z innego komputera: " + out.summary,
                           out.theirs);
        historia.pliki_serwera = std::move(compared);
        historia.inny_komputer = time;
    }
    st.record_version(kat_ctx.firma, kat_ctx.kasa, history::Rodzaj::zapis, produkty, menu);
    zapisz_debug("Kontrola serwera: połączono z plikami z serwera: " + out.summary);
    reload_register();
    return out;
}

}  // namespace

std::string czas_plikow_na_serwerze()
{
    long long newest = 0;
    for (const std::string* n : {&kat_ctx.plik_produkty, &kat_ctx.plik_menu}) {
        long long t = 0;
        if (ftp::file_time(*n, t) && t > newest) newest = t;
    }
    return local_time(newest);
}

void odnotuj_wyslany(const std::string& nazwa)
{
    if (auto bytes = core::read_file(local_path(nazwa))) zapamietaj_plik_serwera('w', nazwa, *bytes);
}

void odnotuj_pobrane(std::string_view produkty, std::string_view menu)
{
    zapamietaj_plik_serwera('r', kat_ctx.plik_produkty, produkty);
    zapamietaj_plik_serwera('r', kat_ctx.plik_menu, menu);
    if (!historia.baza.is_open()) return;
    const Shared shared = shared_version();
    if (!known(kat_ctx.plik_produkty, produkty, shared) || !known(kat_ctx.plik_menu, menu, shared))
        historia.inny_komputer = czas_plikow_na_serwerze();
}

KontrolaSerwera sprawdz_zmiany_na_serwerze(Sesja& s)
{
    KontrolaSerwera out;
    if (!historia.baza.is_open()) return out;  // nothing known to compare with
    const std::string names[2] = {kat_ctx.plik_produkty, kat_ctx.plik_menu};
    std::optional<std::string> ours[2], theirs[2];
    for (int i = 0; i < 2; ++i) ours[i] = core::read_file(local_path(names[i]));
    if (!ours[0] || !ours[1]) return out;  // the upload itself says what is missing

    bool read_ok = s.ok();
    for (int i = 0; i < 2 && read_ok; ++i) {
        const std::string copy = local_path(copy_name(names[i]));
        core::remove_file(copy);
        doftp(s, "exist", names[i], "1");
        if (!s.ok()) {
            read_ok = false;
        } else if (s.znaleziono == 1) {
            doftp(s, "rd", names[i], copy_name(names[i]));
            theirs[i] = core::read_file(copy);
            read_ok = s.ok() && theirs[i].has_value();
        }
        core::remove_file(copy);
    }
    if (!read_ok) {
        zapisz_debug("Kontrola serwera: kopia cennika na serwerze nieczytelna");
        doftp(s, "close", "", "");
        return {false, false, kNieOdczytano, kNieOdczytano};
    }
    for (int i = 0; i < 2; ++i)
        if (theirs[i]) zapamietaj_plik_serwera('p', names[i], *theirs[i]);

    // A file another computer wrote: not what this folder last knew there, nor what it sends now.
    const Shared shared = shared_version();
    bool other = false;
    for (int i = 0; i < 2; ++i)
        if (theirs[i] && *theirs[i] != *ours[i] && !known(names[i], *theirs[i], shared)) other = true;
    if (!other) return out;

    const std::string time = czas_plikow_na_serwerze();
    historia.inny_komputer = time;
    zapisz_debug("Kontrola serwera: " + std::string(kNowszaWersjaNaSerwerze) + ", plik z " +
                 (time.empty() ? "?" : time));
    doftp(s, "close", "", "");
    out.dalej = false;

    // The other side's changes: the server's copy against the version this folder last knew.
    const std::string tp = theirs[0] ? *theirs[0] : *ours[0];
    const std::string tm = theirs[1] ? *theirs[1] : *ours[1];
    auto server = std::make_unique<Catalogue>();
    const std::string_view tpv(tp), tmv(tm);
    read_catalogue(&tpv, &tmv, *server, ReadEnv{});
    normalise_sets(*server);
    const history::Snapshot now = history::snapshot_of(*server);
    const history::Snapshot before =
        shared.files ? saved_snapshot(shared.files->produkty, shared.files->menu) : saved_snapshot(*ours[0], *ours[1]);
    history::Review r = history::review_of(*server, now, &before, core::today());
    r.refusals.clear();
    r.warnings.clear();
    std::string title = "Zmiany z innego komputera - " + kat_ctx.firma + " " + kat_ctx.kasa;
    if (!time.empty()) title += " (plik na serwerze z " + time + ")";
    const std::vector<changes::Przycisk> keys = {{"Pobierz i połącz", changes::Wynik::Zastosuj, false},
                                                 {"Wyślij mimo to", changes::Wynik::Wyslij, false},
                                                 {"Anuluj", changes::Wynik::Anuluj, false}};
    switch (changes::pokaz_przeglad(title, kNowszaWersjaNaSerwerze, r, keys)) {
    case changes::Wynik::Zastosuj: {
        const Merged m = merge(shared, *ours[0], *ours[1], tp, tm, time, true);
        // Merged, nothing is sent: the operator looks at the result and sends again.
        out.pominieto = true;
        out.powod =
            m.written ? "Połączono ze zmianami z innego komputera (" + m.summary + "). Nic nie wysłano." : m.text;
        out.komunikat = m.written ? kPolaczono : m.text;
        return out;
    }
    case changes::Wynik::Wyslij: break;
    default:
        out.pominieto = true;
        out.powod = "Anulowano: " + std::string(kNowszaWersjaNaSerwerze);
        out.komunikat = kNicNieWyslano;
        return out;
    }
    if (!zapytaj("Wysłać mimo to? Zmiany zapisane na serwerze z innego komputera zostaną zastąpione.")) {
        out.pominieto = true;
        out.powod = "Anulowano: " + std::string(kNowszaWersjaNaSerwerze);
        out.komunikat = kNicNieWyslano;
        return out;
    }
    zapisz_debug("Kontrola serwera: wysłano mimo zmian z innego komputera");
    int level = -1;
    sprawdz_serwer(s, level);
    if (level != 5) {
        out.powod = out.komunikat = powod_odmowy(s.blad, "Nie jesteś zalogowany");
        doftp(s, "close", "", "");
        return out;
    }
    out.dalej = true;
    return out;
}

PrzedPobraniem przed_pobraniem(Sesja& s, const std::string& produkty, const std::string& menu)
{
    PrzedPobraniem out;
    if (!historia.baza.is_open()) return out;
    auto ours_p = core::read_file(local_path(kat_ctx.plik_produkty));
    auto ours_m = core::read_file(local_path(kat_ctx.plik_menu));
    if (!ours_p || !ours_m || (*ours_p == produkty && *ours_m == menu)) return out;
    // Changes of this folder that never reached the server: only those a fetch would lose.
    const Shared shared = shared_version();
    if (!shared.files || (shared.files->produkty == *ours_p && shared.files->menu == *ours_m)) return out;

    const bool other = !known(kat_ctx.plik_produkty, produkty, shared) || !known(kat_ctx.plik_menu, menu, shared);
    const std::string time = other ? czas_plikow_na_serwerze() : "";
    doftp(s, "close", "", "");
    // What the fetch would take away: this folder's files against the server's.
    auto mine = std::make_unique<Catalogue>();
    const std::string_view p(*ours_p), m(*ours_m);
    read_catalogue(&p, &m, *mine, ReadEnv{});
    normalise_sets(*mine);
    const history::Snapshot server = saved_snapshot(produkty, menu);
    history::Review r = history::review_of(*mine, history::snapshot_of(*mine), &server, core::today());
    r.refusals.clear();
    r.warnings.clear();
    const std::vector<changes::Przycisk> keys = {{"Pobierz i połącz", changes::Wynik::Zastosuj, false},
                                                 {"Zastąp pobranymi", changes::Wynik::Wyslij, false},
                                                 {"Anuluj", changes::Wynik::Anuluj, false}};
    const std::string title = "Pobieranie z serwera - " + kat_ctx.firma + " " + kat_ctx.kasa;
    switch (changes::pokaz_przeglad(title, kZmianyNieWyslane, r, keys)) {
    case changes::Wynik::Wyslij: out.wynik = PrzedPobraniem::Wynik::Zastap; return out;
    case changes::Wynik::Zastosuj: break;
    default:
        out.wynik = PrzedPobraniem::Wynik::Anuluj;
        out.powod = "Anulowano: " + std::string(kZmianyNieWyslane);
        out.komunikat = "Odczyt anulowany";
        return out;
    }
    if (other) historia.inny_komputer = time;
    const Merged merged = merge(shared, *ours_p, *ours_m, produkty, menu, time, false);
    if (!merged.written) {
        out.wynik = PrzedPobraniem::Wynik::Anuluj;
        out.powod = out.komunikat = merged.text;
        return out;
    }
    out.wynik = PrzedPobraniem::Wynik::Polaczono;
    out.wersja = merged.theirs;
    out.powod = "Odczyt udany - połączono z plikami tej kasy (" + merged.summary + ")";
    out.komunikat = "Odczyt udany - połączono zmiany";
    return out;
}
