#pragma once
// The server connection settings file "serwer.log": host, user name and password.
#include <string>
#include <string_view>

struct ServerSettings {
    std::string host;      // may carry ":port"
    std::string user;
    std::string password;
};

// "#", "~", CR and LF removed; nothing else.
std::string czysc_pole(std::string_view line);

// The settings a file's bytes give; all three empty when the file is not valid.
ServerSettings parse_serwer_log(std::string_view bytes);

// The whole file byte for byte, or an empty text when it cannot be read.
std::string plik_surowy(const std::string& name);

// Reads "serwer.log" of the program folder into the three texts (UTF-8).
void czytaj_serwer_log(std::string& host, std::string& user, std::string& password);
