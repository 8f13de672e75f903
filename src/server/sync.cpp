#include "server/sync.h"

#include <string>

#include "catalogue/catalogue.h"
#include "core/files.h"
#include "server/executor.h"
#include "server/markers.h"
#include "server/settings.h"
#include "base/registers.h"

namespace {

void (*g_refresh)() = nullptr;

// Company and register of the current entry of the cash-register table.
void current_register(std::string& firma, std::string& kasa)
{
    int i = kat_ctx.biezaca_kasa;
    bool valid = i >= 0 && i <= kMaxKasy;
    firma = valid ? ks.kasy[i].firma : "";
    kasa = valid ? ks.kasy[i].kasa : "";
}

// One lookup with its own result, cleared before it.
int exist(const std::string& name, const char* kind)
{
    srv.wynik_szukania = 0;
    doftp("exist", name, kind);
    return srv.wynik_szukania;
}

void drop_local(const std::string& name)
{
    std::string p = local_path(name);
    if (core::file_exists(p)) core::remove_file(p);
}

bool local_exists(const std::string& name) { return core::file_exists(local_path(name)); }

bool marker_valid(const std::string& name, int expected)
{
    return marker_value(plik_surowy(local_path(name))) == expected;
}

// In the company folder: look for "cs.s", fetch it and tell whether it is valid.
bool company_marker()
{
    int found = 0;
    if (srv.bledy_ftp == 0) found = exist("cs.s", "1");
    drop_local("cs.s");
    if (found == 1) doftp("rd", "cs.s", "cs.s");
    return srv.bledy_ftp == 0 && local_exists("cs.s") && marker_valid("cs.s", kZnacznikFirmy);
}

}  // namespace

void sprawdz_serwer(int& status)
{
    std::string firma, kasa;
    current_register(firma, kasa);
    if (firma.empty() || kasa.empty()) return;
    bool keep_open = status == -1;
    status = 0;
    srv.bledy_ftp = 0;

    doftp("open", "", "");
    if (srv.bledy_ftp == 0) status = 1;

    // The register is looked for only inside its company's folder, never in the start folder.
    bool company_found = false;
    if (srv.bledy_ftp == 0 && exist(firma, "2") == 2) {
        company_found = true;
        status = 2;
        doftp("dir", firma, "");
        if (company_marker()) status = 3;
    }

    drop_local("ds.x");
    if (srv.bledy_ftp == 0 && company_found && exist(kasa, "2") == 2) {
        status = 4;
        doftp("dir", kasa, "");
        int found = 0;
        if (srv.bledy_ftp == 0) found = exist("ds.x", "1");
        if (found == 1) doftp("rd", "ds.x", "ds.x");
    }

    if (srv.bledy_ftp == 0 && local_exists("ds.x") && marker_valid("ds.x", kZnacznikKasy)) {
        srv.kasa_potwierdzona = 1;
        status = 5;
    }

    if (!keep_open) doftp("close", "", "");
}

void synchronizuj(int& status)
{
    std::string firma, kasa;
    current_register(firma, kasa);
    status = 0;
    srv.kasa_potwierdzona = 0;
    srv.bledy_ftp = 0;

    doftp("open", "", "");
    if (srv.bledy_ftp == 0) status = 1;

    if (srv.bledy_ftp == 0 && !firma.empty() && exist(firma, "2") == 2) {
        status = 2;
        doftp("dir", firma, "");
        if (company_marker()) status = 3;

        if (srv.bledy_ftp == 0 && !kasa.empty() && exist(kasa, "2") == 2) {
            doftp("dir", kasa, "");
            int found = 0;
            if (srv.bledy_ftp == 0) found = exist("ds.x", "1");
            drop_local("ds.x");
            drop_local("aprodukty.baz");
            drop_local("amenu.baz");
            if (found == 1) doftp("rd", "ds.x", "ds.x");
            if (srv.bledy_ftp == 0) doftp("rd", "produkty.baz", "aprodukty.baz");
            if (srv.bledy_ftp == 0) doftp("rd", "menu.baz", "amenu.baz");
            if (srv.bledy_ftp == 0 && local_exists("ds.x") && marker_valid("ds.x", kZnacznikKasy)) {
                status = 4;
                srv.kasa_potwierdzona = 1;
                if (local_exists("produkty.new") && local_exists("menu.new")) {
                    if (srv.bledy_ftp == 0) wyslij_pliki({"produkty.new", "menu.new"});
                    // Level 5 only when both files really arrived.
                    if (srv.bledy_ftp == 0) status = 5;
                }
            }
        }
    }

    doftp("close", "", "");
    odswiez_okno_glowne();
}

void odswiez_okno_glowne()
{
    if (g_refresh) g_refresh();
}

void ustaw_odswiez_okno_glowne(void (*routine)()) { g_refresh = routine; }
