/*
 * Walks the server from the start folder into the company's and then the register's folder and
 * reports how far it got. sprawdz_serwer only probes, while synchronizuj also downloads the
 * catalogue and sends the new files. Most steps wait for s.ok(), so after a failure the level
 * stays where it was. A folder counts as confirmed by a marker file that is fetched and checked
 * locally; the old local copy is dropped first, so it can't stand in for the server's.
 */
#include "server/sync.h"

#include <string>

#include "catalogue/catalogue.h"
#include "core/files.h"
#include "server/executor.h"
#include "server/markers.h"
#include "server/settings.h"
#include "base/registers.h"

namespace {

// Null until a routine is installed; the refresh then does nothing.
void (*g_refresh)() = nullptr;

// Company and register of the current entry of the cash-register table.
void current_register(std::string& firma, std::string& kasa)
{
    // An index outside 0..kMaxKasy gives two empty names, for which neither routine enters a
    // folder.
    int i = kat_ctx.biezaca_kasa;
    bool valid = i >= 0 && i <= kMaxKasy;
    firma = valid ? ks.kasy[i].firma : "";
    kasa = valid ? ks.kasy[i].kasa : "";
}

// One lookup: 0 not found (or failed), 1 file, 2 folder.
int exist(Sesja& s, const std::string& name, const char* kind)
{
    doftp(s, "exist", name, kind);
    return s.znaleziono;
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
bool company_marker(Sesja& s)
{
    int found = 0;
    if (s.ok()) found = exist(s, "cs.s", "1");
    // Dropped even when the lookup failed or found nothing; otherwise the marker of another
    // company could pass the test below.
    drop_local("cs.s");
    if (found == 1) doftp(s, "rd", "cs.s", "cs.s");
    return s.ok() && local_exists("cs.s") && marker_valid("cs.s", kZnacznikFirmy);
}

}  // namespace

void sprawdz_serwer(Sesja& s, int& status)
{
    s = Sesja{};
    std::string firma, kasa;
    current_register(firma, kasa);
    // Nothing is opened and status keeps the caller's value, so a caller that passed -1 gets -1
    // back.
    if (firma.empty() || kasa.empty()) return;
    // Read before status is overwritten with the level.
    bool keep_open = status == -1;
    status = 0;

    doftp(s, "open", "", "");
    if (s.ok()) status = 1;

    // The register is looked for only inside its company's folder, never in the start folder.
    bool company_found = false;
    if (s.ok() && exist(s, firma, "2") == 2) {
        company_found = true;
        status = 2;
        doftp(s, "dir", firma, "");
        // The company marker only raises the level; the register is looked for without it too, so
        // 2 can be followed by 4.
        if (company_marker(s)) status = 3;
    }

    // Outside the condition on purpose: the test for level 5 looks at the local file, which must
    // come from this run.
    drop_local("ds.x");
    if (s.ok() && company_found && exist(s, kasa, "2") == 2) {
        status = 4;
        doftp(s, "dir", kasa, "");
        int found = 0;
        if (s.ok()) found = exist(s, "ds.x", "1");
        if (found == 1) doftp(s, "rd", "ds.x", "ds.x");
    }

    if (s.ok() && local_exists("ds.x") && marker_valid("ds.x", kZnacznikKasy)) {
        srv.kasa_potwierdzona = 1;
        status = 5;
    }

    if (!keep_open) doftp(s, "close", "", "");
}

core::Result synchronizuj(int& status)
{
    std::string firma, kasa;
    current_register(firma, kasa);
    status = 0;
    // Cleared first and set again only by a valid register marker; sprawdz_serwer sets it but does
    // not clear it.
    srv.kasa_potwierdzona = 0;
    Sesja s;

    doftp(s, "open", "", "");
    if (s.ok()) status = 1;

    if (s.ok() && !firma.empty() && exist(s, firma, "2") == 2) {
        status = 2;
        doftp(s, "dir", firma, "");
        if (company_marker(s)) status = 3;

        // Finding the register's folder does not change the level here: it stays 2 or 3 until the
        // marker proves valid.
        if (s.ok() && !kasa.empty() && exist(s, kasa, "2") == 2) {
            doftp(s, "dir", kasa, "");
            int found = 0;
            if (s.ok()) found = exist(s, "ds.x", "1");
            drop_local("ds.x");
            // Old copies go before the download, so a failed one does not leave the previous
            // catalogue to be taken for the server's.
            drop_local("aprodukty.baz");
            drop_local("amenu.baz");
            if (found == 1) doftp(s, "rd", "ds.x", "ds.x");
            if (s.ok()) doftp(s, "rd", "produkty.baz", "aprodukty.baz");
            if (s.ok()) doftp(s, "rd", "menu.baz", "amenu.baz");
            // Judged after both catalogue downloads: if the one of "menu.baz" fails, s.ok() is
            // false and the level stays below 4 even with a good marker.
            if (s.ok() && local_exists("ds.x") && marker_valid("ds.x", kZnacznikKasy)) {
                status = 4;
                srv.kasa_potwierdzona = 1;
                // Both files or none: with just one of them nothing is sent and the level stays 4.
                if (local_exists("produkty.new") && local_exists("menu.new")) {
                    if (s.ok()) wyslij_pliki(s, {"produkty.new", "menu.new"});
                    // Level 5 only when both files really arrived.
                    if (s.ok()) status = 5;
                }
            }
        }
    }

    doftp(s, "close", "", "");
    // Runs at every level, also after a failed login.
    odswiez_okno_glowne();
    return s.blad;
}

void odswiez_okno_glowne()
{
    if (g_refresh) g_refresh();
}

// The last routine installed replaces the one before; null turns the refresh off.
void ustaw_odswiez_okno_glowne(void (*routine)()) { g_refresh = routine; }
