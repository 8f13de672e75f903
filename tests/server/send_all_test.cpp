// "Wyślij do wszystkich kas" against a real FTP server: three registers, one of them without
// its folder on the server.
#include <gtest/gtest.h>

#include "app/program_state.h"
#include "catalogue/catalogue.h"

#include <QDir>

#include <filesystem>

#include "catalogue/reader.h"
#include "changes/review_window.h"
#include "changes/summary_window.h"
#include "core/files.h"
#include "support/files.h"
#include "support/server_fixture.h"
#include "server/executor.h"
#include "server/ftp.h"
#include "server/send_all.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"
#include "base/registers.h"
#include "base/shell_state.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

using testfiles::read;
using testfiles::write;

}  // namespace

class SendAll : public ServerTest {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ServerTest::SetUp());

        // Kasa1 as the demo has it; Kasa2 and Kasa3 with copies of its price list. The server
        // has folders for Kasa1 and Kasa3 only.
        fs::path demo = fs::path(SOURCE_DIR) / "examples" / "demo";
        settings(server->port);
        write(prog / "einit.inf", "~Smakosz=Kasa1#\r\n~Smakosz=Kasa2#\r\n~Smakosz=Kasa3#\r\n");
        for (const char* k : {"Kasa1", "Kasa2", "Kasa3"})
            for (const char* f : {"produkty", "menu"})
                fs::copy_file(demo / (std::string(f) + " Smakosz_Kasa1.baz"),
                              prog / (std::string(f) + " Smakosz_" + k + ".baz"));
        fs::copy(demo / "serwer", root, fs::copy_options::recursive);
        fs::copy(root / "Smakosz" / "Kasa1", root / "Smakosz" / "Kasa3");

        otworz_historie();
        ASSERT_TRUE(historia.baza.is_open());
        czytaj_kasy();
        ustaw_kase(1);
        buduj_okno();
        wczytaj_katalog();
        ks.zaladowana_kasa = 1;
        ks.zaladowana = ks.kasy[1];
    }

    static std::string handovers(const char* kasa)
    {
        std::string s;
        for (const auto& h : historia.baza.handovers("Smakosz", kasa).value) s += h.operacja + " " + h.wynik + "; ";
        return s;
    }
};

// Never sent, all three are reviewed as first sendings; Kasa2's folder is missing, so it
// fails and the others are sent. A second run finds only Kasa2 still to send.
TEST_F(SendAll, OneRegisterFailsTheOthersAreSent)
{
    ui::script().window_answers = {0, 0, 0};
    auto out = wyslij_do_wszystkich_kas();
    EXPECT_TRUE(ui::script().window_answers.empty());
    EXPECT_EQ(ui::label("eprzeglad_opis").caption, "Pierwsze wysłanie - brak wcześniejszej wersji");
    EXPECT_EQ(ui::label("eprzegladkey", 1).caption, "Pomiń");
    EXPECT_EQ(ui::label("eprzegladkey", 2).caption, "Anuluj wszystko");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].wynik, "ok");
    EXPECT_EQ(out[1].wynik, "blad");
    EXPECT_EQ(out[1].opis, "Nie jesteś zalogowany");
    // The summary says of it what its hand-over row says.
    EXPECT_EQ(historia.baza.handovers("Smakosz", "Kasa2").value.at(0).szczegoly, out[1].opis);
    EXPECT_EQ(out[2].wynik, "ok");
    const Strings summary = changes::wiersze_podsumowania();
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[0], "Smakosz Kasa1 | wysłano");
    EXPECT_EQ(summary[1], "Smakosz Kasa2 | błąd | " + out[1].opis);
    EXPECT_EQ(summary[2], "Smakosz Kasa3 | wysłano");

    for (const char* k : {"Kasa1", "Kasa3"}) {
        const fs::path dir = root / "Smakosz" / k;
        const std::string fk = std::string("Smakosz_") + k;
        EXPECT_EQ(read(dir / ("produkty " + fk + ".baz")), read(prog / ("produkty " + fk + ".baz"))) << k;
        EXPECT_EQ(read(dir / ("menu " + fk + ".fix")), read(prog / ("menu " + fk + ".fix"))) << k;
        EXPECT_TRUE(fs::exists(dir / "aktualizacja.baz")) << k;
        EXPECT_EQ(handovers(k), "eksport ok; ") << k;
    }
    EXPECT_FALSE(fs::exists(root / "Smakosz" / "Kasa2"));
    EXPECT_EQ(handovers("Kasa2"), "eksport blad; ");
    // The register shown before is the one loaded again.
    EXPECT_EQ(kat_ctx.kasa, "Kasa1");
    EXPECT_EQ(shell.kasa_do_otwarcia, 1);

    ui::script().window_answers = {1};
    out = wyslij_do_wszystkich_kas();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].opis, "Bez zmian od ostatniego wysłania");
    EXPECT_EQ(out[1].wynik, "pominieto");
    EXPECT_EQ(out[2].wynik, "");
    EXPECT_EQ(changes::wiersze_podsumowania()[0], "Smakosz Kasa1 | bez zmian | Bez zmian od ostatniego wysłania");
    EXPECT_EQ(handovers("Kasa2"), "eksport pominieto; eksport blad; ");
    EXPECT_EQ(handovers("Kasa1"), "eksport ok; ");
}

// "Pomiń" for the first, "Anuluj wszystko" at the second: nothing is sent, the third is not
// even reviewed, and each gets its `pominieto` row.
TEST_F(SendAll, CancelAllHalfway)
{
    const auto before = read(root / "Smakosz" / "Kasa3" / "produkty Smakosz_Kasa1.baz");
    ui::script().window_answers = {1, 2, 0};
    auto out = wyslij_do_wszystkich_kas();
    EXPECT_EQ(ui::script().window_answers.size(), 1u);
    ASSERT_EQ(out.size(), 3u);
    for (const auto& w : out) EXPECT_EQ(w.wynik, "pominieto") << w.kasa;
    EXPECT_EQ(out[0].opis, "Pominięto");
    EXPECT_EQ(out[2].opis, "Anulowano wysyłanie do wszystkich kas");
    for (const char* k : {"Kasa1", "Kasa3"}) EXPECT_FALSE(fs::exists(root / "Smakosz" / k / "aktualizacja.baz")) << k;
    for (const char* k : {"Kasa1", "Kasa2", "Kasa3"}) EXPECT_EQ(handovers(k), "eksport pominieto; ") << k;
    EXPECT_EQ(historia.baza.last_sent("Smakosz", "Kasa1").value, 0);
}
