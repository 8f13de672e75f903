#include "shell/startup.h"

#include "sets/details.h"
#include "sets/link_window.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/files.h"
#include "core/text.h"
#include "promotions/editor.h"
#include "shell/debug_log.h"
#include "editing/editing.h"
#include "editing/side_panel.h"
#include "shell/later.h"
#include "shell/event_loop.h"
#include "shell/folder.h"
#include "shell/messages.h"
#include "shell/registers.h"
#include "shell/saving.h"
#include "window/rows.h"

#include <QApplication>
#include <QDir>

ShellState shell;

const char* const kTytulProgramu = "taryfik";
const char* const kPytanieKolejnaKopia = "Program Rozi.Exe\r\njuż działa.\r\nCzy uruchomić kolejny?";

namespace {

int g_blokada = -1;
std::string g_plik_blokady_testu;

std::vector<std::string> podziel(const std::string& s, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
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

void reset_shell()
{
    shell = ShellState{};
    reset_kasy();
    reset_catalogue();
}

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
    auto fields = podziel(linia, '@');
    if (fields.size() < 3) return p;
    auto items = podziel(fields[2], '/');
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

std::string rekord_uruchomienia(const std::string& exe)
{
    return "@" + core::to_cp1250(exe) + "@@@@@\r\n";
}

void plik_blokady_dla_testow(const std::string& path) { g_plik_blokady_testu = path; }

std::string plik_blokady()
{
    if (!g_plik_blokady_testu.empty()) return g_plik_blokady_testu;
    const char* run = getenv("XDG_RUNTIME_DIR");
    if (run && *run && QDir(run).exists()) return std::string(run) + "/" + kTytulProgramu + ".lock";
    return "/tmp/" + std::string(kTytulProgramu) + "-" + std::to_string(getuid()) + ".lock";
}

bool zajmij_blokade(const std::string& path)
{
    zwolnij_blokade();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // Without a lock file the check cannot be made; the start goes on.
        zapisz_debug("Blokada niedostępna: " + path);
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return errno != EWOULDBLOCK;
    }
    g_blokada = fd;
    return true;
}

void zwolnij_blokade()
{
    if (g_blokada >= 0) ::close(g_blokada);
    g_blokada = -1;
}

void inicjuj_dane()
{
    reset_catalogue();
    reset_kasy();
    ks.folder_danych = QDir::currentPath().toStdString();
}

bool zatwierdz()
{
    const std::string& f = shell.parametr_firma;
    const std::string& k = shell.parametr_kasa;
    std::string problem = f.empty() || k.empty() ? "brak firmy lub kasy" : problem_nazwy(f);
    if (problem.empty()) problem = problem_nazwy(k);
    if (!problem.empty()) {
        zapisz_debug("zatwierdz: " + f + "/" + k + " - " + problem);
        return false;
    }
    // The named register is the current one for the writer, which names the export after it.
    kat_ctx.biezaca_kasa = 1;
    kat_ctx.firma = f;
    kat_ctx.kasa = k;
    kat_ctx.tryb_widoku = 0;
    kat_ctx.plik_produkty = f + "/" + k + "/produkty.baz";
    kat_ctx.plik_menu = f + "/" + k + "/menu.baz";
    wczytaj_katalog();
    return zapisz_katalog("fixex");
}

bool start_programu(const std::string& linia, const std::string& exe)
{
    // 1. Program-wide state.
    reset_shell();

    // 2. Single instance.
    if (!zajmij_blokade(plik_blokady())) {
        if (!zapytaj_o_kolejna_kopie()) return false;
    }

    // A pair of files whose replacement a crash interrupted is finished first.
    if (int n = core::finish_pair_replacements(".")) zapisz_debug("Dokończono zamianę par plików: " + std::to_string(n));

    // 3. Launch record.
    if (!core::write_file_atomic("einit.e", rekord_uruchomienia(exe))) zapisz_debug("Zapis einit.e nieudany");

    // 4, 5. Command line, initial data.
    if (linia.size() > 3) czytaj_parametry(linia);
    inicjuj_dane();

    // 6. Unattended conversion.
    if (shell.tryb_startu == "zatwierdz") {
        zatwierdz();
        return false;
    }

    // 7. Cash-register table and the register named on the command line.
    czytaj_kasy();
    if (ks.wybrana_z_parametrow != 0) {
        shell.kasa_do_otwarcia = ks.wybrana_z_parametrow;
        kat_ctx.tryb_widoku = 1;
    }

    // 8. Window, then the restart point.
    zapewnij_aplikacje();
    podlacz_zapis();
    podlacz_edycje();
    buduj_okno();
    punkt_restartu();
    return true;
}

void punkt_restartu()
{
    // The open promotion panel belongs to the register being left: dropped unsaved.
    promocje_ukryj();

    // Group mode is known before the catalogue is read, so reconciliation, the page builder
    // and the "Grupa" button agree.
    kat_ctx.tryb_grup = kat_ctx.tryb_widoku != 1;

    // The link window belongs to the set of the register being left.
    powiazanie_ukryj();
    buduj_okno();
    connect_detail_handlers();
    zadanie_raportu = 0;
    czytaj_kasy();

    int index = shell.kasa_do_otwarcia;
    shell.kasa_do_otwarcia = 0;
    ustaw_kase(index);

    if (shell.tryb_startu == "drukowanie") przejmij_pliki_druku();

    const Kasa& k = ks.kasy[kat_ctx.biezaca_kasa];
    if (!k.firma.empty() && !k.kasa.empty()) {
        zapisz_debug("======== " + k.firma + " " + k.kasa + " ========");
        if (auto damage = wczytaj_katalog(); damage && !przyjmij_uszkodzony(*damage)) ustaw_kase(0);
        // The window above was drawn from the catalogue before this read: the header takes the
        // dates just read even when the register is the same.
        lista.kasa_naglowka = 0;
    } else {
        // No catalogue for this entry: nothing of the previous register stays on screen.
        kat = Catalogue{};
    }
    ks.zaladowana_kasa = kat_ctx.biezaca_kasa;
    ks.zaladowana = ks.kasy[kat_ctx.biezaca_kasa];

    buduj_okno();
    emeni_Click(biezaca_kategoria);

    if (kat_ctx.biezaca_kasa == 0) {
        int status = 0;
        synchronizuj(status);
        if (status <= 0) komunikat("Serwer niedostępny");
    }

    komunikat_xy("end", 0, 0, 0, 0);

    ustaw_tryb(kat_ctx.tryb_widoku);
    if (kat_ctx.tryb_widoku == 1) podglad_polecenie("start", "", "");

    kat_ctx.tryb_grup = kat_ctx.tryb_widoku != 1;
    filtr4_disp(2);
    shell.grupa_wypisana.fill(false);
    pokaz_okno_glowne();
}

void petla_glowna()
{
    while (okno_glowne_otwarte()) {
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
    if (!zapisz_katalog("edit") && ostatni_blad_zapisu() && !zapytaj(kPytanieZamknac)) return false;
    zamknij_okno_druku();
    return true;
}

int uruchom(int argc, char** argv)
{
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
    std::string exe = sciezka_programu(argv[0]);
    if (!start_programu(linia_polecen(args), exe)) {
        zwolnij_blokade();
        return 0;
    }
    petla_glowna();
    zwolnij_blokade();
    return 0;
}
