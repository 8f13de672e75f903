/*
 * Reports failed writes of the price list to the operator and the debug log, and settles whether a
 * register opens on a damaged catalogue. blad_zapisu words the failure and powiedz tells it;
 * zapisz_plik only returns it, so its caller has to pass it on. For damage, przyjmij_uszkodzony
 * copies the file first, then offers the last version from the history, and only then asks whether
 * to open anyway.
 */
#include "base/saving.h"

#include <optional>

#include "catalogue/catalogue.h"
#include "catalogue/damage.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/files.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"

const char* const kPytanieZamknac = "Zamknąć mimo to? Niezapisane zmiany zostaną utracone.";

core::Result blad_zapisu(const std::string& file, int error)
{
    return core::Result::failure("Nie udało się zapisać cennika: " + file + " (" + core::write_error_text(error) + ")");
}

void powiedz(const core::Result& r)
{
    if (r.ok) return;
    zapisz_debug(r.detail.empty() ? r.reason : r.detail);
    komunikat_wynik(r.reason);
}

void powiedz_o_bledzie_zapisu(const std::string& file, int error) { powiedz(blad_zapisu(file, error)); }

SaveResult powiedz_o_zapisie(SaveResult r)
{
    if (nie_zapisano(r)) powiedz_o_bledzie_zapisu(r.file, r.error);
    return r;
}

core::Result zapisz_plik(const std::string& path, std::string_view bytes)
{
    int error = 0;
    if (core::write_file_atomic(path, bytes, &error)) return core::Result::success();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    return blad_zapisu(path.substr(path.rfind('/') + 1), error);
}

std::string nazwa_kopii_uszkodzonego(const std::string& file, std::time_t when)
{
    std::tm t{};
    localtime_r(&when, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    return file + ".uszkodzony-" + stamp;
}

bool przyjmij_uszkodzony(const CatalogueDamage& damage)
{
    const std::string& file = damage.file == CatalogueFile::Products ? kat_ctx.plik_produkty : kat_ctx.plik_menu;
    // Nothing overwrites the damaged files while the question waits.
    std::optional<WstrzymanieZapisu> hold(std::in_place);

    std::string copy = nazwa_kopii_uszkodzonego(file, std::time(nullptr));
    int error = 0;
    // A file already bearing this second's stamp counts as the copy and is not overwritten.
    bool kept = core::file_exists(copy);
    if (!kept) {
        auto bytes = core::read_file(file);
        kept = bytes && core::write_file_atomic(copy, *bytes, &error);
    }
    std::string text = "Plik " + file + " jest uszkodzony: " + damage.problem + ".";
    zapisz_debug(text + (kept ? " Kopia: " + copy : " Kopii nie zapisano (" + core::write_error_text(error) + ")"));
    text += kept ? " Kopia: " + copy + "." : " Nie udało się zapisać jego kopii.";
    // The history's newest version is offered first.
    if (zaproponuj_ostatnia_wersje()) {
        // Ends the hold before the restored files are read; on the other path it lasts until the
        // function returns, past the question.
        hold.reset();
        auto again = wczytaj_katalog();  // the restored files, read as the register opens
        if (again) zapisz_debug("Przywrócona wersja: " + again->problem);
        return true;
    }
    if (zapytaj(text + "\r\nOtworzyć mimo to?")) return true;
    // The register closed, its catalogue emptied.
    kat_ctx.biezaca_kasa = 0;
    kat = Catalogue{};
    return false;
}
