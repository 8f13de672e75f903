#pragma once
// The header buttons of the main window and the server operations behind "Serwer".
#include <string>
#include <string_view>

#include "core/dates.h"

// The operations popup.
extern const char* const kMenuOperacji;

// A click on header button `index` (3 register, 5 new-prices date, 6 "Serwer", 7 "Drukuj",
// 8 "Promocja"; 99 the confirm step asked for by the status report). button: 1 left, 2 right.
void edata_Click(int index, int button = 1);
// The month calendar's pick of the new-prices date.
void eczas_DateClick(core::Day day);

// The operations of the popup; each is one server session.
void zapisz_na_serwerze();
void pobierz_z_serwera();
// The export first shows the review of its changes and sends only on "Wyślij do kasy".
void eksportuj_ceny();
// What a hand-over came to, as its row in the history says it.
struct WynikPrzekazania {
    const char* wynik;  // history::kOk; kPominieto when the operator chose to send nothing
                        // (another computer's copy on the server); else kBlad
    std::string opis;   // what the operator was told of it
};
// The export itself, for callers that reviewed the changes on their own; ok when every file
// arrived. In a batch (w_serii) its last word goes by itself.
WynikPrzekazania eksportuj_ceny_bez_przegladu(bool w_serii = false);
void zatwierdz_nowe_ceny();

// The six lines of the status file for an export, cp1250 with CR LF.
std::string tresc_statusu(const std::string& produkty_fix, const std::string& menu_fix, const std::string& produkty,
                          const std::string& menu);

// The products file with its header line's last-sent date replaced by its new-prices date.
// False (and `out` untouched) when the first line does not start with the identifier or its
// date fields are not closed.
bool przenies_date(std::string_view bytes, std::string& out);

// Registers the handlers of the header buttons and the calendar.
void rejestruj_przyciski_naglowka();
