/*
 * Walks the registers in turn and sends the price lists that differ from what was last sent, each
 * after its own review. The walk moves the shared register context and catalogue from one register
 * to the next, so the screen's edits are saved first and the register shown is set again at the
 * end. Each register visited leaves a row, and the rows make up the closing summary.
 */
#include "server/send_all.h"

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "changes/review_window.h"
#include "changes/summary_window.h"
#include "core/files.h"
#include "server/executor.h"
#include "server/export_review.h"
#include "server/operations.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/registers.h"
#include "base/saving.h"
#include "base/shell_state.h"
#include "window/rows.h"

namespace {

const char* const kAnulowano = "Anulowano wysyłanie do wszystkich kas";

std::vector<changes::Przycisk> buttons()
{
    return {{"Wyślij do kasy", changes::Wynik::Wyslij, true},
            {"Pomiń", changes::Wynik::Pomin, false},
            {"Anuluj wszystko", changes::Wynik::AnulujWszystko, false}};
}

// What the review compares with: the version last sent, or nothing for a register never sent.
ExportComparison comparison(bool never_sent)
{
    // Only a register known to be new gets the empty comparison, where just the description is
    // set.
    if (!never_sent || !historia.baza.is_open()) return porownanie_eksportu();
    ExportComparison c;
    c.opis = "Pierwsze wysłanie - brak wcześniejszej wersji";
    return c;
}

}  // namespace

bool kasa_do_wyslania(const std::string& firma, const std::string& kasa, const std::string& produkty,
                      const std::string& menu, bool* nigdy_wyslana)
{
    if (nigdy_wyslana) *nigdy_wyslana = false;
    // Without a history nothing proves the register unchanged, so it is offered for sending, and
    // nigdy_wyslana stays false.
    if (!historia.baza.is_open()) return true;
    const long long id = historia.baza.last_sent(firma, kasa).value;
    if (id == 0) {
        if (nigdy_wyslana) *nigdy_wyslana = true;
        return true;
    }
    const auto sent = historia.baza.files(id).value;
    auto p = core::read_file(produkty);
    auto m = core::read_file(menu);
    // A missing working file also answers true; the batch then reports it through brak_plikow_kasy
    // instead of passing the register off as unchanged.
    return !sent || !p || !m || sent->produkty != *p || sent->menu != *m;
}

std::vector<WysylkaKasy> wyslij_do_wszystkich_kas()
{
    std::vector<WysylkaKasy> out;
    // Kept because ustaw_kase below moves through the registers.
    const int shown = kat_ctx.biezaca_kasa;
    // What is on the screen is in the working files before anything is compared.
    if (shown > 0) powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
    czytaj_kasy();

    bool cancelled = false;
    for (int e = 1; e <= kMaxKasy; ++e) {
        const Kasa k = ks.kasy[e];
        // The first wholly blank entry ends the walk; entries after a gap are not visited.
        if (k.firma.empty() && k.kasa.empty()) break;
        // Comes before the comparison, which takes its file names from kat_ctx.
        ustaw_kase(e);
        WysylkaKasy row{k.firma, k.kasa, "", ""};
        // Keeps the summary row and the history row the same. The send branch fills its row from
        // WynikPrzekazania instead, as that already says what the export's own history row says.
        auto record = [&](const char* wynik, const std::string& opis) {
            row.wynik = wynik;
            row.opis = opis;
            zapisz_przekazanie_wynik(history::kEksport, wynik, opis);
        };
        bool never = false;
        // Tested before the cancel flag, so an unchanged register keeps an empty result and gets
        // no history row even after a cancel. If the first of three is cancelled, the second is
        // unchanged and the third changed, the summary says "pominięto", "bez zmian", "pominięto".
        if (!kasa_do_wyslania(k.firma, k.kasa, kat_ctx.plik_produkty, kat_ctx.plik_menu, &never)) {
            row.opis = "Bez zmian od ostatniego wysłania";
            out.push_back(row);
            continue;
        }
        // Cancelling does not leave the loop: each later register with something to send is still
        // recorded as skipped.
        if (cancelled) {
            record(history::kPominieto, kAnulowano);
            out.push_back(row);
            continue;
        }
        if (std::string brak = brak_plikow_kasy(); !brak.empty()) {
            record(history::kBlad, brak);
            out.push_back(row);
            continue;
        }
        // Unlike przelacz_kase, damage is not put to the operator here; the register is recorded
        // as failed and the batch goes on.
        if (auto damage = wczytaj_katalog()) {
            record(history::kBlad, "Uszkodzony plik: " + damage->problem);
            out.push_back(row);
            continue;
        }
        const ExportComparison c = comparison(never);
        const history::Review review = przeglad_eksportu(kat, c);
        const std::string title = "Przegląd zmian przed wysłaniem - " + k.firma + " " + k.kasa;
        switch (changes::pokaz_przeglad(title, c.opis, review, buttons(), changes::Wynik::AnulujWszystko)) {
        case changes::Wynik::Wyslij: {
            const WynikPrzekazania w = eksportuj_ceny_bez_przegladu(true);
            row.wynik = w.wynik;
            if (row.wynik == history::kOk)
                row.opis = "Wysłano";
            else
                row.opis = w.opis.empty() ? "Wysyłanie nieudane" : w.opis;
            break;
        }
        case changes::Wynik::Pomin: record(history::kPominieto, "Pominięto"); break;
        // Any answer other than send or skip cancels the rest too.
        default:
            cancelled = true;
            record(history::kPominieto, kAnulowano);
            break;
        }
        zapisz_debug("Wyślij do wszystkich kas: " + k.firma + " " + k.kasa + " - " + row.opis);
        out.push_back(row);
    }

    // Back to the register that was shown; the main loop opens it again.
    ustaw_kase(shown);
    // The catalogue still holds the last register loaded by the loop, so the shown one is read
    // again.
    if (shown > 0) wczytaj_katalog();
    shell.kasa_do_otwarcia = shown;
    lista.kasa_naglowka = 0;

    std::vector<std::vector<std::string>> lines;
    for (const WysylkaKasy& w : out) {
        const char* word = w.wynik == history::kOk          ? "wysłano"
                           : w.wynik == history::kBlad      ? "błąd"
                           : w.wynik == history::kPominieto ? "pominięto"
                                                            : "bez zmian";
        // The description only where it says more than the word.
        const bool same = !w.opis.empty() && w.opis.substr(1) == std::string(word).substr(1) &&
                          std::tolower(static_cast<unsigned char>(w.opis[0])) == word[0];
        // "Wysłano" matches "wysłano" apart from the capital, so its description is left blank;
        // "Bez zmian od ostatniego wysłania" says more than "bez zmian" and is shown.
        lines.push_back({w.firma + " " + w.kasa, word, same ? std::string() : w.opis});
    }
    changes::pokaz_podsumowanie("Wyślij do wszystkich kas - podsumowanie", "Wynik wysyłania do kas:", lines);
    return out;
}
