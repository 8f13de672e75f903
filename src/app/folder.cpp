/*
 * Reads the folder options at the front of the arguments into a choice, then makes that folder the
 * process's current one. Parsing touches no disk and leaves its error in the result;
 * przejdz_do_folderu does not look at that error, so the caller checks it first. Files opened by
 * relative path afterwards depend on the change.
 */
#include "app/folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/platform.h"

const char* const kOpcjaFolder = "--folder";
const char* const kOpcjaFolderOperatora = "--folder-operatora";
const char* const kFolderOperatora = "Taryfik";

OpcjeFolderu rozbierz_opcje_folderu(const std::vector<std::string>& args)
{
    OpcjeFolderu o;
    size_t i = 0;
    // The last option wins: "--folder A --folder-operatora x" ends as Operatora with an empty
    // folder and "x" left over.
    while (i < args.size()) {
        if (args[i] == kOpcjaFolderOperatora) {
            o.rodzaj = OpcjeFolderu::Rodzaj::Operatora;
            o.folder.clear();
            ++i;
        } else if (args[i] == kOpcjaFolder) {
            // The next argument is taken as the name whatever it looks like, even another option;
            // only a missing or empty one is refused.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                o.blad = "Opcja --folder wymaga nazwy folderu.";
                return o;
            }
            o.rodzaj = OpcjeFolderu::Rodzaj::Wskazany;
            o.folder = args[i + 1];
            i += 2;
        } else {
            break;
        }
    }
    o.reszta.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return o;
}

std::string folder_operatora(const std::string& dom)
{
    // Trailing slashes go, but one character stays: "/home/op//" gives "/home/op/Taryfik", and "/"
    // gives "/Taryfik", not "//Taryfik". An empty home would also give "/Taryfik", which is why
    // the caller refuses it first.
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

}  // namespace

bool przejdz_do_folderu(const OpcjeFolderu& opcje, std::string& blad)
{
    std::string folder = opcje.folder;
    if (opcje.rodzaj == OpcjeFolderu::Rodzaj::Biezacy) return true;
    if (opcje.rodzaj == OpcjeFolderu::Rodzaj::Operatora) {
        std::string dom = platform::home_folder();
        if (dom.empty()) {
            blad = "Nie można ustalić folderu domowego.";
            return false;
        }
        folder = folder_operatora(dom);
        // The folder holds the server password: readable by its owner only.
        int error = 0;
        if (!platform::make_private_folder(folder, &error)) {
            blad = "Nie można utworzyć folderu " + folder + ": " + powod(error);
            return false;
        }
    }
    int error = 0;
    if (!platform::change_folder(folder, &error)) {
        blad = "Nie można otworzyć folderu " + folder + ": " + powod(error);
        return false;
    }
    return true;
}
