// Two data folders ("computers") sending to one register on one server: an upload over a copy
// the other computer wrote stops until the operator chose; nothing of either side is lost
// without that question.
#include <gtest/gtest.h>

#include "app/program_state.h"
#include "catalogue/catalogue.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "changes/conflict_window.h"
#include "changes/history_window.h"
#include "changes/review_window.h"
#include "changes/summary_window.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "history/sha256.h"
#include "server/executor.h"
#include "server/operations.h"
#include "server/other_computer.h"
#include "support/files.h"
#include "support/server_fixture.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"
#include "base/registers.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"

namespace fs = std::filesystem;

namespace {

const std::string kProdukty = "produkty Smakosz_Kasa1.baz";
const std::string kMenu = "menu Smakosz_Kasa1.baz";

using testfiles::read;
using testfiles::write;

enum Op { Save, Export, SendAll, Confirm };
const char* op_name(Op o)
{
    const char* names[] = {"save", "export", "send-all", "confirm"};
    return names[o];
}
// The hand-over row an upload writes.
std::string row_of(Op o) { return o == Save ? "zapis na serwerze" : o == Confirm ? "zatwierdzenie" : "eksport"; }

// The stop window's keys.
constexpr int kMerge = 0, kSendAnyway = 1, kCancel = 2;

}  // namespace

class TwoComputers : public ServerTest {
public:
    QTemporaryDir second;
    fs::path a, b, kasa_dir;
    int item_a = 0, item_b = 0;  // the products each computer changes

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ServerTest::SetUp());
        core::set_today_for_tests(core::make_day(2027, 2, 1));
        a = prog;
        b = second.path().toStdString();
        kasa_dir = root / "Smakosz" / "Kasa1";
        fs::path demo = fs::path(SOURCE_DIR) / "examples" / "demo";
        fs::copy(demo / "serwer", root, fs::copy_options::recursive);
        for (const fs::path& dir : {a, b}) {
            for (const char* f : {"einit.inf", "produkty Smakosz_Kasa1.baz", "menu Smakosz_Kasa1.baz"})
                fs::copy_file(demo / f, dir / f);
            write(dir / "serwer.log", "serwer testowy\r\nserwer\r\n0\r\n127.0.0.1:" + std::to_string(server->port) +
                                          "\r\ndemo\r\ndemo\r\n1\r\n");
        }
        // Two plain products with a price and no pending one.
        become(a);
        for (int i = 1; i <= kat.highest_item && !item_b; ++i) {
            const CatalogueItem& it = kat.items[size_t(i)];
            if (it.name.empty() || it.price <= 0 || it.new_price != 0 || it.group != 0 || it.promo_source > 1) continue;
            (item_a ? item_b : item_a) = i;
        }
        ASSERT_GT(item_b, 0);
        // Both start from the server's copy.
        fetch();
        become(b);
        fetch();
    }

    void TearDown() override
    {
        zamknij_sesje();
        zamknij_historie();
        ServerTest::TearDown();
    }

    // This process acts as the computer of that data folder, its register open.
    void become(const fs::path& dir)
    {
        zamknij_sesje();
        zamknij_historie();
        reset_program_state();
        core::set_today_for_tests(core::make_day(2027, 2, 1));
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.string())));
        debug_log_reset_for_tests(dir.string());
        otworz_historie();
        ASSERT_TRUE(historia.baza.is_open());
        czytaj_kasy();
        ustaw_kase(1);
        buduj_okno();
        wczytaj_katalog();
        ks.zaladowana_kasa = 1;
        ks.zaladowana = ks.kasy[1];
    }

    static void set_price(int item, double zl)
    {
        kat.items[size_t(item)].price = zl;
        kat.items[size_t(item)].price_text = core::money_text(zl);
    }
    // The price of an item in a pair of files.
    static double price_in(const std::string& produkty, const std::string& menu, int item)
    {
        auto k = std::make_unique<Catalogue>();
        const std::string_view p(produkty), m(menu);
        read_catalogue(&p, &m, *k, ReadEnv{});
        return k->items[size_t(item)].price;
    }
    double server_price(int item) { return price_in(read(kasa_dir / kProdukty), read(kasa_dir / kMenu), item); }
    static double local_price(int item) { return price_in(read(kProdukty), read(kMenu), item); }

    void fetch()
    {
        ui::script().popup_answers.push_back(1);
        edata_Click(header::kServer);
        wczytaj_katalog();  // as the main loop's reopening does
    }
    // The upload; `answers` go to the windows after the export's review.
    void upload(Op op, std::vector<int> answers = {})
    {
        if (ui::Label* l = ui::try_label("eprzeglad_opis")) l->caption.clear();
        if (op == Export || op == SendAll) answers.insert(answers.begin(), 0);  // the review's "Wyślij"
        for (int k : answers) ui::script().window_answers.push_back(k);
        const int entry[] = {0, 2, 10, 4};
        ui::script().popup_answers.push_back(entry[op]);
        edata_Click(header::kServer);
        wczytaj_katalog();
    }

    static std::string last_row()
    {
        auto rows = historia.baza.handovers("Smakosz", "Kasa1").value;
        return rows.empty() ? "" : rows[0].operacja + " " + rows[0].wynik;
    }
    static bool stop_shown()
    {
        const ui::Label* l = ui::try_label("eprzeglad_opis");
        return l && l->caption == kNowszaWersjaNaSerwerze;
    }
};

// Computer A changes one price and uploads; B, which fetched before, changes another and
// uploads in every way (a confirmation too): B is stopped with A's change shown, "Anuluj" leaves A's files on the
// server, "Pobierz i połącz" takes A's change into B's files, and B's next upload carries
// both. A register rewriting its status file in between changes nothing of that.
TEST_F(TwoComputers, EveryOrderOfUploadsStopsAndMergesWithoutLoss)
{
    for (Op first : {Save, Export, SendAll})
        for (Op then : {Save, Export, SendAll, Confirm}) {
            SCOPED_TRACE(std::string(op_name(first)) + " then " + op_name(then));
            become(a);
            const double pa = kat.items[size_t(item_a)].price + 1, pb = kat.items[size_t(item_b)].price + 2;
            set_price(item_a, pa);
            upload(first);
            ASSERT_FALSE(stop_shown());
            ASSERT_EQ(server_price(item_a), pa);
            const std::string from_a = read(kasa_dir / kProdukty);
            write(kasa_dir / "aktualizacja.baz", "~2#\r\n~end#\r\n");  // the register took it

            become(b);
            set_price(item_b, pb);
            upload(then, {kCancel});
            EXPECT_TRUE(stop_shown());
            EXPECT_EQ(read(kasa_dir / kProdukty), from_a);
            EXPECT_EQ(last_row(), row_of(then) + " pominieto");
            if (then == SendAll)
                EXPECT_EQ(changes::wiersze_podsumowania()[0].rfind("Smakosz Kasa1 | pominięto | ", 0), 0u);
            bool shows_a = false;
            for (const std::string& l : changes::wiersze_przegladu())
                shows_a =
                    shows_a ||
                    l.rfind("  " + kat.items[size_t(item_a)].name + " (nr " + std::to_string(item_a) + ") | ", 0) == 0;
            EXPECT_TRUE(shows_a) << testing::PrintToString(changes::wiersze_przegladu());
            EXPECT_EQ(local_price(item_b), pb);  // B's own change stays in its files

            upload(then, {kMerge});
            EXPECT_EQ(local_price(item_a), pa);
            EXPECT_EQ(local_price(item_b), pb);
            EXPECT_EQ(read(kasa_dir / kProdukty), from_a);  // nothing sent yet

            ui::script().window_answers.clear();
            upload(then);
            EXPECT_EQ(server_price(item_a), pa);
            EXPECT_EQ(server_price(item_b), pb);
            EXPECT_EQ(last_row(), row_of(then) + " ok");

            // A knows only what it sent: it is stopped until it fetched B's files.
            become(a);
            upload(Save, {kCancel});
            EXPECT_TRUE(stop_shown());
            fetch();
            EXPECT_EQ(local_price(item_b), pb);
            upload(Save);
            EXPECT_FALSE(stop_shown());
            EXPECT_EQ(last_row(), "zapis na serwerze ok");
            become(b);
            fetch();
        }
}

// "Wyślij mimo to" asks once more: "NIE" sends nothing, "TAK" replaces the other computer's files.
TEST_F(TwoComputers, SendAnywayAfterTheSecondQuestion)
{
    become(a);
    set_price(item_a, kat.items[size_t(item_a)].price + 1);
    upload(Save);
    const std::string from_a = read(kasa_dir / kProdukty);

    become(b);
    set_price(item_b, kat.items[size_t(item_b)].price + 2);
    ui::script().question_answers.push_back(false);
    upload(Save, {kSendAnyway});
    EXPECT_EQ(read(kasa_dir / kProdukty), from_a);
    ui::script().question_answers.push_back(true);
    upload(Save, {kSendAnyway});
    EXPECT_EQ(read(kasa_dir / kProdukty), read(kProdukty));
    EXPECT_EQ(last_row(), "zapis na serwerze ok");
}

// Both change the same price: the conflict window names the item with both values, and the
// operator's pick is what stays; "Anuluj" there changes nothing. B's other change stays either way.
TEST_F(TwoComputers, SameFieldOnBothSidesIsPickedItemByItem)
{
    struct Case {
        int pick;  // 0 "Zostaw moją", 1 "Weź z serwera", 2 "Anuluj"
        bool theirs_stays;
    };
    for (const Case c : {Case{2, false}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.pick);
        become(a);
        fetch();
        const double base = kat.items[size_t(item_a)].price;
        set_price(item_a, base + 1);
        upload(Save);

        become(b);
        set_price(item_a, base + 3);
        const double pb = kat.items[size_t(item_b)].price + 5;
        set_price(item_b, pb);
        upload(Save, {kMerge, c.pick});
        const auto lines = changes::wiersze_konfliktu();
        ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[0], kat.items[size_t(item_a)].name);
        EXPECT_EQ(lines[2], "  Cena | " + history::price_text(std::llround(base * 100)) + " | " +
                                history::price_text(std::llround((base + 3) * 100)) + " | " +
                                history::price_text(std::llround((base + 1) * 100)));
        EXPECT_EQ(local_price(item_b), pb);
        if (c.pick == 2) {
            EXPECT_EQ(local_price(item_a), base + 3);
            ui::script().window_answers.clear();
            upload(Save, {kMerge, 0});
        } else {
            EXPECT_EQ(local_price(item_a), c.theirs_stays ? base + 1 : base + 3);
        }
        // Merged, B knows the server's files: its upload goes without a question.
        upload(Save);
        EXPECT_EQ(last_row(), "zapis na serwerze ok");
        EXPECT_EQ(server_price(item_b), pb);
    }
}

// The hand-over rows hold the SHA-256 of each file they wrote or took, and a fetch of files
// another computer wrote says so with the server's time, in the store and in the window.
TEST_F(TwoComputers, RowsHoldTheServerFilesAndTheOtherComputer)
{
    become(a);
    set_price(item_a, kat.items[size_t(item_a)].price + 1);
    upload(Export);
    auto rows = historia.baza.handovers("Smakosz", "Kasa1").value;
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows[0].inny_komputer);
    // The pair compared before (the server's old copy), then every file written.
    std::vector<std::string> written, compared;
    for (const auto& f : history::pliki_from_text(rows[0].pliki)) {
        if (f.rodzaj == 'p') {
            compared.push_back(f.nazwa);
            continue;
        }
        EXPECT_EQ(f.rodzaj, 'w');
        EXPECT_EQ(f.skrot, history::sha256_hex(read(kasa_dir / f.nazwa))) << f.nazwa;
        written.push_back(f.nazwa);
    }
    EXPECT_EQ(compared, (std::vector<std::string>{kProdukty, kMenu}));
    EXPECT_EQ(written, (std::vector<std::string>{"produkty Smakosz_Kasa1.fix", "menu Smakosz_Kasa1.fix", kProdukty,
                                                 kMenu, "aktualizacja.baz"}));

    become(b);
    fetch();
    rows = historia.baza.handovers("Smakosz", "Kasa1").value;
    ASSERT_TRUE(rows[0].inny_komputer);
    EXPECT_EQ(rows[0].inny_komputer->size(), 19u);  // the server's file time
    EXPECT_EQ(history::pliki_from_text(rows[0].pliki).size(), 2u);
    // Fetched again, the same files are this folder's.
    fetch();
    EXPECT_FALSE(historia.baza.handovers("Smakosz", "Kasa1").value[0].inny_komputer);

    historia_zmian();
    historia_strona(1);
    EXPECT_EQ(core::trim(ui::label("hprzekazania", 1 * 16 + 3).caption), "inny komputer, " + *rows[0].inny_komputer);
    EXPECT_EQ(core::trim(ui::label("hprzekazania", 0 * 16 + 3).caption), "ten komputer");
    historia_strona(0);
    // The fetched version another computer wrote, among this folder's own.
    std::vector<std::string> kinds;
    for (int r = 0; r < okno_historii.tabela_wersji.count(); ++r)
        kinds.push_back(core::trim(ui::label("hwersje", r * 16 + 1).caption));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Inny komputer"), 1) << testing::PrintToString(kinds);
}

// A fetch over working files that hold changes never sent shows them first: "Anuluj" keeps
// them, "Zastąp pobranymi" takes the server's files as before, "Pobierz i połącz" keeps them
// beside the other computer's change.
TEST_F(TwoComputers, FetchOverUnsentChangesAsksFirst)
{
    struct Case {
        int key;  // 0 "Pobierz i połącz", 1 "Zastąp pobranymi", 2 "Anuluj"
        bool theirs, mine;
        const char* row;
    };
    for (const Case c : {Case{2, false, true, "pobranie pominieto"}, Case{1, true, false, "pobranie ok"},
                         Case{0, true, true, "pobranie ok"}}) {
        SCOPED_TRACE(c.key);
        become(a);
        fetch();
        const double pa = kat.items[size_t(item_a)].price + 1;
        set_price(item_a, pa);
        upload(Save);

        become(b);
        const double old_a = kat.items[size_t(item_a)].price, pb = kat.items[size_t(item_b)].price + 2;
        set_price(item_b, pb);
        zapisz_katalog(WriteMode::Edit);
        if (ui::Label* l = ui::try_label("eprzeglad_opis")) l->caption.clear();
        ui::script().window_answers.push_back(c.key);
        fetch();
        EXPECT_EQ(ui::label("eprzeglad_opis").caption, kZmianyNieWyslane);
        EXPECT_EQ(local_price(item_a), c.theirs ? pa : old_a);
        EXPECT_EQ(local_price(item_b) == pb, c.mine);
        EXPECT_EQ(last_row(), c.row);
        // Whatever was chosen, B's next save knows the server or asks.
        if (c.key != 2) {
            upload(Save);
            EXPECT_EQ(last_row(), "zapis na serwerze ok");
        } else {
            upload(Save, {kMerge});
            upload(Save);
        }
        EXPECT_EQ(server_price(item_a), pa);
    }
}

// A change the carry rule does not take (a promotion mark) is asked about before the merge:
// "NIE" merges nothing, "TAK" takes the rest.
TEST_F(TwoComputers, ChangesTheMergeCannotTakeAreAskedFirst)
{
    become(a);
    CatalogueItem& promo = kat.items[size_t(item_a)];
    promo.promo_source = 1;
    promo.promo_text = "Lato";
    const double pa = promo.price + 1;
    set_price(item_a, pa);
    upload(Save);

    become(b);
    const double pb = kat.items[size_t(item_b)].price + 2;
    set_price(item_b, pb);
    ui::script().question_answers.push_back(false);
    upload(Save, {kMerge});
    EXPECT_TRUE(ui::script().question_answers.empty());
    EXPECT_NE(local_price(item_a), pa);
    ui::script().question_answers.push_back(true);
    upload(Save, {kMerge});
    EXPECT_EQ(local_price(item_a), pa);
    EXPECT_EQ(local_price(item_b), pb);
}
