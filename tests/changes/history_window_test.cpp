#include "changes/history_window.h"

#include <QCoreApplication>

#include "catalogue/writer.h"
#include "server/operations.h"
#include "base/history_service.h"
#include "support/workdir.h"

namespace {

using Strings = std::vector<std::string>;

// The texts of a table's visible row, without the cells' inner blanks.
Strings row(const std::string& table, int r, int columns)
{
    Strings out;
    for (int c = 0; c < columns; ++c) out.push_back(core::trim(ui::label(table, r * 16 + c).caption));
    return out;
}

int first_item()
{
    int i = 1;
    while (i <= kMaxItem && kat.items[i].name.empty()) ++i;
    return i;
}

std::string question()
{
    for (auto it = shown_messages().rbegin(); it != shown_messages().rend(); ++it)
        if (it->kind == "pytanie") return it->text;
    return {};
}

}  // namespace

class HistoryWindow : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_EQ(kat_ctx.firma, "Smakosz");
        ASSERT_TRUE(historia.baza.is_open());
    }
    // The operations menu's "Historia zmian".
    static void open_window()
    {
        ui::script().popup_answers.push_back(6);
        edata_Click(header::kServer);
    }
    static void save()
    {
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        QCoreApplication::processEvents();
    }
};

// A price step saved: the window lists it newest first with one price changed, the older
// version differs from the files in that price, and restoring it brings the old price back
// through the restart point.
TEST_F(HistoryWindow, ShowsAPriceChangeAndRestoresTheVersionBefore)
{
    save();
    const std::string old_products = get(kDemoProdukty);
    const int i = first_item();
    const std::string name = kat.items[i].name;
    const long long before = std::llround(kat.items[i].price * 100);
    kat.items[i].price += 1.5;
    save();

    open_window();
    ui::Surface* w = ui::try_surface("ehistoria");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "Historia zmian - Smakosz Kasa1");
    auto& st = okno_historii;
    ASSERT_GE(st.wersje.size(), 2u);
    Strings newest = row("hwersje", 0, 3);
    EXPECT_EQ(newest[0], st.wersje[0].czas);
    EXPECT_EQ(newest[1], "Zapis");
    EXPECT_EQ(newest[2], "1");
    // The newest version is what the files hold.
    EXPECT_EQ(st.wybrana, 0);
    EXPECT_EQ(row("hroznice", 0, 1)[0], "Bez różnic z obecnym cennikiem");
    // The note spans its row, so it is not cut short; the row's other cells step aside.
    EXPECT_GT(ui::label("hroznice", 0).w, 2 * ui::label("hroznice", 1).w);
    EXPECT_FALSE(ui::label("hroznice", 1).visible);

    ui::click("hwersje", 16 * 1 + 2);  // any cell of the second row
    EXPECT_EQ(st.wybrana, 1);
    ASSERT_EQ(st.roznice.size(), 1u);
    EXPECT_EQ(row("hroznice", 0, 4),
              (Strings{name, "Cena", history::price_text(before), history::price_text(before + 150)}));

    ui::script().question_answers = {true};
    ui::click("hprzywroc");
    EXPECT_EQ(question(),
              tekst_pytania("Przywrócić cennik z " + st.wersje[1].czas + "? Obecny zostanie zachowany w historii."));
    EXPECT_EQ(get(kDemoProdukty), old_products);
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(shell.kasa_do_otwarcia, 1);
    punkt_restartu();
    EXPECT_EQ(std::llround(kat.items[i].price * 100), before);
    auto v = historia.baza.versions("Smakosz", "Kasa1").value;
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].rodzaj, "przywrocenie");
}

// A version keeps the portion and allergens its item had when it was recorded: against the
// files and descriptions of now, the older version lists the price and the portion, the newest
// the allergens typed since.
TEST_F(HistoryWindow, ListsTheDescriptionsAVersionHadInWords)
{
    save();
    const int i = first_item();
    const std::string name = kat.items[i].name;
    ASSERT_TRUE(zapisz_opis_pozycji(i, OpisPozycji{"250 g", 0, ""}));
    kat.items[i].price += 1;
    save();
    ASSERT_TRUE(zapisz_opis_pozycji(i, OpisPozycji{"250 g", 1u << 6, ""}));

    open_window();
    auto& st = okno_historii;
    ASSERT_GE(st.wersje.size(), 2u);
    EXPECT_EQ(st.roznice.size(), 1u);
    EXPECT_EQ(row("hroznice", 0, 4), (Strings{name, "Alergeny", "brak", "Mleko"}));
    ui::click("hwersje", 16 * 1);
    ASSERT_EQ(st.roznice.size(), 3u);
    EXPECT_EQ(row("hroznice", 1, 4), (Strings{name, "Porcja", "brak", "250 g"}));
    EXPECT_EQ(row("hroznice", 2, 4), (Strings{name, "Alergeny", "brak", "Mleko"}));
}

// NIE leaves the files and the window as they were; a conversion cannot be restored.
TEST_F(HistoryWindow, RestoreAnsweredNoOrOfAConversionChangesNothing)
{
    save();
    const int i = first_item();
    kat.items[i].price += 1;
    save();
    const std::string now = get(kDemoProdukty);
    ASSERT_GT(historia.baza.record_version("Smakosz", "Kasa1", history::Rodzaj::konwersja, "p", "m").id, 0);
    open_window();
    auto& st = okno_historii;
    ASSERT_EQ(st.wersje[0].rodzaj, "konwersja");
    EXPECT_EQ(row("hwersje", 0, 3), (Strings{st.wersje[0].czas, "Konwersja", ""}));
    EXPECT_EQ(row("hroznice", 0, 1)[0], "Wersja w postaci kasy: bez porównania");
    EXPECT_FALSE(ui::label("hprzywroc").enabled);
    const std::size_t shown = shown_messages().size();
    ui::click("hprzywroc");
    EXPECT_EQ(shown_messages().size(), shown);  // not even asked

    historia_wybierz(2);
    ui::script().question_answers = {false};
    ui::click("hprzywroc");
    EXPECT_FALSE(question().empty());
    EXPECT_EQ(get(kDemoProdukty), now);
    EXPECT_TRUE(ui::surface("ehistoria").isVisible());
    EXPECT_EQ(shell.kasa_do_otwarcia, 0);
}

// The second page: every hand-over of this register, newest first, in words.
TEST_F(HistoryWindow, HandOverPageListsTheRegistersOperationsNewestFirst)
{
    zapisz_przekazanie(history::kEksport, true, "Rozi zostały wysłane.", 0);
    zapisz_przekazanie(history::kStatus, false, "Brak połączenia z serwerem");
    historia.baza.record_handover("Inna", "Kasa1", history::kPobranie, history::kOk, "");
    open_window();
    ui::click("hstrona", 1);
    EXPECT_EQ(okno_historii.strona, 1);
    EXPECT_TRUE(ui::label("hprzekazania", 0).visible);
    EXPECT_FALSE(ui::label("hwersje", 0).visible);
    EXPECT_FALSE(ui::label("hprzywroc").visible);
    EXPECT_EQ(row("hprzekazania", 0, 4)[1], "Status operacji");
    EXPECT_EQ(row("hprzekazania", 0, 4)[2], "Błąd");
    EXPECT_EQ(row("hprzekazania", 0, 5)[4], "Brak połączenia z serwerem");
    EXPECT_EQ(row("hprzekazania", 1, 4)[1], "Eksport do kasy");
    EXPECT_EQ(row("hprzekazania", 1, 4)[2], "Udane");
    EXPECT_EQ(row("hprzekazania", 2, 4)[0], "");  // the other company's row is not here
}

// Many versions: the list scrolls, and a row chosen below the first screen is the version
// of that place.
TEST_F(HistoryWindow, LongListScrollsAndChoosesTheRowUnderThePointer)
{
    for (int n = 0; n < 30; ++n)
        ASSERT_TRUE(
            historia.baza.record_version("Smakosz", "Kasa1", history::Rodzaj::zapis, "p" + std::to_string(n), "m")
                .added);
    open_window();
    auto& t = okno_historii.tabela_wersji;
    ASSERT_GE(t.count(), 30);
    ui::wheel("hwersje", 0, 0, -120);
    EXPECT_EQ(t.first(), 3);
    ui::scroll_bar("hwersje_p").setValue(10);
    EXPECT_EQ(t.first(), 10);
    ui::click("hwersje", 16 * 2);
    EXPECT_EQ(okno_historii.wybrana, 12);
    EXPECT_EQ(row("hwersje", 2, 1)[0], okno_historii.wersje[12].czas);
}

// A version's promotion schedule is compared in words, one line per aspect that differs.
TEST(HistoryDifferences, PromotionScheduleInWords)
{
    history::Change promo;
    promo.field = history::Field::Promocja;
    promo.name = "Harmonogram promocji";
    promo.before = "<0/0/11/20_\r\n\r\n>";
    promo.after = "<1/0/11/20_\r\n2/15/2\r\n>";
    history::Change price;
    price.field = history::Field::Cena;
    price.number = 3;
    price.name = "Woda";
    std::vector<std::vector<std::string>> rows;
    for (const history::Change& c : promotion_in_words({promo, price})) rows.push_back(wiersz_roznicy(c));
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"Harmonogram promocji: stan", "Promocja", "wyłączona", "włączona"},
                        {"Harmonogram promocji: Środa", "Promocja", "bez rabatu", "15-16 20%"},
                        {"Woda", "Cena", "", ""},
                    }));
}
