/*
 * Chooses the data folder in two steps: the leading arguments are parsed into OpcjeFolderu, then
 * przejdz_do_folderu makes that choice the current folder. The caller must look at the parsed blad
 * before the second step, which does not check it. Relative file names resolve against the new
 * folder afterwards.
 */
#include "app/folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const kOpcjaFolder = "--folder";
const char* const kOpcjaFolderOperatora = "--folder-operatora";
const char* const kFolderOperatora = "Taryfik";

// The last folder option wins: "--folder A --folder-operatora x" gives Operatora with an empty
// folder, and reszta holds "x". On an error reszta stays empty and rodzaj keeps the value it had
// before the faulty option.
OpcjeFolderu rozbierz_opcje_folderu(const std::vector<std::string>& args)
{
    OpcjeFolderu o;
    size_t i = 0;
    while (i < args.size()) {
        if (args[i] == kOpcjaFolderOperatora) {
            o.rodzaj = OpcjeFolderu::Operatora;
            o.folder.clear();
            ++i;
        } else if (args[i] == kOpcjaFolder) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                o.blad = "Opcja --folder wymaga nazwy folderu.";
                return o;
            }
            o.rodzaj = OpcjeFolderu::Wskazany;
            o.folder = args[i + 1];
            i += 2;
        } else {
            break;
        }
    }
    o.reszta.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return o;
}

// Trailing slashes are dropped first: "/home/op//" gives "/home/op/Taryfik" and "/" gives
// "/Taryfik".
std::string folder_operatora(const std::string& dom)
{
    std::string d = dom;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return (d == "/" ? "" : d) + "/" + kFolderOperatora;
}

namespace {

std::string powod(int err)
{
    switch (err) {
    case ENOENT: return "folder nie istnieje";
    case ENOTDIR: return "to nie jest folder";
    case EACCES:
    case EPERM: return "brak uprawnień";
    case EROFS: return "dysk tylko do odczytu";
    case ENOSPC: return "brak miejsca na dysku";
    default: return std::strerror(err);
    }
}

// HOME goes first; when it is unset or empty, the user's entry in the password database decides.
// An empty result means neither gave a folder.
std::string katalog_domowy()
{
    const char* home = getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

}  // namespace

bool przejdz_do_folderu(const OpcjeFolderu& opcje, std::string& blad)
{
    std::string folder = opcje.folder;
    if (opcje.rodzaj == OpcjeFolderu::Biezacy) return true;
    if (opcje.rodzaj == OpcjeFolderu::Operatora) {
        std::string dom = katalog_domowy();
        if (dom.empty()) {
            blad = "Nie można ustalić folderu domowego.";
            return false;
        }
        folder = folder_operatora(dom);
        // The folder holds the server password: readable by its owner only.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            blad = "Nie można utworzyć folderu " + folder + ": " + powod(errno);
            return false;
        }
    }
    // An existing plain file of that name also passes mkdir as EEXIST; it is chdir that then
    // fails, with ENOTDIR.
    if (::chdir(folder.c_str()) != 0) {
        blad = "Nie można otworzyć folderu " + folder + ": " + powod(errno);
        return false;
    }
    return true;
}
