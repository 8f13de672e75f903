#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <chrono>
#include <thread>

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/dates.h"
#include "history/store.h"
#include "base/history_service.h"
#include "support/workdir.h"

namespace {

// The demo catalogue with one price changed: the first "*cena=" line's first digit.
std::string changed_price(std::string products)
{
    auto at = products.find("*cena=");
    EXPECT_NE(at, std::string::npos);
    char& c = products[at + 6 + (products[at + 6] == ' ' ? 1 : 0)];
    c = c == '9' ? '1' : char(c + 1);
    return products;
}

std::vector<history::Wersja> versions(const std::string& f, const std::string& k)
{
    history::Store s;
    EXPECT_TRUE(s.open(history::kPlikHistorii).ok);
    return s.versions(f, k).value;
}

history::Pliki files_of(long long id)
{
    history::Store s;
    EXPECT_TRUE(s.open(history::kPlikHistorii).ok);
    return s.files(id).value.value_or(history::Pliki{});
}

}  // namespace

using HistoryService = WorkDir;

// Two unattended conversions of different catalogues, with an editor recording its own
// versions into the same file meanwhile: two `konwersja` versions holding exactly the files
// written, and every version of the editor.
TEST_F(HistoryService, ConversionsLeaveVersionsOfTheFilesWritten)
{
    QDir().mkpath("F1/K2");
    const std::string demo = std::string(SOURCE_DIR) + "/examples/demo/";
    const std::string p = core::read_file(demo + "produkty Smakosz_Kasa1.baz").value();
    const std::string m = core::read_file(demo + "menu Smakosz_Kasa1.baz").value();
    std::atomic<bool> stop{false};
    std::atomic<int> editor_versions{0};
    history::Store s;
    ASSERT_TRUE(s.open(path() + "/historia.db").ok);
    std::thread editor([&] {
        for (int i = 0; !stop && i < 200; ++i)
            if (s.record_version("Smakosz", "Kasa1", history::Rodzaj::zapis, "p" + std::to_string(i), "m").added)
                ++editor_versions;
    });
    // The conversions start once the editor is writing, however loaded the machine.
    for (int waited = 0; editor_versions == 0 && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<history::Pliki> written;
    std::string renamed = p;
    renamed.replace(renamed.find("Kotlet schabowy"), 15, "Kotlet schabowX");
    for (const std::string& products : {p, renamed}) {
        ASSERT_TRUE(core::write_file_atomic("F1/K2/produkty.baz", products));
        ASSERT_TRUE(core::write_file_atomic("F1/K2/menu.baz", m));
        EXPECT_FALSE(start_programu("@@z/F1/K2/zatwierdz", "/x/taryfik"));
        written.push_back({get("F1/K2/produkty F1_K2.baz"), get("F1/K2/menu F1_K2.baz")});
    }
    stop = true;
    editor.join();
    ASSERT_NE(written[0].produkty, written[1].produkty);
    auto v = versions("F1", "K2");
    ASSERT_EQ(v.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(v[1 - i].rodzaj, "konwersja");
        EXPECT_TRUE(files_of(v[1 - i].id) == written[i]) << i;
    }
    EXPECT_EQ(int(versions("Smakosz", "Kasa1").size()), editor_versions.load());
    EXPECT_GT(editor_versions.load(), 0);
}

// A save records a version after the paint; an unchanged one records nothing; the export's
// own row points at the version sent.
TEST_F(HistoryService, ChangedSavesBecomeVersionsAfterThePaint)
{
    open_demo_catalogue();
    (void)wczytaj_katalog();
    otworz_historie();
    ASSERT_TRUE(historia.baza.is_open());
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    EXPECT_EQ(versions("Smakosz", "Kasa1").size(), 0u);  // waits for the paint
    QCoreApplication::processEvents();
    ASSERT_GE(versions("Smakosz", "Kasa1").size(), 1u);
    // The first save after reading may settle the sets' prices; after that, the same bytes.
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    QCoreApplication::processEvents();
    const std::size_t settled = versions("Smakosz", "Kasa1").size();
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    EXPECT_TRUE(historia.oczekujace.empty());  // the same bytes: a comparison and nothing else
    int item = 1;
    while (item <= kMaxItem && kat.items[item].name.empty()) ++item;
    kat.items[item].price += 1;
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    QCoreApplication::processEvents();
    auto v = versions("Smakosz", "Kasa1");
    ASSERT_EQ(v.size(), settled + 1);
    EXPECT_EQ(v[0].rodzaj, "zapis");
    history::Pliki now{get(kDemoProdukty), get(kDemoMenu)};
    EXPECT_TRUE(files_of(v[0].id) == now);

    // Sent: recorded again as its own kind, even with the same bytes, and pointed at.
    long long sent = zapisz_wersje_plikow(history::Rodzaj::eksport, true);
    zapisz_przekazanie(history::kEksport, true, "Rozi zostały wysłane.", sent);
    EXPECT_EQ(historia.baza.last_sent("Smakosz", "Kasa1").value, sent);
    EXPECT_EQ(versions("Smakosz", "Kasa1").size(), settled + 2);
    zamknij_historie();
}

// The damage question offers the newest whole version: one recorded from cut files (as a
// fetch of a cut pair once did) is passed over.
TEST_F(HistoryService, TheWayBackIsTheNewestWholeVersion)
{
    open_demo_catalogue();
    otworz_historie();
    const history::Pliki whole{get(kDemoProdukty), get(kDemoMenu)};
    ASSERT_GT(zapisz_wersje_plikow(history::Rodzaj::zapis, false), 0);
    const std::string cut = whole.produkty.substr(0, whole.produkty.find("~020="));
    ASSERT_TRUE(core::write_file_atomic(kDemoProdukty, cut));
    ASSERT_GT(zapisz_wersje_plikow(history::Rodzaj::pobranie, true), 0);
    ASSERT_TRUE(core::write_file_atomic(kDemoMenu, "uszkodzony"));
    ui::script().on = true;
    ui::script().question_answers = {true};
    EXPECT_TRUE(zaproponuj_ostatnia_wersje());
    EXPECT_EQ(get(kDemoProdukty), whole.produkty);
    EXPECT_EQ(get(kDemoMenu), whole.menu);
    ui::script() = {};
    zamknij_historie();
}

// No history file can be made here: one debug line, one message, and saving goes on.
TEST_F(HistoryService, AnUnusableHistoryIsToldOnceAndSavingGoesOn)
{
    open_demo_catalogue();
    (void)wczytaj_katalog();
    ASSERT_TRUE(QDir().mkpath("historia.db/x"));  // a folder where the file should be
    otworz_historie();
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    QCoreApplication::processEvents();
    otworz_historie();  // a second attempt in the same run: nothing more is said
    int told = 0;
    for (auto& t : texts()) told += t.rfind("Historia zmian niedostępna: ", 0) == 0;
    EXPECT_EQ(told, 1);
    EXPECT_NE(get("debug.txt").find("Historia zmian niedost"), std::string::npos);
    EXPECT_TRUE(core::file_exists(kDemoProdukty));
    zamknij_historie();
}

// A version restored: the files are its bytes again, what was there before is kept, and the
// restore is a version of its own.
TEST_F(HistoryService, RestoreWritesTheVersionsBytesAndKeepsTheCurrentOnes)
{
    open_demo_catalogue();
    otworz_historie();
    const history::Pliki old{get(kDemoProdukty), get(kDemoMenu)};
    long long first = zapisz_wersje_plikow(history::Rodzaj::zapis, false);
    ASSERT_GT(first, 0);
    const std::string now = changed_price(old.produkty);
    ASSERT_TRUE(core::write_file_atomic(kDemoProdukty, now));
    ASSERT_TRUE(przywroc_wersje(first));
    EXPECT_EQ(get(kDemoProdukty), old.produkty);
    EXPECT_EQ(get(kDemoMenu), old.menu);
    auto v = versions("Smakosz", "Kasa1");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].rodzaj, "przywrocenie");
    EXPECT_EQ(files_of(v[1].id).produkty, now);
    // Offered when a file is found damaged: TAK restores the newest version.
    ASSERT_TRUE(core::write_file_atomic(kDemoMenu, "uszkodzony"));
    ui::script().on = true;
    ui::script().question_answers = {true};
    EXPECT_TRUE(zaproponuj_ostatnia_wersje());
    EXPECT_EQ(get(kDemoMenu), old.menu);
    ASSERT_FALSE(texts().empty());
    EXPECT_NE(texts().back().find("Przywrócić wersję z " + v[0].czas + "?"), std::string::npos);
    ui::script() = {};
    zamknij_historie();
}

// The start's thinning waits for the window's first paint: before it the old saves are all
// there and no thread runs; after it they go.
TEST_F(HistoryService, TheThinningWaitsForTheWindowsFirstPaint)
{
    {
        history::Store s;
        ASSERT_TRUE(s.open(history::kPlikHistorii).ok);
        const std::string day = core::date_to_text(core::today() - 30);
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(s.record_version("Smakosz", "Kasa1", history::Rodzaj::zapis, "p" + std::to_string(k), "m",
                                         false, day + " 1" + std::to_string(k) + ":00:00")
                            .added);
    }
    otworz_historie();
    ASSERT_TRUE(historia.baza.is_open());
    QWidget window;
    window.resize(200, 100);
    zaplanuj_przerzedzenie_historii(&window);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(przerzedzanie_historii_trwa());
    EXPECT_EQ(versions("Smakosz", "Kasa1").size(), 3u);

    window.show();
    window.repaint();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (versions("Smakosz", "Kasa1").size() != 1 && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(versions("Smakosz", "Kasa1").size(), 1u);
    zamknij_historie();
}
