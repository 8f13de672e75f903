// "Drukuj zmienione": which tags it collects against the version last sent and against a
// day, and the one RTF file it saves.
#include "support/workdir.h"

#include <QCalendarWidget>
#include <QListWidget>

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "changes/search_window.h"
#include "changes/tags_window.h"
#include "history/store.h"
#include "base/history_service.h"
#include "tags/composition.h"
#include "tags/rtf.h"

namespace {

std::vector<int> numbers(const std::vector<history::ChangedTag>& tags)
{
    std::vector<int> out;
    for (const auto& t : tags) out.push_back(t.set ? 1000 + t.number : t.number);
    return out;
}

}  // namespace

// Versions: A (a day's save), B (sent: Szarlotka one złoty dearer), and the working files now
// (Woda with a pending price). Neither item is part of a set, so no set price moves.
class ChangedTagsWindow : public WorkDir {
protected:
    static constexpr int kWoda = 28, kSzarlotka = 32;

    void SetUp() override
    {
        WorkDir::SetUp();
        open_demo_catalogue();
        (void)wczytaj_katalog();
        ASSERT_TRUE(historia.baza.open(history::kPlikHistorii).ok);
        auto files = [] { return std::make_pair(get(kDemoProdukty), get(kDemoMenu)); };
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));  // the sets settled
        auto a = files();
        kat.items[kSzarlotka].price += 1;
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        auto b = files();
        kat.items[kWoda].new_price = 590;
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        auto& st = historia.baza;
        ASSERT_GT(st.record_version("Smakosz", "Kasa1", history::Rodzaj::zapis, a.first, a.second, true,
                                    "2027-01-05 10:00:00")
                      .id,
                  0);
        long long sent = st.record_version("Smakosz", "Kasa1", history::Rodzaj::eksport, b.first, b.second, true,
                                           "2027-01-10 12:00:00")
                             .id;
        ASSERT_GT(sent, 0);
        st.record_handover("Smakosz", "Kasa1", history::kEksport, history::kOk, "", sent, "2027-01-10 12:00:01");
        kat_ctx.tryb_widoku = ViewMode::Printing;
    }
};

TEST_F(ChangedTagsWindow, SinceTheVersionSentAndSinceADay)
{
    drukuj_zmienione();
    EXPECT_EQ(numbers(zmienione_cenowki()), (std::vector<int>{kWoda}));
    EXPECT_EQ(ui::label("ezmienione_opis").caption,
              "Zmienione od wysłania do kasy 2027-01-10 12:00:00\r\nZmienione cenówki: 1, do druku: 1");
    EXPECT_EQ(ui::list_box("ezmienione_lista").count(), 1);

    struct Case {
        core::Day day;
        std::vector<int> expected;
    };
    for (const Case& c :
         {Case{core::make_day(2027, 1, 8), {kWoda, kSzarlotka}}, Case{core::make_day(2027, 1, 11), {kWoda}},
          Case{core::make_day(2027, 1, 1), {kWoda, kSzarlotka}}}) {
        SCOPED_TRACE(core::date_to_text(c.day));
        ezmienionekey_Click(2);  // the date chooser
        ui::Event e;
        e.name = "ezmienione_data";
        e.date = c.day;
        ui::fire(ui::Ev::DateClick, e);
        EXPECT_EQ(numbers(zmienione_cenowki()), c.expected);
        EXPECT_EQ(ui::list_box("ezmienione_lista").count(), int(c.expected.size()));
    }
    EXPECT_EQ(ui::label("ezmienione_opis").caption, "Zmienione od 2027-01-01\r\nZmienione cenówki: 2, do druku: 2");
}

// "Zapisz": one RTF on the Desktop, a page per tag, each tag's pieces those of the single tag.
TEST_F(ChangedTagsWindow, SavedAsOneFileOnTheDesktop)
{
    core::set_today_for_tests(core::make_day(2027, 1, 12));
    zmienione_od(core::make_day(2027, 1, 8));
    ezmienionekey_Click(1);
    const std::string file = path() + "/cenowki-zmienione-2027-01-12.rtf";
    EXPECT_EQ(plik_zmienionych(core::today()), file);
    const std::string expected =
        tags::rtf_pages({tags::item_tag_pieces(kat, kWoda), tags::item_tag_pieces(kat, kSzarlotka)});
    EXPECT_EQ(get(file), expected);
    EXPECT_EQ(texts().back(), "Zapisano cenowki-zmienione-2027-01-12.rtf");
    EXPECT_TRUE(shown_messages().back().stays);
    core::set_today_for_tests(0);
}

// Ticks: all ticked at first, the count follows them, "Odznacz wszystkie" / "Zaznacz wszystkie"
// flip them all, the search adds an item ticked, and only the ticked tags are saved.
TEST_F(ChangedTagsWindow, OnlyTheTickedTagsAndOneAddedByTheSearch)
{
    core::set_today_for_tests(core::make_day(2027, 1, 12));
    zmienione_od(core::make_day(2027, 1, 8));
    QListWidget& list = ui::list_box("ezmienione_lista");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(ui::label("ezmienionekey", 4).caption, "Odznacz wszystkie");

    ui::click("ezmienionekey", 4);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(ui::label("ezmienione_opis").caption, "Zmienione od 2027-01-08\r\nZmienione cenówki: 2, do druku: 0");
    EXPECT_EQ(ui::label("ezmienionekey", 4).caption, "Zaznacz wszystkie");
    ui::click("ezmienionekey", 1);
    EXPECT_EQ(texts().back(), "Nie zaznaczono żadnej cenówki");
    ui::click("ezmienionekey", 4);
    EXPECT_EQ(ui::label("ezmienione_opis").caption, "Zmienione od 2027-01-08\r\nZmienione cenówki: 2, do druku: 2");
    list.item(1)->setCheckState(Qt::Unchecked);  // Szarlotka's tick off
    EXPECT_EQ(ui::label("ezmienione_opis").caption, "Zmienione od 2027-01-08\r\nZmienione cenówki: 2, do druku: 1");

    // "Dodaj pozycję...": the search, "zurek" typed, Enter.
    constexpr int kZurek = 20;
    ui::click("ezmienionekey", 5);
    ui::text_box("eszukaj_tekst").setText("zurek");
    szukaj_wpisano();
    ui::Event enter;
    enter.name = "eszukaj_tekst";
    enter.key = 13;
    ui::fire(ui::Ev::KeyDown, enter);
    EXPECT_EQ(numbers(zmienione_cenowki()), (std::vector<int>{kWoda, kSzarlotka, kZurek}));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(ui::label("ezmienione_opis").caption, "Zmienione od 2027-01-08\r\nZmienione cenówki: 3, do druku: 2");

    ui::click("ezmienionekey", 1);
    EXPECT_EQ(get(path() + "/cenowki-zmienione-2027-01-12.rtf"),
              tags::rtf_pages({tags::item_tag_pieces(kat, kWoda), tags::item_tag_pieces(kat, kZurek)}));
    core::set_today_for_tests(0);
}
