#include "changes/carry_window.h"

#include <QCoreApplication>

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "server/operations.h"
#include "base/history_service.h"
#include "base/registers.h"
#include "support/pixels.h"
#include "support/workdir.h"

namespace {

using Strings = std::vector<std::string>;

// Both files of a register follow the pattern company_register, matching the entries that SetUp
// puts in einit.inf.
const char* const kProdukty2 = "produkty Smakosz_Kasa2.baz";
const char* const kMenu2 = "menu Smakosz_Kasa2.baz";
const char* const kProdukty3 = "produkty Inna_Kasa3.baz";
const char* const kMenu3 = "menu Inna_Kasa3.baz";

// Compares whole lines, so a count line with a skipped part added does not match the shorter one.
bool has(const Strings& lines, const std::string& line)
{
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// A register's working files read as the editor reads them.
std::unique_ptr<Catalogue> read(const std::string& p, const std::string& m)
{
    auto k = std::make_unique<Catalogue>();
    auto pb = core::read_file(p), mb = core::read_file(m);
    // The views point into pb and mb, so both buffers have to live until read_catalogue returns.
    std::string_view pv(*pb), mv(*mb);
    read_catalogue(&pv, &mv, *k, ReadEnv{});
    return k;
}

// Every cell of the preview shows its whole text: a reason or a count cut short with "…"
// hides what the operator has to read.
void expect_whole_cells()
{
    int checked = 0;
    for (ui::Label* l : ui::surface("eprzenies").labels())
        if (l && l->name == "eprzenies_podglad" && l->visible && !l->caption.empty()) {
            EXPECT_TRUE(pixels::uncut(*l));
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

}  // namespace

// Kasa1 (shown), Kasa2 of the same company whose number 22 is another name, and a register
// of another company; Kasa1 was sent once.
class CarryWindow : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n~Smakosz=Kasa2#\r\n~Inna=Kasa3#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_TRUE(historia.baza.is_open());
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        QCoreApplication::processEvents();
        const long long sent = zapisz_wersje_plikow(history::Rodzaj::eksport, true);
        zapisz_przekazanie(history::kEksport, true, "", sent);
        ASSERT_GT(historia.baza.last_sent("Smakosz", "Kasa1").value, 0);

        const std::string p = get(kDemoProdukty), m = get(kDemoMenu);
        std::string renamed = p;
        const std::string from = core::to_cp1250("~022=Barszcz czerwony z uszkami#");
        renamed.replace(renamed.find(from), from.size(), core::to_cp1250("~022=Barszcz czerwony#"));
        ASSERT_TRUE(core::write_file_atomic(kProdukty2, renamed));
        ASSERT_TRUE(core::write_file_atomic(kMenu2, m));
        ASSERT_TRUE(core::write_file_atomic(kProdukty3, p));
        ASSERT_TRUE(core::write_file_atomic(kMenu3, m));
    }
    // Barszcz's price up, the soups' group pending price up (the group in step).
    static void edit()
    {
        kat.items[22].price = 14.9;
        kat.items[22].price_text = "14.90";
        kat.items[23].new_price = kat.items[24].new_price = kat.groups[1].new_price = 1380;
    }
};

// The changes since the export, the same company ticked first, the first two boxes, the
// preview per register with the renamed item skipped; "Anuluj" writes nothing, "Zastosuj"
// writes each register ticked and reports it.
TEST_F(CarryWindow, PreviewThenApplyToTheTickedRegisters)
{
    edit();
    const std::string before2 = get(kProdukty2), before3 = get(kProdukty3);
    ui::script().popup_answers.push_back(9);
    ui::script().window_answers.push_back(1);  // "Anuluj"
    edata_Click(header::kServer);
    EXPECT_EQ(ui::surface("eprzenies").windowTitle().toStdString(), "Przenieś zmiany do innych kas - Smakosz Kasa1");
    EXPECT_EQ(changes::opis_przeniesienia().rfind("Zmiany kasy Smakosz Kasa1 od wysłania do kasy 20", 0), 0u);
    const Strings list = changes::wiersze_zmian_do_przeniesienia();
    EXPECT_TRUE(has(list, "  Barszcz czerwony z uszkami | Cena | 13.50 zł | 14.90 zł")) << testing::PrintToString(list);
    EXPECT_TRUE(has(list, "  Zupa pomidorowa z ryżem | Nowa cena | 12.50 zł | 13.80 zł"));
    EXPECT_EQ(ui::label("eprzenies_kasa", 2).caption, "☑ Smakosz Kasa2");
    EXPECT_EQ(ui::label("eprzenies_kasa", 3).caption, "☐ Inna Kasa3");
    EXPECT_FALSE(ui::try_label("eprzenies_kasa", 1));
    const Strings what = {"☑ Ceny bieżące", "☑ Nowe ceny z datą", "☐ VAT", "☐ Nazwy", "☐ Porcje i alergeny"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ui::label("eprzenies_co", i).caption, what[size_t(i)]);
    const Strings preview = changes::wiersze_podgladu_przeniesienia();
    ASSERT_FALSE(preview.empty());
    EXPECT_EQ(preview[0], "Smakosz Kasa2: zmieniono 4 pozycje, pominięto 1 pozycję") << testing::PrintToString(preview);
    EXPECT_TRUE(has(preview, "  Zupa ogórkowa | Nowa cena | 12.50 zł | 13.80 zł"));
    EXPECT_TRUE(
        has(preview, "  Barszcz czerwony z uszkami | Pominięto | pod nr 22 jest tu inna pozycja: Barszcz czerwony"));
    expect_whole_cells();
    EXPECT_EQ(get(kProdukty2), before2);
    EXPECT_TRUE(changes::wynik_przeniesienia().empty());

    // Built again: Kasa3 ticked too, and current prices left out.
    ASSERT_TRUE(changes::przeniesienie_buduj());
    ui::click("eprzenies_kasa", 3);
    ui::click("eprzenies_co", 0);
    EXPECT_EQ(ui::label("eprzenies_co", 0).caption, "☐ Ceny bieżące");
    const Strings preview2 = changes::wiersze_podgladu_przeniesienia();
    EXPECT_TRUE(has(preview2, "Inna Kasa3: zmieniono 4 pozycje")) << testing::PrintToString(preview2);
    EXPECT_TRUE(has(preview2, "Smakosz Kasa2: zmieniono 4 pozycje")) << testing::PrintToString(preview2);
    ui::click("eprzenieskey", 0);
    const auto& r = changes::wynik_przeniesienia();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kasa, "Kasa2");
    EXPECT_TRUE(r[0].zapisano);
    EXPECT_EQ(r[0].opis, "zmieniono 4 pozycje");
    EXPECT_EQ(ui::label("eprzenieskey", 1).caption, "Zamknij");
    expect_whole_cells();
    EXPECT_FALSE(ui::label("eprzenieskey", 0).visible);

    auto k2 = read(kProdukty2, kMenu2);
    EXPECT_EQ(k2->items[23].new_price, 1380);
    EXPECT_EQ(k2->items[24].new_price, 1380);
    EXPECT_DOUBLE_EQ(k2->items[22].price, 13.5);
    auto k3 = read(kProdukty3, kMenu3);
    EXPECT_DOUBLE_EQ(k3->items[22].price, 13.5);  // current prices were not carried
    EXPECT_EQ(k3->items[24].new_price, 1380);
    EXPECT_EQ(historia.baza.versions("Smakosz", "Kasa2").value.at(0).rodzaj, "przeniesienie");
    EXPECT_EQ(historia.baza.versions("Inna", "Kasa3").value.at(0).rodzaj, "przeniesienie");
}

// The descriptions alone: each ticked register's item of the same number and name gets the
// source's; the renamed one none; the register's files stay as they were.
TEST_F(CarryWindow, DescriptionsGoToItemsOfTheSameNumberAndName)
{
    ASSERT_TRUE(zapisz_opis_pozycji(20, {"300 ml", 1u << 2, "Zakwas"}));
    ASSERT_TRUE(zapisz_opis_pozycji(22, {"250 ml", 0, ""}));
    edit();
    const std::string before2 = get(kProdukty2);
    ASSERT_TRUE(changes::przeniesienie_buduj());
    for (int i : {0, 1, 4}) ui::click("eprzenies_co", i);
    EXPECT_EQ(ui::label("eprzenies_co", 4).caption, "☑ Porcje i alergeny");
    EXPECT_TRUE(ui::label("eprzenieskey", 0).enabled);
    ui::click("eprzenieskey", 0);
    const auto& r = changes::wynik_przeniesienia();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].opis, "opisy pozycji: 1");
    EXPECT_EQ(get(kProdukty2), before2);
    const OpisyPozycji there = historia.baza.descriptions("Smakosz", "Kasa2").value;
    EXPECT_EQ(there, (OpisyPozycji{{20, {"300 ml", 1u << 2, "Zakwas"}}}));
}

// Without changes since the export, or never sent, nothing can be carried and it says so.
TEST_F(CarryWindow, NothingToCarry)
{
    ASSERT_TRUE(changes::przeniesienie_buduj());
    EXPECT_EQ(changes::opis_przeniesienia().rfind("Brak zmian od wysłania do kasy 20", 0), 0u);
    EXPECT_FALSE(ui::label("eprzenieskey", 0).enabled);
    EXPECT_TRUE(changes::wiersze_podgladu_przeniesienia().empty());

    czytaj_kasy();
    ustaw_kase(2);
    wczytaj_katalog();
    ASSERT_TRUE(changes::przeniesienie_buduj());
    EXPECT_EQ(changes::opis_przeniesienia(),
              "Kasa Smakosz Kasa2 nie była jeszcze wysłana - nie ma zmian do przeniesienia.");
    ui::click("eprzenieskey", 0);
    EXPECT_TRUE(changes::wynik_przeniesienia().empty());
}
