/*
 * Switches the editor to a register and adds one from two typed names. Adding checks the names,
 * picks an entry, lets a callback confirm the register, puts the server's pair in place as working
 * files, then ends in the ordinary switch. The callback takes no names: the register goes into ks
 * and kat_ctx before it runs, and the answer comes back in srv.kasa_potwierdzona.
 */
#include "server/register_add.h"

#include "base/messages.h"
#include "base/registers.h"
#include "base/saving.h"
#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "core/files.h"
#include "core/text.h"
#include "server/executor.h"
#include "server/settings_window.h"
#include "server/sync.h"
#include "window/build.h"
#include "window/category.h"
#include "window/filters.h"
#include "window/rows.h"

namespace {

bool kopiuj_plik(const std::string& from, const std::string& to)
{
    auto bytes = core::read_file(from);
    return bytes && core::write_file_atomic(to, *bytes);
}

}  // namespace

void przelacz_kase(int index)
{
    // Listed registers start at entry 1, so an index out of range falls back to 0.
    if (index < 0 || index > kMaxKasy) index = 0;
    kat_ctx.biezaca_kasa = index;
    srv.kasa_potwierdzona = 0;
    ustaw_kase(index);
    const Kasa& k = ks.kasy[index];
    if (!k.firma.empty() && !k.kasa.empty()) {
        // When damage is found and not accepted, entry 0 becomes the current one, so zaladowana
        // below never records the refused register.
        if (auto damage = wczytaj_katalog(); damage && !przyjmij_uszkodzony(*damage)) {
            ustaw_kase(0);
            index = 0;
        }
        ks.zaladowana_kasa = index;
        ks.zaladowana = ks.kasy[index];
        if (index != 0)
            if (std::string brak = brak_plikow_kasy(); !brak.empty()) komunikat_wynik(brak);
    }
    przebuduj_liste();
    emeni_Click(lista.biezaca_kategoria);
}

int dodaj_kase(const std::string& firma_in, const std::string& kasa_in, const std::function<void(int&)>& sync)
{
    Kasa nowa{core::trim(firma_in), core::trim(kasa_in)};
    if (nowa.firma.empty()) {
        komunikat_wynik("Podaj nazwę firmy");
        return 0;
    }
    if (nowa.kasa.empty()) {
        komunikat_wynik("Podaj nazwę kasy");
        return 0;
    }
    for (const std::string* name : {&nowa.firma, &nowa.kasa}) {
        std::string problem = problem_nowej_nazwy(*name);
        if (!problem.empty()) {
            komunikat_wynik(problem);
            return 0;
        }
    }

    czytaj_kasy();
    // A register already listed is switched to as it is; a new one takes the first free entry.
    int entry = 0;
    bool juz_jest = false;
    for (int i = 1; i <= kMaxKasy && !entry; ++i)
        if (takie_same(ks.kasy[i], nowa)) entry = i, juz_jest = true;
    // Runs only when the whole list holds no match. With entry 1 free and the same register in
    // entry 2, the result is 2 and not a second listing in 1.
    for (int i = 1; i <= kMaxKasy && !entry; ++i)
        if (ks.kasy[i].firma.empty() && ks.kasy[i].kasa.empty()) entry = i;
    if (!entry) {
        komunikat_wynik("Brak miejsca na kolejną kasę");
        return 0;
    }
    kat_ctx.biezaca_kasa = entry;
    ks.kasy[entry] = nowa;

    int status = 0;
    sync(status);
    if (srv.kasa_potwierdzona != 1) {
        komunikat_wynik("Nieprawidłowe dane");
        return 0;
    }
    // Used up here, so a later add needs a confirmation of its own.
    srv.kasa_potwierdzona = 0;
    if (!core::file_exists("aprodukty.baz") || !core::file_exists("amenu.baz")) return 0;

    ustaw_kase(entry);
    ustaw_przycisk_kasy(nowa.firma + " " + nowa.kasa);
    if (juz_jest)
        komunikat_wynik("Taka kasa już jest");
    else
        dopisz_kase();
    // A listed register's working files may hold unsent changes: the server's copy is taken
    // only when it has none.
    if (!juz_jest || (!core::file_exists(kat_ctx.plik_produkty) && !core::file_exists(kat_ctx.plik_menu))) {
        // Both working files must be absent for a listed register: if just one is there, neither
        // is copied. The copies come before przelacz_kase, which loads the catalogue.
        kopiuj_plik("aprodukty.baz", kat_ctx.plik_produkty);
        kopiuj_plik("amenu.baz", kat_ctx.plik_menu);
    }
    przelacz_kase(entry);
    okno_serwera_przelacz(0, "off");
    return entry;
}

// The result of the add is not needed: it turns the window off itself once it succeeds.
void eserwerkey_Click(int index)
{
    if (index == 0) {
        dodaj_kase(tekst_okna_serwera(0), tekst_okna_serwera(1),
                   [](int& level) { powiedz_okno_bledu(synchronizuj(level)); });
    } else if (index == 1) {
        okno_serwera_przelacz(0, "off");
        wroc_do_zaladowanej_kasy();
    }
}
