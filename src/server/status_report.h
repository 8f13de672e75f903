#pragma once
// The operation status report: what the cash register wrote into "aktualizacja.baz".
#include <string>
#include <string_view>

#include "core/dates.h"

struct StatusReport {
    std::string text;      // for estatus(0), with its CR and LF
    int level = 0;         // srv.zadanie_raportu for it; 0 leaves it as it was
    bool confirm = false;  // show the confirm and return buttons
};

// The report a status file's bytes give. date_caption is the new-prices button's caption,
// new_prices the day it stands for (0: none), today the day now.
StatusReport raport_z_pliku(std::string_view bytes, const std::string& date_caption, core::Day new_prices,
                            core::Day today);

// The report popup's buttons: 1 " X ", 2 "Zatwierdź nowe ceny", 3 "Powrót do edycji cen" close it;
// 2 after a report of activated prices then confirms them.
void estatus_Click(int index);

// Fetches the status file of the current register and shows the report in estatus.
void raport_statusu();
