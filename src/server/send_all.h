#pragma once
// "Wyślij do wszystkich kas": every register whose working files differ from what it was last
// sent, reviewed one after another and exported as the export of one register does, then
// one summary.
#include <string>
#include <vector>

struct WysylkaKasy {
    std::string firma, kasa;
    std::string wynik;  // history::kOk, kPominieto, kBlad; empty: nothing to send
    std::string opis;   // what the summary says of it
};

// The loop; returns the summary's lines. The register shown before is opened again after it.
std::vector<WysylkaKasy> wyslij_do_wszystkich_kas();

// True when the register's working files differ from the version last sent to it, or when
// it was never sent (or the history cannot tell).
bool kasa_do_wyslania(const std::string& firma, const std::string& kasa, const std::string& produkty,
                      const std::string& menu, bool* nigdy_wyslana = nullptr);
