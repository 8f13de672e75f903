#pragma once
// Where each register stands, from the history of this folder: when its price list was last
// sent, what its status file said the last time it was read, and whether its working files
// differ from what was sent. Shown in the register popup and the register button's tooltip.
#include <string>
#include <vector>

struct Kasa;

struct StanKasy {
    std::string wyslano;      // time of the last successful send; empty: never
    std::string stan;         // the last status read, as the report said it; empty: never read
    std::string czas_stanu;   // when it was read
    bool niewyslane = false;  // the working files differ from the version sent (or none was sent)
};

StanKasy stan_kasy(const Kasa& k);
// One line: "wysłano 2027-01-10 12:00:00; kasa: ... (odczyt ...); niewysłane zmiany".
std::string opis_stanu(const StanKasy& s);
// The register popup's entries: each register's name and its line.
std::vector<std::string> pozycje_kas_ze_stanem();
// The register button's tooltip: a line per register.
std::string podpowiedz_kas();
