#include "support/workdir.h"
#include "support/question.h"

#include <algorithm>
#include <cerrno>
#include <random>

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "base/registers.h"
#include "base/saving.h"
#include "window/category.h"
#include "window/filters.h"

namespace {

class Saving : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        put("einit.inf", "~Smakosz=Kasa1#\r\n");
        copy_demo_catalogue();
        products_ = get(kDemoProdukty);
        menu_ = get(kDemoMenu);
    }
    void TearDown() override
    {
        core::set_write_fault_for_tests(nullptr);
        WorkDir::TearDown();
    }

    // Starts the editor and opens the register as choosing it does.
    void open_register()
    {
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
    }

    static void disk_full_for(const std::string& file)
    {
        core::set_write_fault_for_tests([file](const std::string& p) { return p == file ? ENOSPC : 0; });
    }

    bool files_unchanged() const { return get(kDemoProdukty) == products_ && get(kDemoMenu) == menu_; }

    std::string products_, menu_;
};

int item_without_new_price()
{
    for (int i = 1; i <= kMaxItem; ++i)
        if (!kat.items[i].name.empty() && kat.items[i].new_price == 0) return i;
    return 0;
}

}  // namespace

// A save that fails is told with the file and the reason, leaves the files and keeps the edit in
// memory; the close then asks before the changes go.
TEST_F(Saving, FailedSaveIsToldAndTheCloseAsks)
{
    open_register();
    ASSERT_EQ(kat_ctx.biezaca_kasa, 1);
    products_ = get(kDemoProdukty);  // as the opening saved them
    menu_ = get(kDemoMenu);
    int item = item_without_new_price();
    ASSERT_NE(item, 0);
    const std::string told = "Nie udało się zapisać cennika: produkty Smakosz_Kasa1.baz (Brak miejsca na dysku)";

    // A category switch and a change of group mode save and read back: the edit survives.
    disk_full_for(kDemoProdukty);
    kat.items[item].new_price = 1234;
    for (auto action : {+[] { emeni_Click(3); }, +[] { ustaw_tryb_grup(0); }, +[] { ustaw_tryb_grup(1); }}) {
        shown_messages().clear();
        action();
        auto t = texts();
        EXPECT_GE(std::count(t.begin(), t.end(), told), 1);
        EXPECT_EQ(kat.items[item].new_price, 1234);
        EXPECT_TRUE(files_unchanged());
    }
    EXPECT_NE(get("debug.txt").find(core::to_cp1250(told)), std::string::npos);

    // The menu file failing after the products file: the write names the menu and tells
    // nothing itself; the operation that saved tells it.
    disk_full_for(kDemoMenu);
    shown_messages().clear();
    const SaveResult failed = zapisz_katalog(WriteMode::Edit);
    EXPECT_TRUE(nie_zapisano(failed));
    EXPECT_EQ(failed.file, kDemoMenu);
    EXPECT_EQ(failed.code, ENOSPC);
    EXPECT_TRUE(texts().empty());
    emeni_Click(3);
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Nie udało się zapisać cennika: menu Smakosz_Kasa1.baz (Brak miejsca na dysku)"}));
    ASSERT_TRUE(core::write_file_atomic(kDemoProdukty, products_));

    // Close: "NIE" stays with the edit, "TAK" lets it go.
    disk_full_for(kDemoProdukty);
    ui::script().question_answers = {false};
    shown_messages().clear();
    EXPECT_FALSE(efrm1_Close());
    EXPECT_EQ(texts(), (std::vector<std::string>{told, kPytanieZamknac}));
    EXPECT_EQ(kat.items[item].new_price, 1234);
    ui::script().question_answers = {true};
    EXPECT_TRUE(efrm1_Close());
    EXPECT_TRUE(files_unchanged());

    // With room again the close saves without a question.
    core::set_write_fault_for_tests(nullptr);
    shown_messages().clear();
    EXPECT_TRUE(efrm1_Close());
    EXPECT_TRUE(texts().empty());
    reset_catalogue();
    ustaw_kase(1);
    wczytaj_katalog();
    EXPECT_EQ(kat.items[item].new_price, 1234);
}

// A damaged catalogue is copied aside and opens only after "TAK"; "NIE" leaves it closed and
// untouched.
TEST_F(Saving, DamagedCatalogueAsksBeforeOpening)
{
    std::mt19937 rng(3);
    std::string noise(3000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::string nul = products_;
    nul[nul.size() / 3] = '\0';
    struct Case {
        const char* what;
        std::string products, menu;
        const char* damaged;
    } cases[] = {
        {"products cut in half", products_.substr(0, products_.size() / 2), menu_, kDemoProdukty},
        {"empty products beside a menu with items", "", menu_, kDemoProdukty},
        {"random bytes as the menu", products_, noise, kDemoMenu},
        {"NUL in the products", nul, menu_, kDemoProdukty},
    };
    for (const auto& c : cases)
        for (bool open_anyway : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (open_anyway ? " TAK" : " NIE"));
            ASSERT_TRUE(core::write_file_atomic(kDemoProdukty, c.products));
            ASSERT_TRUE(core::write_file_atomic(kDemoMenu, c.menu));
            for (const QString& old : QDir().entryList({"*.uszkodzony-*"})) QDir().remove(old);
            shown_messages().clear();
            ui::script().question_answers = {open_anyway};
            open_register();

            auto copies = QDir().entryList({"*.uszkodzony-*"});
            ASSERT_EQ(copies.size(), 1);
            std::string copy = copies[0].toStdString();
            EXPECT_EQ(copy.rfind(std::string(c.damaged) + ".uszkodzony-", 0), 0u) << copy;
            EXPECT_EQ(copy.size(), std::string(c.damaged).size() + 27);
            EXPECT_EQ(get(copy), std::string(c.damaged) == kDemoProdukty ? c.products : c.menu);
            std::string q;
            for (const auto& m : shown_messages())
                if (m.kind == "pytanie") q = m.text;
            EXPECT_NE(q.find(std::string("Plik ") + c.damaged + " jest uszkodzony: "), std::string::npos) << q;
            EXPECT_NE(q.find("Otworzyć mimo to?"), std::string::npos) << q;

            EXPECT_EQ(kat_ctx.biezaca_kasa, open_anyway ? 1 : 0);
            if (!open_anyway) {
                EXPECT_EQ(kat.highest_item, 0);
                emeni_Click(3);
                EXPECT_TRUE(efrm1_Close());
                EXPECT_EQ(get(kDemoProdukty), c.products);
                EXPECT_EQ(get(kDemoMenu), c.menu);
            }
            zwolnij_blokade();
        }

    // A sound catalogue opens without a question or a copy.
    copy_demo_catalogue();
    for (const QString& old : QDir().entryList({"*.uszkodzony-*"})) QDir().remove(old);
    shown_messages().clear();
    open_register();
    EXPECT_EQ(kat_ctx.biezaca_kasa, 1);
    EXPECT_TRUE(QDir().entryList({"*.uszkodzony-*"}).isEmpty());
    for (const auto& m : shown_messages()) EXPECT_NE(m.kind, "pytanie") << m.text;
}

// The damaged-file question, the copy's long name included, is drawn inside its window and
// above its keys, and the window is no wider than the main window.
TEST_F(Saving, DamagedFileQuestionIsDrawnInsideItsWindow)
{
    ASSERT_TRUE(core::write_file_atomic(kDemoProdukty, products_.substr(0, products_.size() / 2)));
    ui::script().question_answers = {false};
    open_register();
    std::string q;
    for (const auto& m : shown_messages())
        if (m.kind == "pytanie") q = m.text;
    ASSERT_NE(q.find(".uszkodzony-"), std::string::npos);

    EXPECT_TRUE(question_drawn_inside(q));
    EXPECT_LE(ui::surface("frm16").width(), ui::main_window()->width());
    zwolnij_blokade();
}

TEST(SavingNames, CopyOfADamagedFile)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(nazwa_kopii_uszkodzonego("menu A_B.baz", 1797465600 + 86400 + 3723),
              "menu A_B.baz.uszkodzony-20261218-010203");
}
