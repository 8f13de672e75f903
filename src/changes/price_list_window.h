#pragma once
// "Drukuj cennik": the current register's price list for the guests. Asks whether the
// pending prices are the ones to print, lists what lacks a portion ("Uzupełnij" leads to the
// item), shows the pages, then prints them as one job and saves them as PDF on the Desktop.
#include <string>
#include <vector>

void drukuj_cennik_kasy();

// What the last check and preview showed (tests).
std::vector<std::string> wiersze_brakow_porcji();
int strony_podgladu_cennika();
// The preview's page `page` as painted there (tests).
class QImage;
QImage obraz_podgladu_cennika();

// The window closed and forgotten, as at the start.
void reset_price_list_window();
