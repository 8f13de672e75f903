#pragma once
// The server connection settings file "serwer.log": host, user name and password.
#include <string>
#include <string_view>

struct ServerSettings {
    std::string host;  // may carry ":port"
    std::string user;
    std::string password;
    std::string szyfrowanie;  // line 7: "tls" or "tls-implicit"; empty otherwise
};

// "#", "~", CR and LF removed; nothing else.
std::string czysc_pole(std::string_view line);

// The settings a file's bytes give; all three empty when the file is not valid.
ServerSettings parse_serwer_log(std::string_view bytes);

// The whole file byte for byte, or an empty text when it cannot be read.
std::string plik_surowy(const std::string& name);

// Reads "serwer.log" of the program folder into the three texts (UTF-8).
void czytaj_serwer_log(std::string& host, std::string& user, std::string& password);

// The encryption of this data folder: the editor's own setting (the history's settings),
// else line 7 of serwer.log. "brak", "tls" or "tls-implicit"; empty when neither sets one.
std::string szyfrowanie();
void ustaw_szyfrowanie(const std::string& tryb);
// The public key pin and the certificate fingerprint the operator trusted for a host
// ("host:port"); empty when none.
std::string klucz_serwera(const std::string& host);
std::string odcisk_serwera(const std::string& host);
void zapamietaj_klucz_serwera(const std::string& host, const std::string& pin, const std::string& odcisk);
