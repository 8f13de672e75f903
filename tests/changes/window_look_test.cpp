// What the change windows share on screen: the look of their main key and the amount text.
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <regex>

#include "base/history_service.h"
#include "catalogue/writer.h"
#include "changes/bulk_window.h"
#include "changes/carry_window.h"
#include "changes/history_window.h"
#include "changes/modal.h"
#include "changes/price_history.h"
#include "changes/review_window.h"
#include "changes/summary_window.h"
#include "changes/tags_window.h"
#include "core/text.h"
#include "support/workdir.h"

namespace {

// The colour drawn just inside the key's frame, in its window's own rendering.
QRgb key_colour(const std::string& name, int index = 0)
{
    ui::Label* l = ui::find_label(name, index);
    // A missing key, or one with no surface, gives 0, so a caller must rule out 0 before it takes
    // two equal colours for a match.
    if (!l || !l->surface) return 0;
    l->surface->ensurePolished();
    // grab() renders the surface whether or not it is on screen. RGB32 pixels carry 0xff in the
    // top byte, which the mask below takes off: 0xff336699 becomes 0x336699.
    QImage img = l->surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return img.pixel(l->x + 4, l->y + 4) & 0xffffff;
}

}  // namespace

// Starts the program on the demo catalogue with two registers and opens the first. It then saves
// twice with one price raised in between, so that the history windows have a change to show.
class ChangeWindowLook : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n~Smakosz=Kasa2#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_TRUE(historia.baza.is_open());
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        // Whatever the save left to the event loop runs here, before the next price change touches
        // the catalogue.
        QCoreApplication::processEvents();
        // Item 22 goes up by one złoty. The tests open the price history on this same item.
        kat.items[22].price += 1;
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        QCoreApplication::processEvents();
    }
};

// Every change window draws its main key alike, enabled and disabled.
TEST_F(ChangeWindowLook, MainKeysLookAlike)
{
    history::Review r;
    r.first = true;
    // The answer is queued before the call, so the review takes it from the script instead of
    // waiting for an operator. Its key is read after the call returns.
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki());
    const QRgb main = key_colour("eprzegladkey", 0);
    ASSERT_NE(main, 0u);
    // The second key is the control: if both had one colour, the equalities below would say
    // nothing about a main key.
    EXPECT_NE(main, key_colour("eprzegladkey", 1)) << "the main key stands out";

    zmiana_cen_otworz(0);
    // An amount gives the window a plan to apply and emptying the field takes it away, so one key
    // is caught in both states before the window closes.
    ui::text_box("zwartosc").setText("10");
    const QRgb bulk = key_colour("zzastosuj");
    ui::text_box("zwartosc").setText("");
    const QRgb bulk_off = key_colour("zzastosuj");
    zmiana_cen_anuluj();

    historia_zmian();
    // A version is chosen before the colour is read, because the key is compared with the enabled
    // look.
    historia_wybierz(1);
    const QRgb history = key_colour("hprzywroc");
    historia_zamknij();

    historia_ceny(false, 22);
    const QRgb price_history = key_colour("hczamknij");
    historia_ceny_zamknij();

    drukuj_zmienione();
    const QRgb tags = key_colour("ezmienionekey", 0);

    changes::pokaz_podsumowanie("Wynik", "opis", {{"Kasa2", "ok"}});
    const QRgb summary = key_colour("epodsumowaniekey", 0);

    ASSERT_TRUE(changes::przeniesienie_buduj());
    const QRgb carry_off = key_colour("eprzenieskey", 0);  // nothing ticked

    const std::pair<const char*, QRgb> keys[] = {
        {"Zmiana cen", bulk},       {"Historia zmian", history}, {"Historia ceny", price_history},
        {"Drukuj zmienione", tags}, {"podsumowanie", summary},
    };
    for (auto [window, colour] : keys) EXPECT_EQ(colour, main) << window;
    // The two disabled keys are compared with each other, not with the enabled colour.
    EXPECT_EQ(bulk_off, carry_off);
}

// "Zmiana cen..." says its amounts as the review does.
TEST_F(ChangeWindowLook, BulkWindowAmountsInZloty)
{
    zmiana_cen_otworz(0);
    ui::text_box("zwartosc").setText("10");
    // Stops the test before plan[0] is read from an empty plan.
    ASSERT_FALSE(okno_zmiany_cen.plan.empty());
    const BulkRow& r = okno_zmiany_cen.plan[0];
    EXPECT_EQ(core::trim(ui::label("zpodglad", 1).caption), history::price_text(r.current));
    EXPECT_EQ(core::trim(ui::label("zpodglad", 3).caption), history::price_text(r.new_price));
    // The comparisons above hold for any format price_text gives, so the format is checked by
    // itself: "12.50 zł" matches, "12,50 zł" and "12.5 zł" do not.
    EXPECT_TRUE(std::regex_match(history::price_text(r.new_price), std::regex("[0-9]+\\.[0-9]{2} zł")));
    zmiana_cen_anuluj();
}

// Each change window, as it is placed to be shown, lies wholly over the main window.
TEST_F(ChangeWindowLook, WindowsLieInsideTheMainWindow)
{
    QWidget* main = ui::main_window();
    ASSERT_TRUE(main);
    main->show();
    // Taken once, after show(); the main window has to stay where it is for the checks that
    // follow.
    const QRect area = main->frameGeometry();
    auto inside = [&](const char* name) {
        ui::Surface* s = ui::try_surface(name);
        if (!s) return ::testing::AssertionFailure() << name << " not built";
        changes::centre_on_main(s);
        const QRect r = s->frameGeometry();
        // Touching edges count as inside: over a main window 1000 wide, one of 1000 passes and one
        // of 1001 fails.
        if (area.contains(r)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                             << r.height() << " outside " << area.width() << "x" << area.height();
    };

    zmiana_cen_otworz(0);
    EXPECT_TRUE(inside("ezmiana"));
    zmiana_cen_anuluj();
    historia_zmian();
    EXPECT_TRUE(inside("ehistoria"));
    historia_zamknij();
    historia_ceny(false, 22);
    EXPECT_TRUE(inside("ehistceny"));
    historia_ceny_zamknij();
    drukuj_zmienione();
    EXPECT_TRUE(inside("ezmienione"));
    history::Review r;
    r.first = true;
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki());
    EXPECT_TRUE(inside("eprzeglad"));
    changes::pokaz_podsumowanie("Wynik", "opis", {{"Kasa2", "ok"}});
    EXPECT_TRUE(inside("epodsumowanie"));
    // The window has to be built first, or inside() would report it as not built.
    ASSERT_TRUE(changes::przeniesienie_buduj());
    EXPECT_TRUE(inside("eprzenies"));
}
