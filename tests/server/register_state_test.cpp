// Where each register stands, in the register popup and the register button's tooltip: the
// last send, the last status read and whether the working files still match what was sent.
#include "support/workdir.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "app/startup.h"
#include "base/history_service.h"
#include "base/shell_state.h"
#include "catalogue/writer.h"
#include "history/store.h"
#include "server/register_state.h"
#include "window/build.h"

class RegisterState : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n~Smakosz=Kasa2#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_EQ(kat_ctx.kasa, "Kasa1");
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        ASSERT_TRUE(historia.baza.is_open());
    }
    // The working files recorded as sent, and a status read after.
    static void sent_and_read()
    {
        auto& st = historia.baza;
        const long long v = st.record_version("Smakosz", "Kasa1", history::Rodzaj::eksport, get(kDemoProdukty),
                                              get(kDemoMenu), true, "2027-01-10 12:00:00")
                                .id;
        ASSERT_GT(v, 0);
        st.record_handover("Smakosz", "Kasa1", history::kEksport, history::kOk, "", v, "2027-01-10 12:00:01");
        st.record_handover("Smakosz", "Kasa1", history::kStatus, history::kOk,
                           "Dane wysłane 2. Kasa pobrała ceny 3. Rozi aktywowane w dniu: 2027-01-11 o godz. 06:00", 0,
                           "2027-01-11 08:00:00");
        st.record_handover("Smakosz", "Kasa1", history::kStatus, history::kBlad, "Brak połączenia z serwerem", 0,
                           "2027-01-11 09:00:00");
    }
    static std::vector<std::string> popup_entries()
    {
        ui::script().popup_answers.push_back(-1);
        ui::click("edata", header::kRegister);
        return ui::script().popups_shown.back();
    }
};

TEST_F(RegisterState, NeverSentThenSentAndReadThenChanged)
{
    std::vector<std::string> e = popup_entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0], "Smakosz/Kasa1   -   jeszcze nie wysłano; stanu kasy nie odczytano; niewysłane zmiany");

    sent_and_read();
    const std::string kasa1 = "wysłano 2027-01-10 12:00:01; kasa: Dane wysłane 2. Kasa pobrała ceny 3. Rozi "
                              "aktywowane w dniu: 2027-01-11 o godz. 06:00 (odczyt 2027-01-11 08:00:00)";
    e = popup_entries();
    EXPECT_EQ(e[0], "Smakosz/Kasa1   -   " + kasa1);
    EXPECT_EQ(e[1], "Smakosz/Kasa2   -   jeszcze nie wysłano; stanu kasy nie odczytano; niewysłane zmiany");

    // A price edited and saved: the popup (which saves first) says so.
    kat.items[2].new_price = 2390;
    e = popup_entries();
    EXPECT_EQ(e[0], "Smakosz/Kasa1   -   " + kasa1 + "; niewysłane zmiany");

    // The tooltip of the register button, asked as the pointer rests on it.
    QWidget* main = okno_glowne();
    main->show();
    const ui::Label& button = ui::label("edata", header::kRegister);
    QHelpEvent help(QEvent::ToolTip, button.rect().center(), main->mapToGlobal(button.rect().center()));
    QApplication::sendEvent(main, &help);
    EXPECT_EQ(QToolTip::text().toStdString(),
              "Smakosz/Kasa1: " + kasa1 +
                  "; niewysłane zmiany\n"
                  "Smakosz/Kasa2: jeszcze nie wysłano; stanu kasy nie odczytano; niewysłane zmiany");
}
