#include "changes/price_history.h"

#include <QCoreApplication>

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "history/sha256.h"
#include "core/numbers.h"
#include "editing/undo.h"
#include "changes/history_window.h"
#include "editing/context_menu.h"
#include "base/history_service.h"
#include "support/workdir.h"
#include "window/category.h"

namespace {

using history::Entry;
using history::Snapshot;

Snapshot with(std::vector<Entry> entries)
{
    Snapshot s;
    s.entries = std::move(entries);
    return s;
}

Entry item(int number, const std::string& name, long long price, long long new_price = 0)
{
    Entry e;
    e.number = number;
    e.name = name;
    e.price = price;
    e.new_price = new_price;
    return e;
}

}  // namespace

// Fed newest first: only the versions where the price or the pending price changed, oldest
// first; the line ends where the number is missing or names another item.
TEST(PriceLine, KeepsTheChangesOfOneItemBackToWhereItsNumberNamedAnother)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Snapshot>> newest_first;
        std::vector<PunktCeny> expected;
    };
    const std::vector<Case> cases = {
        {"steps and a pending price",
         {{"t5", with({item(3, "Zupa", 1300)})},
          {"t4", with({item(3, "Zupa", 1200, 1300)})},
          {"t3", with({item(3, "Zupa", 1200)})},
          {"t2", with({item(3, "Zupa", 1200), item(4, "Inna", 100)})},
          {"t1", with({item(3, "Zupa", 1100)})}},
         {{"t1", 1100, 0}, {"t2", 1200, 0}, {"t4", 1200, 1300}, {"t5", 1300, 0}}},
        {"the number named another item before",
         {{"t3", with({item(3, "Zupa", 1300)})},
          {"t2", with({item(3, "Kotlet", 1300)})},
          {"t1", with({item(3, "Zupa", 900)})}},
         {{"t3", 1300, 0}}},
        {"added in between",
         {{"t3", with({item(3, "Zupa", 1300)})},
          {"t2", with({item(4, "Inna", 100)})},
          {"t1", with({item(3, "Zupa", 900)})}},
         {{"t3", 1300, 0}}},
    };
    for (const Case& c : cases) {
        LiniaCeny line(false, 3, "Zupa");
        for (const auto& [czas, s] : c.newest_first)
            if (!line.dodaj(czas, s)) break;
        EXPECT_EQ(line.zmiany(), c.expected) << c.what;
    }
    Entry set = item(3, "Zupa", 2000);
    set.set = true;
    LiniaCeny sets(true, 3, "Zupa");
    EXPECT_FALSE(sets.dodaj("t1", with({item(3, "Zupa", 1300)})));
    EXPECT_TRUE(LiniaCeny(true, 3, "Zupa").dodaj("t1", with({set})));
    // Once ended it takes nothing more, the same files included.
    EXPECT_FALSE(sets.dodaj("t0", with({set})));
    EXPECT_FALSE(sets.powtorz("t0"));
}

// The chart's line: a step at each change, the last price drawn on to the end, a higher price
// higher up.
// A version's time read as mktime reads it, on the days the clock moves too (the days of a
// long history are counted from the day's start, kept between calls).
TEST(PriceLine, TimesReadAsTheLocalClockReadsThem)
{
    const std::string old_tz = std::getenv("TZ") ? std::getenv("TZ") : "";
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    for (const char* t : {"2026-03-28 23:59:59", "2026-03-29 00:00:00", "2026-03-29 01:59:59", "2026-03-29 03:00:00",
                          "2026-03-29 12:00:00", "2026-03-29 23:59:59", "2026-10-25 01:00:00", "2026-10-25 02:30:00",
                          "2026-10-25 04:00:00", "2026-12-31 23:59:59", "2027-01-01 00:00:00", "2027-01-01 00:00:01"}) {
        std::tm tm{};
        std::sscanf(t, "%4d-%2d-%2d %2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec);
        tm.tm_year -= 1900;
        tm.tm_mon -= 1;
        tm.tm_isdst = -1;
        EXPECT_EQ(czas_z_tekstu(t), std::mktime(&tm)) << t;
    }
    if (old_tz.empty())
        unsetenv("TZ");
    else
        setenv("TZ", old_tz.c_str(), 1);
    tzset();
}

TEST(PriceLine, ChartLineStepsAtEachChange)
{
    const std::vector<PunktCeny> points = {
        {"2026-12-01 10:00:00", 1000, 0}, {"2026-12-02 10:00:00", 1500, 0}, {"2026-12-03 10:00:00", 1200, 0}};
    const std::time_t end = czas_z_tekstu("2026-12-05 10:00:00");
    ASSERT_GT(end, 0);
    EXPECT_EQ(czas_z_tekstu("2026-12-01"), -1);
    const QRectF area(100, 10, 400, 200);
    QPolygonF line = linia_wykresu(points, end, area, 1000, 1500);
    ASSERT_EQ(line.size(), 6);
    EXPECT_DOUBLE_EQ(line[0].x(), 100);
    EXPECT_DOUBLE_EQ(line[0].y(), 210);          // the lowest price at the bottom
    EXPECT_DOUBLE_EQ(line[1].x(), 200);          // a day of four
    EXPECT_DOUBLE_EQ(line[1].y(), line[0].y());  // flat until the change ...
    EXPECT_DOUBLE_EQ(line[2].x(), line[1].x());  // ... then straight up
    EXPECT_DOUBLE_EQ(line[2].y(), 10);
    EXPECT_GT(line[4].y(), line[2].y());  // 12.00 below 15.00
    EXPECT_DOUBLE_EQ(line[5].x(), 500);
    EXPECT_DOUBLE_EQ(line[5].y(), line[4].y());
    EXPECT_TRUE(linia_wykresu({}, end, area, 0, 1).isEmpty());

    // Thousands of changes in a year: those within one pixel share a column that still
    // reaches the lowest and highest price, so the line stays short and its extremes stay.
    std::vector<PunktCeny> many;
    for (int n = 0; n < 7300; ++n) {
        char t[32];
        std::snprintf(t, sizeof t, "2026-%02d-%02d %02d:%02d:00", 1 + n / 20 / 28 % 12, 1 + n / 20 % 28,
                      8 + n % 20 / 10, n % 10);
        many.push_back({t, n == 5000 ? 2000 : 1000 + 10 * (n % 4), 0});
    }
    const QPolygonF year = linia_wykresu(many, czas_z_tekstu("2026-12-31 12:00:00"), area, 1000, 2000);
    EXPECT_LT(year.size(), 4 * 400 + 2);
    double top = 1e9, bottom = -1e9;
    for (const QPointF& p : year) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_DOUBLE_EQ(top, 10);      // 20.00 once
    EXPECT_DOUBLE_EQ(bottom, 210);  // 10.00
}

class PriceHistoryWindow : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_TRUE(historia.baza.is_open());
    }
    static void save()
    {
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        QCoreApplication::processEvents();
    }
};

// Right click on a product row, "Historia ceny": its price and pending price at each change,
// newest first, and the chart's points; saves that changed other items leave no row.
TEST_F(PriceHistoryWindow, RowMenuOpensTheItemsPriceChangesNewestFirst)
{
    int i = 1;
    while (i <= kMaxItem && (kat.items[i].name.empty() || item_position(i) < 1)) ++i;
    ASSERT_LE(i, kMaxItem);
    const long long first = std::llround(kat.items[i].price * 100);
    save();
    kat.items[i].new_price = int(first + 200);
    save();
    int other = i + 1;
    while (other <= kMaxItem && kat.items[other].name.empty()) ++other;
    kat.items[other].price += 1;  // another item's change
    save();
    kat.items[i].price = double(first + 200) / 100;
    kat.items[i].new_price = 0;
    save();

    emeni_Click(kat.items[i].category + 2);
    const int n = item_position(i);
    ASSERT_GT(n, 0);
    ui::script().popup_answers = {8};  // the right click makes the row current: its whole menu
    ui::click("enazwa", row_control(n), 2);
    ASSERT_EQ(ui::script().popups_shown.back(),
              (std::vector<std::string>{"Pozycjonowanie", "-", "Drukowanie cen", "-", "Przenieś do..", "-",
                                        "Usuń " + kat.items[i].name, "-", "Historia ceny", "-", "Zmiana cen..."}));
    ui::Surface* w = ui::try_surface("ehistceny");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "Historia ceny - " + kat.items[i].name);
    const auto& st = historia_ceny_okno;
    ASSERT_EQ(st.zmiany.size(), 3u);
    auto cell = [](int r, int c) { return core::trim(ui::label("hceny", r * 16 + c).caption); };
    EXPECT_EQ(cell(0, 1), history::price_text(first + 200));
    EXPECT_EQ(cell(0, 2), "brak");
    EXPECT_EQ(cell(1, 1), history::price_text(first));
    EXPECT_EQ(cell(1, 2), history::price_text(first + 200));
    EXPECT_EQ(cell(2, 1), history::price_text(first));
    EXPECT_EQ(cell(0, 0), st.zmiany.back().czas);
    EXPECT_EQ(cell(3, 0), "");
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Editing);  // nothing else was chosen
}

// A set row offers it too and follows the set by its slot code.
TEST_F(PriceHistoryWindow, SetRowOffersThePriceHistoryOfTheSet)
{
    save();
    emeni_Click(1);
    ASSERT_EQ(lista.tryb_listy, 1);
    ASSERT_GT(row_table.page_rows[1], 0);
    const int c = row_table.page_row_control[1][0];
    ui::script().popup_answers = {2};
    ui::click("enazwa", c, 2);
    EXPECT_EQ(ui::script().popups_shown.back(), (std::vector<std::string>{"Drukowanie cen", "-", "Historia ceny", "-",
                                                                          "Zmiana cen...", "-", "Nowy zestaw..."}));
    EXPECT_TRUE(historia_ceny_okno.zestaw);
    EXPECT_EQ(historia_ceny_okno.numer, control_slot(c));
    EXPECT_EQ(historia_ceny_okno.zmiany.size(), 1u);
}

// The prices recorded per version tell each item's story as the versions' files do, through
// renames, removals, conversions, versions recorded before the table (filled afterwards) and
// thinning; the count of changed prices per version agrees with the diff of the two files.
TEST_F(PriceHistoryWindow, RecordedPricesTellWhatTheVersionsFilesTell)
{
    // The files of a run of edits, without recording them.
    auto hook = writer_hooks().written;
    writer_hooks().written = nullptr;
    std::vector<CatalogueBytes> files;
    auto take = [&] {
        CatalogueBytes b;
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit, &b));
        files.push_back(b);
    };
    std::vector<int> used;
    for (int i = 1; i <= kMaxItem && used.size() < 4; ++i)
        if (!kat.items[i].name.empty()) used.push_back(i);
    ASSERT_EQ(used.size(), 4u);
    int set_code = -1;
    for (const history::Entry& e : history::snapshot_of(kat).entries)
        if (e.set && set_code < 0) set_code = e.number;
    ASSERT_GE(set_code, 0);
    const int a = used[0], b = used[1], c = used[2], d = used[3];
    take();
    kat.items[a].price += 1;
    take();
    kat.items[a].new_price = 777;
    kat.slots[set_code].new_price += 50;
    take();
    take();  // unchanged
    kat.items[b].name = "Nowa nazwa";
    kat.items[a].price -= 1;  // back to the first price
    take();
    const std::string c_name = kat.items[c].name;
    kat.items[c].name.clear();  // gone
    take();
    kat.items[c].name = c_name;  // back under its old name
    kat.items[c].price += 2;
    kat.items[d].price += 3;
    take();
    kat.items[a].new_price = 0;
    kat.items[d].price -= 3;
    take();
    writer_hooks().written = hook;

    history::Store s;
    ASSERT_TRUE(s.open(path() + "/ceny.db").ok);
    const core::Day today = core::today();
    // Two saves a day ten days back and on, one of them a conversion; the first three
    // versions as a file of the older layout would hold them, without their prices.
    int n = 0;
    for (const CatalogueBytes& f : files) {
        const std::string day = core::date_to_text(today - 10 + n);
        for (const char* t : {" 08:00:00", " 12:00:00"}) {
            const std::string czas = day + t;
            if (n < 3) {
                ASSERT_TRUE(s.insert_compressed("F", "K", czas, "zapis", history::sha256_hex(f.products, f.menu),
                                                *history::compress(f.products), *history::compress(f.menu))
                                .added);
            } else {
                ASSERT_TRUE(s.record_version("F", "K", history::Rodzaj::zapis, f.products, f.menu, true, czas).added);
            }
        }
        if (n == 4) {
            ASSERT_TRUE(s.record_version("F", "K", history::Rodzaj::konwersja, files[0].products, files[0].menu, true,
                                         day + " 13:00:00")
                            .added);
        }
        ++n;
    }
    EXPECT_FALSE(s.prices_complete("F", "K").value);
    EXPECT_GT(s.fill_prices().value, 0);
    EXPECT_TRUE(s.prices_complete("F", "K").value);

    auto same_story = [&](const char* when) {
        const auto last = history::price_entries_of_files(files.back().products, files.back().menu);
        for (const history::Entry& e : last) {
            auto walked = zmiany_ceny_z_wersji(s, "F", "K", e.set, e.number, e.name).value;
            EXPECT_EQ(zmiany_ceny(s, "F", "K", e.set, e.number, e.name).value, walked) << when << " " << e.name;
        }
        EXPECT_EQ(zmiany_ceny(s, "F", "K", false, a, kat.items[a].name).value.size(), 5u) << when;
        EXPECT_EQ(zmiany_ceny(s, "F", "K", false, b, "Nowa nazwa").value.size(), 1u) << when;
        EXPECT_EQ(zmiany_ceny(s, "F", "K", false, c, c_name).value.size(), 1u) << when;
        // Each version's count against the version before it, conversions aside.
        const history::Wersja* before = nullptr;
        auto versions = s.versions("F", "K").value;
        for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
            if (it->rodzaj == "konwersja") {
                EXPECT_EQ(s.prices_changed(it->id).value, -2);
                continue;
            }
            int expected = -1;
            if (before) {
                auto x = s.files(before->id).value, y = s.files(it->id).value;
                expected = history::changed_prices(history::diff(history::snapshot_of_files(x->produkty, x->menu),
                                                                 history::snapshot_of_files(y->produkty, y->menu)));
            }
            EXPECT_EQ(s.prices_changed(it->id).value, expected) << when << " " << it->czas;
            before = &*it;
        }
    };
    same_story("whole");
    EXPECT_GT(s.thin(today).value, 0);
    EXPECT_TRUE(s.prices_complete("F", "K").value);
    same_story("thinned");
}

// Two registers in one file: each item's line holds its own register's versions only, across
// long runs of versions where the item did not change and the other register's rows between;
// one register with a version not yet filled leaves the other complete.
TEST_F(PriceHistoryWindow, RecordedPricesOfTwoRegistersStayApart)
{
    auto hook = writer_hooks().written;
    writer_hooks().written = nullptr;
    int a = 1;
    while (a <= kMaxItem && kat.items[a].name.empty()) ++a;
    int other = a + 1;
    while (other <= kMaxItem && kat.items[other].name.empty()) ++other;
    ASSERT_LE(other, kMaxItem);
    const std::string name = kat.items[a].name;
    history::Store s;
    ASSERT_TRUE(s.open(path() + "/dwie.db").ok);
    const core::Day today = core::today();
    for (int n = 0; n < 90; ++n) {
        // Item a changes in every 25th version of K1 and every 2nd of K2; every version
        // changes another item, so none is left out as a repeat.
        kat.items[other].price += 0.01;
        for (const char* kasa : {"K1", "K2"}) {
            const bool k1 = kasa[1] == '1';
            if (!k1 && n % 3 != 0) continue;
            kat.items[a].price = 10 + (k1 ? n / 25 : n % 2);
            CatalogueBytes b;
            ASSERT_TRUE(zapisz_katalog(WriteMode::Edit, &b));
            char t[16];
            std::snprintf(t, sizeof t, " %02d:%02d:00", 8 + n / 60, n % 60);
            ASSERT_TRUE(s.record_version("F", kasa, history::Rodzaj::zapis, b.products, b.menu, true,
                                         core::date_to_text(today - 1) + t)
                            .added);
        }
    }
    writer_hooks().written = hook;
    ASSERT_TRUE(s.prices_complete("F", "K1").value);
    for (const char* kasa : {"K1", "K2"}) {
        const auto line = zmiany_ceny(s, "F", kasa, false, a, name).value;
        EXPECT_EQ(line, zmiany_ceny_z_wersji(s, "F", kasa, false, a, name).value) << kasa;
        EXPECT_EQ(line.size(), kasa[1] == '1' ? 4u : 30u) << kasa;
    }
    const auto newest = s.latest("F", "K2", false).value;
    ASSERT_TRUE(newest);
    const auto f = s.files(newest->id).value;
    ASSERT_TRUE(f);
    ASSERT_TRUE(s.insert_compressed("F", "K2", core::date_to_text(today) + " 08:00:00", "zapis", "x",
                                    *history::compress(f->produkty), *history::compress(f->menu))
                    .added);
    EXPECT_TRUE(s.prices_complete("F", "K1").value);
    EXPECT_FALSE(s.prices_complete("F", "K2").value);
}

// A history longer than the list: the scroll bar and the wheel reach its oldest change, shown
// on the last line, and no further.
TEST_F(PriceHistoryWindow, ScrollsToTheOldestChangeOfALongHistory)
{
    int i = 1;
    while (i <= kMaxItem && (kat.items[i].name.empty() || item_position(i) < 1)) ++i;
    ASSERT_LE(i, kMaxItem);
    const double base = kat.items[i].price;
    constexpr int kSaves = 40;
    for (int n = 0; n < kSaves; ++n) {
        kat.items[i].price = base + n % 2;
        save();
    }
    historia_ceny(false, i);
    const auto& st = historia_ceny_okno;
    ASSERT_EQ(int(st.zmiany.size()), kSaves);
    const changes::Table& t = st.tabela;
    auto cell = [](int r, int c) { return core::trim(ui::label("hceny", r * 16 + c).caption); };
    constexpr int kShown = 14;
    ui::scroll_bar("hceny_p").setValue(ui::scroll_bar("hceny_p").maximum());
    EXPECT_EQ(t.first(), kSaves - kShown);
    EXPECT_EQ(cell(kShown - 1, 0), st.zmiany.front().czas);  // the oldest on the last line
    EXPECT_EQ(cell(kShown - 1, 1), history::price_text(std::llround(base * 100)));
    ui::wheel("hceny", 0, 0, -120);
    EXPECT_EQ(t.first(), kSaves - kShown);
    ui::wheel("hceny", 0, 0, 120 * 20);
    EXPECT_EQ(t.first(), 0);
    EXPECT_EQ(cell(0, 0), st.zmiany.back().czas);
}

// "Przywróć tę cenę" on a chosen line: asked first, NIE keeps the prices; TAK sets that line's
// price and pending price, saves and redraws the row, and Ctrl+Z takes it back.
TEST_F(PriceHistoryWindow, RestoreThisPriceAsksThenSetsBothPricesOfTheLine)
{
    int i = 1;
    while (i <= kMaxItem && (kat.items[i].name.empty() || item_position(i) < 1)) ++i;
    ASSERT_LE(i, kMaxItem);
    const long long first = std::llround(kat.items[i].price * 100);
    kat.items[i].new_price = int(first + 150);
    save();
    kat.items[i].price = double(first + 300) / 100;
    kat.items[i].price_text = core::money_text(kat.items[i].price);
    kat.items[i].new_price = 0;
    save();
    emeni_Click(kat.items[i].category + 2);

    historia_ceny(false, i);
    auto& st = historia_ceny_okno;
    ASSERT_GE(st.zmiany.size(), 2u);
    ASSERT_TRUE(ui::exists("hcprzywroc"));
    EXPECT_FALSE(ui::label("hcprzywroc").enabled);  // no line chosen yet
    ui::click("hceny", 1 * 16);                     // the older line: first, first + 150
    ASSERT_EQ(st.tabela.chosen(), 1);
    EXPECT_TRUE(ui::label("hcprzywroc").enabled);

    ui::script().question_answers = {false};
    ui::click("hcprzywroc");
    EXPECT_EQ(core::to_grosze(kat.items[i].price), first + 300);
    EXPECT_EQ(kat.items[i].new_price, 0);

    ui::script().question_answers = {true};
    ui::click("hcprzywroc");
    EXPECT_EQ(core::to_grosze(kat.items[i].price), first);
    EXPECT_EQ(kat.items[i].new_price, first + 150);
    EXPECT_FALSE(ui::try_surface("ehistceny")->isVisible());
    EXPECT_EQ(ui::label("enowacena", row_control(item_position(i))).caption,
              core::money_text((first + 150) / 100.0) + " zł.");
    Catalogue keep = kat;
    wczytaj_katalog();
    EXPECT_EQ(core::to_grosze(kat.items[i].price), first);
    EXPECT_EQ(kat.items[i].new_price, first + 150);
    kat = keep;

    ASSERT_TRUE(undo::cofnij());
    EXPECT_EQ(core::to_grosze(kat.items[i].price), first + 300);
    EXPECT_EQ(kat.items[i].new_price, 0);
}
