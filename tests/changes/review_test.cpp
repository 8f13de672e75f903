// The review window driven as a script.
#include <gtest/gtest.h>

#include "catalogue/catalogue.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "catalogue/set_pricing.h"
#include "history/review.h"
#include "history/review_fixture.h"
#include "changes/review_window.h"
#include "core/text.h"
#include "support/pixels.h"
#include "ui/ui.h"

namespace {

using Strings = std::vector<std::string>;
using namespace review_fixture;

}  // namespace

// A moved date lists under its line every pending price it brings in, the changed and the
// untouched, with the price until then and from then.
TEST(ReviewWindow, NewDateListsEveryPendingPriceItMoves)
{
    auto k = small();
    k->items[2].new_price = 700;  // Herbata, planned before
    const history::Snapshot before = history::snapshot_of(*k);
    k->new_prices_date = day(2027, 2, 15);
    k->items[1].new_price = 1100;  // Kawa, the change this date is for
    history::Review r = history::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki());
    const Strings lines = changes::wiersze_przegladu();
    auto at = std::find(lines.begin(), lines.end(), "   | Ceny od | 2027-03-01 | 2027-02-15");
    ASSERT_NE(at, lines.end()) << ::testing::PrintToString(lines);
    ASSERT_GE(lines.end() - at, 3);
    EXPECT_EQ(at[1], "      Kawa (nr 1) | cena od 2027-02-15 | 10.00 zł | 11.00 zł");
    EXPECT_EQ(at[2], "      Herbata (nr 2) | cena od 2027-02-15 | 6.00 zł | 7.00 zł");

    // The same pending prices without a new date: no such lines.
    k->new_prices_date = day(2027, 3, 1);
    r = history::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    EXPECT_TRUE(r.on_new_date.empty());
}

// With room in the table no value is cut: each cell draws as it does in a column wide enough
// for anything.
TEST(ReviewWindow, ValuesAreNotCutWhileTheTableHasRoom)
{
    auto k = small();
    const history::Snapshot before = history::snapshot_of(*k);
    k->items[1].name = "Kiełbasa śląska";
    k->items[1].receipt_name = "Kiełbasa śląska z grilla";
    k->items[2].tag_name = "Herbata z cytryną";
    history::Review r = history::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ASSERT_GE(r.other.size(), 2u);
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki());
    int checked = 0;
    for (ui::Label* l : ui::surface("eprzeglad").labels())
        if (l && l->name == "eprzeglad_lista" && l->visible && !l->caption.empty()) {
            EXPECT_TRUE(pixels::uncut(*l));
            ++checked;
        }
    EXPECT_GT(checked, 6);
}

// Two products of one name (a mirror and its source) are told apart by their numbers; the
// first sending's note is said once, above the list.
TEST(ReviewWindow, MirrorsByNumberAndTheFirstSendingSaidOnce)
{
    auto k = small();
    k->items[6] = k->items[1];  // Kawa's mirror
    const history::Snapshot before = history::snapshot_of(*k);
    k->items[1].price = k->items[6].price = 11.0;
    history::Review r = history::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki());
    const Strings lines = changes::wiersze_przegladu();
    for (const char* line :
         {"  Kawa (nr 1) | 10.00 zł | 11.00 zł | brak | brak", "  Kawa (nr 6) | 10.00 zł | 11.00 zł | brak | brak"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

    const std::string first = "Pierwsze wysłanie - brak wcześniejszej wersji";
    r = history::review_of(*k, history::snapshot_of(*k), nullptr, day(2027, 2, 10));
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", first, r, changes::przyciski_wysylki());
    EXPECT_EQ(ui::label("eprzeglad_opis").caption, first);
    EXPECT_EQ(changes::wiersze_przegladu(), Strings{"Produkty: 5, zestawy: 1"});
}

// The promotion's schedule is said in words, not as the block's text.
TEST(ReviewWindow, PromotionInWords)
{
    auto k = small();
    k->promo_block = "<0/0/11/20_\r\n\r\n>";
    const history::Snapshot before = history::snapshot_of(*k);
    k->promo_block = "<1/0/11/20_\r\n0/12/1_0/13/1\r\n>";
    history::Review r = history::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki());
    const Strings lines = changes::wiersze_przegladu();
    auto at = std::find(lines.begin(), lines.end(), "  Harmonogram promocji | Promocja");
    ASSERT_NE(at, lines.end()) << ::testing::PrintToString(lines);
    ASSERT_EQ(lines.end() - at, 3);
    EXPECT_EQ(at[1], "      stan |  | wyłączona | włączona");
    EXPECT_EQ(at[2], "      Poniedziałek |  | bez rabatu | 12-14 10%");
}

// The window: the caller's buttons, a refusal holding back the one that sends, Escape.
TEST(ReviewWindow, ButtonsAndAnswers)
{
    ui::reset_for_tests();
    auto k = small();
    const history::Snapshot before = history::snapshot_of(*k);
    k->items[1].price = 16.0;
    k->items[4].name = "Sok";
    k->items[4].price = 7.0;
    history::Review r = history::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    const std::vector<changes::Przycisk> three{{"Wyślij do kasy", changes::Wynik::Wyslij, true},
                                               {"Pomiń", changes::Wynik::Pomin},
                                               {"Anuluj wszystko", changes::Wynik::AnulujWszystko}};
    struct Answer {
        int button;
        changes::Wynik expected;
    };
    for (Answer a : {Answer{0, changes::Wynik::Wyslij}, Answer{1, changes::Wynik::Pomin},
                     Answer{2, changes::Wynik::AnulujWszystko}, Answer{-1, changes::Wynik::Pomin}}) {
        ui::script().window_answers.push_back(a.button);
        EXPECT_EQ(changes::pokaz_przeglad("Przegląd", "opis", r, three, changes::Wynik::Pomin), a.expected) << a.button;
    }
    EXPECT_EQ(changes::wiersze_przegladu(),
              (Strings{"Sprawdź:", "  Kawa: cena 10.00 zł → 16.00 zł (+60 %)", "Zmiany cen (1)",
                       "  Pozycja | Cena: było | Cena: jest | Nowa cena: było | Nowa cena: jest | Od",
                       "  Kawa (nr 1) | 10.00 zł | 16.00 zł | brak | brak", "Nowe pozycje (1)", "  Pozycja | Cena",
                       "  Sok (nr 4) | 7.00 zł"}));

    // A refusal: the sending button is disabled, a click on it does nothing, Escape cancels.
    k->new_prices_date = 0;
    r = history::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ui::script().window_answers.push_back(0);
    EXPECT_EQ(changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki()), changes::Wynik::Anuluj);
    EXPECT_FALSE(ui::label("eprzegladkey", 0).enabled);
    EXPECT_TRUE(ui::label("eprzegladkey", 1).enabled);
    EXPECT_EQ(changes::wiersze_przegladu().at(0), "Nie można wysłać:");
    auto colour_of = [](const std::string& heading) {
        for (ui::Label* l : ui::surface("eprzeglad").labels())
            if (l && l->name == "eprzeglad_lista" && l->visible && core::trim(l->caption) == heading) return l->fore;
        return ui::rgb(1, 2, 3);
    };
    EXPECT_EQ(colour_of("Nie można wysłać:"), ui::rgb(200, 0, 0));
    EXPECT_EQ(colour_of("Sprawdź:"), ui::rgb(215, 110, 0));
    ui::script().window_answers.push_back(1);
    EXPECT_EQ(changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki()), changes::Wynik::Anuluj);
    ui::reset_for_tests();
}
