// "Drukuj cennik" on the demo register: the check of missing portions, "Uzupełnij", the
// question before printing without them, the preview and the PDF on the Desktop.
#include "support/workdir.h"

#include <QFile>
#include <QImage>

#include "base/history_service.h"
#include "catalogue/reader.h"
#include "changes/price_list_window.h"
#include "core/dates.h"
#include "history/store.h"
#include "tags/price_list.h"
#include "editing/side_panel.h"
#include "window/build.h"

namespace {

class PriceListWindow : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        open_demo_catalogue();
        (void)wczytaj_katalog();
        buduj_okno();
        ASSERT_TRUE(historia.baza.open(history::kPlikHistorii).ok);
        kat.new_prices_date = 0;  // today's prices, asked nothing about pending ones
        // Every item the demo's keys sell gets a portion but the first two the list shows.
        std::vector<tags::BrakPorcji> all;
        for (const auto& b : tags::braki_porcji(kat, {}))
            if (b.zestaw < 0) all.push_back(b);
        for (const auto& b : all)
            if (item_position(b.nr) > 0 && !first_.nr)
                first_ = b;
            else if (item_position(b.nr) > 0 && !second_.nr)
                second_ = b;
            else
                zapisz_opis_pozycji(b.nr, {"100 g", 1u << 6, ""});
        ASSERT_TRUE(first_.nr && second_.nr);
    }
    std::string pdf() const { return tags::plik_cennika("Smakosz", "Kasa1", core::today()); }
    tags::BrakPorcji first_, second_;
};

}  // namespace

TEST_F(PriceListWindow, TheCheckNamesWhatLacksAPortionAndPrintingAsksFirst)
{
    ASSERT_EQ(desktop_folder(), path());
    auto& s = ui::script();
    // The check: "Drukuj mimo to", the question refused: nothing printed nor saved.
    s.window_answers = {1};
    s.question_answers = {false};
    drukuj_cennik_kasy();
    // The two items by number and name, then only sets that hold one of them.
    const auto lines = wiersze_brakow_porcji();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], first_.tekst);
    EXPECT_EQ(lines[1], second_.tekst);
    const std::string a = std::to_string(first_.nr), b = std::to_string(second_.nr);
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const std::string numbers = l.substr(l.find(": bez porcji ") + 13);
        EXPECT_TRUE(l.rfind("Zestaw ", 0) == 0 && (numbers == a || numbers == b || numbers == a + ", " + b)) << l;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf())));

    // Asked again and agreed: the preview, then "Drukuj": no printer here, the PDF saved.
    s.window_answers = {1, 0};
    s.question_answers = {true};
    drukuj_cennik_kasy();
    EXPECT_GE(strony_podgladu_cennika(), 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf())));
    ASSERT_FALSE(texts().empty());
    EXPECT_NE(texts().back().find("Zapisany na pulpicie:\r\ncennik Smakosz Kasa1 " + core::date_to_text(core::today()) +
                                  ".pdf"),
              std::string::npos)
        << texts().back();
}

TEST_F(PriceListWindow, FillInLeadsToTheItemAndAFullListAsksNothing)
{
    auto& s = ui::script();
    s.window_answers = {0};  // "Uzupełnij" on the first line, from printing mode
    ustaw_tryb(ViewMode::Printing);
    drukuj_cennik_kasy();
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Editing);
    EXPECT_EQ(lista.biezaca_kategoria, kat.items[size_t(first_.nr)].category + 2);
    ASSERT_GT(lista.biezacy_wiersz, 0);
    EXPECT_EQ(control_item(row_control(lista.biezacy_wiersz)), first_.nr);
    EXPECT_EQ(strony_podgladu_cennika(), 0);

    // With every portion in, the preview comes at once; "Zamknij" saves nothing.
    zapisz_opis_pozycji(first_.nr, {"1 szt.", 0, ""});
    zapisz_opis_pozycji(second_.nr, {"1 szt.", 0, ""});
    shown_messages().clear();
    s.window_answers = {1};
    drukuj_cennik_kasy();
    EXPECT_TRUE(wiersze_brakow_porcji().empty());
    EXPECT_GE(strony_podgladu_cennika(), 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf())));
    EXPECT_TRUE(texts().empty());
}
