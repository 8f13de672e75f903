#pragma once
// The data folder the editor works in: the current folder, one named with --folder DIR, or the
// operator's own folder (~/Taryfik) for starts from the desktop menu.
#include <string>
#include <vector>

extern const char* const kOpcjaFolder;           // --folder DIR
extern const char* const kOpcjaFolderOperatora;  // --folder-operatora
extern const char* const kFolderOperatora;       // its name in the home folder

struct OpcjeFolderu {
    enum class Rodzaj { Biezacy, Wskazany, Operatora } rodzaj = Rodzaj::Biezacy;
    std::string folder;               // Wskazany: the folder named
    std::vector<std::string> reszta;  // the arguments left for the command line
    std::string blad;                 // not empty: the options cannot be used
};

// Takes the folder options from the front of the arguments; everything from the first other
// argument on is left for the command line, as it always was.
OpcjeFolderu rozbierz_opcje_folderu(const std::vector<std::string>& args);

// The operator's folder in the home folder `dom`.
std::string folder_operatora(const std::string& dom);

// Makes the chosen folder the current one; the operator's folder is created (empty) when it
// does not exist yet. False with the reason in `blad` when that cannot be done.
bool przejdz_do_folderu(const OpcjeFolderu& opcje, std::string& blad);
