#include "app/startup.h"

#include "sets/details.h"
#include "sets/link_window.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <cstdio>
#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "changes/bulk_window.h"
#include "core/files.h"
#include "core/platform.h"
#include "core/split.h"
#include "core/text.h"
#include "promotions/editor.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "editing/editing.h"
#include "editing/side_panel.h"
#include "app/event_loop.h"
#include "app/folder.h"
#include "app/wiring.h"
#include "base/messages.h"
#include "server/executor.h"
#include "server/status_report.h"
#include "server/sync.h"
#include "tags/composition.h"
#include "base/registers.h"
#include "base/saving.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/category.h"
#include "window/filters.h"
#include "window/rows.h"

#include <QApplication>
#include <QDir>
#include <QWindow>

const char* const kPytanieKolejnaKopia = "Program Rozi.Exe\r\njuż działa.\r\nCzy uruchomić kolejny?";
const char* const kFolderZajety = "Ten folder danych jest już otwarty w innej kopii programu.";
const char* const kPlikBlokadyFolderu = ".taryfik.lock";

namespace {

platform::LockHandle g_blokada = -1;          // session lock
platform::LockHandle g_blokada_folderu = -1;  // data folder lock
std::string g_plik_blokady_testu;
std::function<void(int&)> g_sprawdzenie_serwera;

// Suffixes of the files the program writes through a temporary file or fetches into a ".part".
constexpr const char* kPlikiZapisywane[] = {".baz", ".fix", ".e", ".txt", ".LOG"};
constexpr const char* kPlikiPobierane[] = {".baz", ".fix", ".s", ".x"};

bool konczy_sie(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Takes over freshly delivered working files: "<name>a" replaces "<name>".
void przejmij_pliki_druku()
{
    for (const std::string& name : {kat_ctx.plik_produkty, ks.plik_produkty_fix, kat_ctx.plik_menu, ks.plik_menu_fix}) {
        std::string nowy = name + "a";
        if (!core::file_exists(nowy)) continue;
        if (core::file_exists(name)) core::remove_file(name);
        if (!core::rename_file(nowy, name)) zapisz_debug("Nie można przejąć pliku " + nowy);
    }
}

}  // namespace

std::string linia_polecen(const std::vector<std::string>& args)
{
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ' ';
        out += args[i];
    }
    return out;
}

Parametry rozbierz_parametry(const std::string& linia)
{
    Parametry p;
    if (linia.size() <= 3) return p;
    auto fields = core::split(linia, '@');
    if (fields.size() < 3) return p;
    auto items = core::split(fields[2], '/');
    if (items.size() > 1) p.firma = items[1];
    if (items.size() > 2) p.kasa = items[2];
    if (items.size() > 3) p.tryb = items[3];
    return p;
}

void czytaj_parametry(const std::string& linia)
{
    Parametry p = rozbierz_parametry(linia);
    shell.parametr_firma = p.firma;
    shell.parametr_kasa = p.kasa;
    shell.tryb_startu = p.tryb;
}

std::string rekord_uruchomienia(const std::string& exe) { return "@" + core::to_cp1250(exe) + "@@@@@\r\n"; }

void plik_blokady_dla_testow(const std::string& path) { g_plik_blokady_testu = path; }

std::string plik_blokady()
{
    if (!g_plik_blokady_testu.empty()) return g_plik_blokady_testu;
    const char* run = getenv("XDG_RUNTIME_DIR");
    if (run && *run && QDir(run).exists()) return std::string(run) + "/" + kTytulProgramu + ".lock";
    return "/tmp/" + std::string(kTytulProgramu) + "-" + platform::user_number() + ".lock";
}

bool zajmij_blokade_folderu(const std::string& path)
{
    platform::release_lock(g_blokada_folderu);
    // Readable and writable by everyone who shares the folder, whatever the umask.
    int error = 0;
    const platform::Lock l = platform::lock_file(path, 0666, true, &g_blokada_folderu, &error);
    if (l == platform::Lock::NoFile || l == platform::Lock::Failed)
        zapisz_debug("Blokada folderu niedostępna: " + path + " (" + std::strerror(error) + ")");
    return l == platform::Lock::Taken;
}

bool zajmij_blokade(const std::string& path)
{
    platform::release_lock(g_blokada);
    int error = 0;
    const platform::Lock l = platform::lock_file(path, 0600, false, &g_blokada, &error);
    // Without the session's lock file the question cannot be asked; the folder's lock
    // still keeps two copies off one folder.
    if (l == platform::Lock::NoFile) zapisz_debug("Blokada niedostępna: " + path);
    return l != platform::Lock::Busy;
}

void zwolnij_blokade()
{
    platform::release_lock(g_blokada);
    platform::release_lock(g_blokada_folderu);
}

bool plik_tymczasowy_programu(const std::string& name)
{
    // A write's "<file>.tmpXXXXXX" (six letters or digits).
    size_t tmp = name.rfind(".tmp");
    if (tmp != std::string::npos && tmp > 0 && name.size() - tmp == 10) {
        bool six =
            std::all_of(name.begin() + tmp + 4, name.end(), [](char c) { return std::isalnum((unsigned char)c); });
        std::string base = name.substr(0, tmp);
        if (six)
            for (const char* e : kPlikiZapisywane)
                if (konczy_sie(base, e) && base.size() > std::strlen(e)) return true;
    }
    // A fetch's "<file>.part".
    if (konczy_sie(name, ".part")) {
        std::string base = name.substr(0, name.size() - 5);
        for (const char* e : kPlikiPobierane)
            if (konczy_sie(base, e) && base.size() > std::strlen(e)) return true;
    }
    return false;
}

int usun_stare_pliki_tymczasowe(const std::string& folder, std::chrono::seconds wiek)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto granica = fs::file_time_type::clock::now() - wiek;
    int usuniete = 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The register folders lie two levels down; deeper trees are not the program's.
        if (it.depth() >= 3) it.disable_recursion_pending();
        const fs::directory_entry& e = *it;
        std::error_code e2;
        if (!e.is_regular_file(e2) || e.is_symlink(e2)) continue;
        if (!plik_tymczasowy_programu(e.path().filename().string())) continue;
        auto czas = e.last_write_time(e2);
        if (e2 || czas > granica) continue;
        if (fs::remove(e.path(), e2)) {
            ++usuniete;
            zapisz_debug("Usunięty pozostały plik tymczasowy: " + e.path().string());
        }
    }
    return usuniete;
}

void zawez_prawa_pliku_hasla(const std::string& path)
{
    const platform::Narrowing n = platform::narrow_to_owner(path);
    if (!n.needed) return;
    char was[8];
    std::snprintf(was, sizeof was, "%04o", n.was);
    if (n.error == 0)
        zapisz_debug(path + ": prawa zawężone z " + was + " do 0600 (plik zawiera hasło)");
    else
        zapisz_debug(path + ": nie można zawęzić praw " + was + " (" + std::strerror(n.error) + ")");
}

void sprawdzenie_serwera_dla_testow(std::function<void(int&)> f) { g_sprawdzenie_serwera = std::move(f); }

void inicjuj_dane()
{
    reset_catalogue();
    reset_kasy();
    ks.folder_danych = QDir::currentPath().toStdString();
}

std::string zatwierdz()
{
    const std::string& f = shell.parametr_firma;
    const std::string& k = shell.parametr_kasa;
    std::string problem = f.empty() || k.empty() ? "brak firmy lub kasy" : problem_nazwy(f);
    if (problem.empty()) problem = problem_nazwy(k);
    if (!problem.empty()) return problem;
    // The named register is the current one for the writer, which names the export after it.
    kat_ctx.biezaca_kasa = 1;
    kat_ctx.firma = f;
    kat_ctx.kasa = k;
    kat_ctx.tryb_widoku = ViewMode::Editing;
    kat_ctx.plik_produkty = f + "/" + k + "/produkty.baz";
    kat_ctx.plik_menu = f + "/" + k + "/menu.baz";
    // Nothing to convert: an export of an empty catalogue would replace the register's prices.
    for (const std::string* plik : {&kat_ctx.plik_produkty, &kat_ctx.plik_menu})
        if (!core::file_exists(*plik)) return "brak pliku " + *plik;
    wczytaj_katalog();
    if (!powiedz_o_zapisie(zapisz_katalog(WriteMode::FixEx)))
        return "zapis nieudany: " + f + "/" + k + "/produkty " + f + "_" + k + ".baz";
    return {};
}

bool tryb_bez_okna(const std::string& linia) { return rozbierz_parametry(linia).tryb == "zatwierdz"; }

int przebieg_zatwierdz(const std::string& linia, const std::string& exe)
{
    podlacz_warstwy();
    reset_shell();
    dopisuj_do_dziennika();
    if (!core::write_file_atomic("einit.e", rekord_uruchomienia(exe))) zapisz_debug("Zapis einit.e nieudany");
    czytaj_parametry(linia);
    inicjuj_dane();
    otworz_historie();
    std::string problem = zatwierdz();
    if (problem.empty()) return 0;
    std::string line = "zatwierdz: " + shell.parametr_firma + "/" + shell.parametr_kasa + " - " + problem;
    zapisz_debug(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
}

bool start_programu(const std::string& linia, const std::string& exe)
{
    podlacz_warstwy();
    if (tryb_bez_okna(linia)) {
        shell.kod_wyjscia = przebieg_zatwierdz(linia, exe);
        return false;
    }

    // Program-wide state.
    reset_shell();

    // Single instance: one copy per data folder, whatever the session or user; another
    // copy of this session on another folder asks first.
    if (!zajmij_blokade_folderu(kPlikBlokadyFolderu)) {
        std::fprintf(stderr, "taryfik: %s\n", kFolderZajety);
        zapewnij_aplikacje();
        komunikat_wynik(kFolderZajety);
        shell.kod_wyjscia = 1;
        return false;
    }
    if (!zajmij_blokade(plik_blokady())) {
        if (!zapytaj_o_kolejna_kopie()) {
            zwolnij_blokade();
            return false;
        }
    }

    // A pair of files whose replacement a crash interrupted is finished first.
    if (int n = core::finish_pair_replacements("."))
        zapisz_debug("Dokończono zamianę par plików: " + std::to_string(n));

    // Launch record.
    if (!core::write_file_atomic("einit.e", rekord_uruchomienia(exe))) zapisz_debug("Zapis einit.e nieudany");

    // Command line, initial data.
    if (linia.size() > 3) czytaj_parametry(linia);
    inicjuj_dane();
    otworz_historie();

    // What an interrupted run left behind (a running conversion's files are younger), and a
    // password file others could read.
    usun_stare_pliki_tymczasowe(ks.folder_danych, kWiekPlikuTymczasowego);
    zawez_prawa_pliku_hasla(local_path("serwer.log"));

    // Cash-register table and the register named on the command line.
    czytaj_kasy();
    if (ks.wybrana_z_parametrow != 0) {
        shell.kasa_do_otwarcia = ks.wybrana_z_parametrow;
        kat_ctx.tryb_widoku = ViewMode::Printing;
    }

    // Window, what the history could not say before it, then the restart point.
    zapewnij_aplikacje();
    podlacz_obsluge();
    buduj_okno();
    zaplanuj_przerzedzenie_historii(okno_glowne());
    powiedz_o_historii();
    punkt_restartu();
    return true;
}

void punkt_restartu()
{
    // The open promotion panel belongs to the register being left: dropped unsaved.
    promocje_ukryj();

    // The files are read as they are; group mode, which brings the items into step with their
    // groups, asks first when that would change a price (below).
    kat_ctx.tryb_grup = false;

    // The link window belongs to the set of the register being left.
    powiazanie_ukryj();
    buduj_okno();
    connect_detail_handlers();
    srv.zadanie_raportu = 0;
    czytaj_kasy();

    int index = shell.kasa_do_otwarcia;
    shell.kasa_do_otwarcia = 0;
    ustaw_kase(index);

    if (shell.tryb_startu == "drukowanie") przejmij_pliki_druku();

    const Kasa& k = ks.kasy[kat_ctx.biezaca_kasa];
    if (!k.firma.empty() && !k.kasa.empty()) {
        zapisz_debug("======== " + k.firma + " " + k.kasa + " ========");
        if (auto damage = wczytaj_katalog(); damage && !przyjmij_uszkodzony(*damage))
            ustaw_kase(0);
        else if (std::string brak = brak_plikow_kasy(); !brak.empty())
            komunikat_wynik(brak);
        // The window above was drawn from the catalogue before this read: the header takes the
        // dates just read even when the register is the same.
        lista.kasa_naglowka = 0;
    } else {
        // No catalogue for this entry: nothing of the previous register stays on screen.
        kat = Catalogue{};
    }
    // Nothing is saved before the answer.
    bool grupy = kat_ctx.tryb_widoku != ViewMode::Printing;
    if (grupy && kat_ctx.biezaca_kasa != 0) {
        auto in_step = std::make_unique<Catalogue>();
        grupy = zgoda_na_grupy(*in_step, kGrupyNiezgodnePliki);
        if (grupy) kat = std::move(*in_step);
    }
    kat_ctx.tryb_grup = grupy;
    ks.zaladowana_kasa = kat_ctx.biezaca_kasa;
    ks.zaladowana = ks.kasy[kat_ctx.biezaca_kasa];
    zmiana_cen_po_otwarciu(kat_ctx.biezaca_kasa);

    buduj_okno();
    emeni_Click(lista.biezaca_kategoria);

    if (kat_ctx.biezaca_kasa == 0) {
        // The window is painted first: a server that never answers holds the check for seconds.
        pokaz_okno_glowne();
        if (ui::Surface* w = okno_glowne()) w->repaint();
        ui::process_events();
        int status = 0;
        core::Result r;
        if (g_sprawdzenie_serwera)
            g_sprawdzenie_serwera(status);
        else
            r = synchronizuj(status);
        powiedz_okno_bledu(r);
        if (status <= 0) komunikat_wynik(powod_odmowy(r, "Serwer niedostępny"));
    }

    komunikat_xy("end", 0, 0, 0, 0);

    ustaw_tryb(kat_ctx.tryb_widoku);
    if (kat_ctx.tryb_widoku == ViewMode::Printing) podglad_polecenie("start", "", "");

    kat_ctx.tryb_grup = grupy;
    filtr4_disp(2);
    lista.grupa_wypisana.fill(false);
    pokaz_okno_glowne();
}

namespace {
// Set only by the start-up benchmark: the run ends once the main window has been painted on
// screen (on a window system, after it is mapped and exposed), and tells when on its output.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            const QWindow* w = static_cast<QWidget*>(o)->windowHandle();
            if (w && w->isExposed()) painted = true;
        }
        return false;
    }
    bool painted = false;
};

void report_first_paint()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const platform::Usage u = platform::process_usage();
    std::printf("first paint: %lld ns, cpu %.3f ms, peak %.3f MB\n",
                (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), u.cpu_ms, u.peak_mb);
    std::fflush(stdout);
}
}  // namespace

void petla_glowna()
{
    FirstPaint first;
    const bool end_after_paint = qEnvironmentVariableIsSet("TARYFIK_BENCH_FIRST_PAINT");
    if (end_after_paint)
        if (ui::Surface* w = okno_glowne()) w->installEventFilter(&first);
    while (okno_glowne_otwarte()) {
        if (end_after_paint && first.painted) {
            if (ui::Surface* w = okno_glowne()) w->removeEventFilter(&first);
            report_first_paint();
            return;
        }
        if (shell.kasa_do_otwarcia > 0) {
            punkt_restartu();
            continue;
        }
        czekaj_na_zdarzenie();
    }
}

bool efrm1_Close()
{
    // A failed save has been told; the operator decides whether the changes go.
    if (nie_zapisano(powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit))) && !zapytaj(kPytanieZamknac)) return false;
    zamknij_okno_druku();
    return true;
}

int uruchom(int argc, char** argv)
{
    // A crash leaves no core file: it would hold the server's password.
    if (!platform::disable_core_dumps()) std::fprintf(stderr, "taryfik: zrzuty pamięci nie wyłączone\n");
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    // The data folder first: the lock, the launch record and every file live in it.
    OpcjeFolderu folder = rozbierz_opcje_folderu(args);
    std::string blad = folder.blad;
    if (blad.empty()) przejdz_do_folderu(folder, blad);
    if (!blad.empty()) {
        std::fprintf(stderr, "taryfik: %s\n", blad.c_str());
        return 1;
    }
    args = folder.reszta;
    const std::string linia = linia_polecen(args);
    std::string exe = sciezka_programu(argv[0]);
    // Decided before any window system or lock: the conversion runs beside an open editor
    // and where no display exists.
    if (tryb_bez_okna(linia)) return przebieg_zatwierdz(linia, exe);
    if (!start_programu(linia, exe)) {
        zwolnij_blokade();
        return shell.kod_wyjscia;
    }
    petla_glowna();
    zatrzymaj_przerzedzanie_historii();
    zwolnij_blokade();
    return 0;
}
