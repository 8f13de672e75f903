/*
 * Sums up each register from two sources: the hand-over history gives the last good send and the
 * last status read, and a byte comparison of the working files with the version last sent tells
 * whether changes wait. The popup and the tooltip put the same one-line description beside the
 * register names.
 */
#include "server/register_state.h"

#include "base/history_service.h"
#include "base/registers.h"
#include "core/files.h"
#include "history/store.h"

StanKasy stan_kasy(const Kasa& k)
{
    StanKasy s;
    // Stays true on the early returns, so a closed history or a register never sent counts as
    // unsent.
    s.niewyslane = true;
    if (!historia.baza.is_open() || k.firma.empty()) return s;
    for (const history::Przekazanie& p : historia.baza.handovers(k.firma, k.kasa).value) {
        if (p.wynik != history::kOk) continue;
        // Keeps the first successful row of each kind, which is the latest only while handovers
        // lists the newest first.
        if (s.wyslano.empty() && p.operacja == history::kEksport) s.wyslano = p.czas;
        if (s.stan.empty() && p.operacja == history::kStatus) {
            s.stan = p.szczegoly;
            s.czas_stanu = p.czas;
        }
        if (!s.wyslano.empty() && !s.stan.empty()) break;
    }
    const long long sent = historia.baza.last_sent(k.firma, k.kasa).value;
    if (sent == 0) return s;
    const auto files = historia.baza.files(sent).value;
    const std::string name = k.firma + "_" + k.kasa + ".baz";
    const auto produkty = core::read_file("produkty " + name);
    const auto menu = core::read_file("menu " + name);
    // A version or file that cannot be read also counts as unsent.
    s.niewyslane = !files || !produkty || !menu || files->produkty != *produkty || files->menu != *menu;
    return s;
}

std::string opis_stanu(const StanKasy& s)
{
    std::string out = s.wyslano.empty() ? "jeszcze nie wysłano" : "wysłano " + s.wyslano;
    if (s.stan.empty())
        out += "; stanu kasy nie odczytano";
    else
        out += "; kasa: " + s.stan + " (odczyt " + s.czas_stanu + ")";
    if (s.niewyslane) out += "; niewysłane zmiany";
    return out;
}

std::vector<std::string> pozycje_kas_ze_stanem()
{
    std::vector<std::string> out = pozycje_listy_kas();
    // Position 0 of the list is entry 1 of ks.kasy, hence the shift.
    for (size_t i = 0; i < out.size(); ++i) out[i] += "   -   " + opis_stanu(stan_kasy(ks.kasy[i + 1]));
    return out;
}

std::string podpowiedz_kas()
{
    std::string out;
    const std::vector<std::string> names = pozycje_listy_kas();
    for (size_t i = 0; i < names.size(); ++i) {
        if (!out.empty()) out += "\n";
        out += names[i] + ": " + opis_stanu(stan_kasy(ks.kasy[i + 1]));
    }
    return out;
}
