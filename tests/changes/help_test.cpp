// Help: a tooltip on every control of the main window and the change windows, and F1 or
// "Pomoc" opening the manual at the section of what is under the pointer.
#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWidget>

#include <set>

#include "base/help.h"
#include "base/history_service.h"
#include "catalogue/writer.h"
#include "changes/all_items_window.h"
#include "changes/bulk_window.h"
#include "changes/carry_window.h"
#include "changes/conflict_window.h"
#include "changes/history_window.h"
#include "changes/new_set_window.h"
#include "changes/price_list_window.h"
#include "changes/price_history.h"
#include "changes/review_window.h"
#include "changes/search_window.h"
#include "changes/summary_window.h"
#include "changes/tags_window.h"
#include "promotions/editor.h"
#include "server/operations.h"
#include "sets/link_window.h"
#include "server/settings_window.h"
#include "support/pixels.h"
#include "support/workdir.h"
#include "window/category.h"

namespace {

bool is_control(const ui::Label& l)
{
    for (ui::Ev e : {ui::Ev::Click, ui::Ev::MouseDown, ui::Ev::DblClick, ui::Ev::MouseWheel})
        if (ui::has_handler(l.name, e)) return true;
    return false;
}

// The labels of a surface and of the surfaces inside it.
void labels_of(const QWidget* w, std::vector<const ui::Label*>& out)
{
    if (const auto* s = dynamic_cast<const ui::Surface*>(w))
        for (const ui::Label* l : s->labels())
            if (l) out.push_back(l);
    for (const QObject* c : w->children())
        if (c->isWidgetType()) labels_of(static_cast<const QWidget*>(c), out);
}

// Backgrounds that take a click only to pass it on.
bool is_area(const ui::Label& l) { return l.name == "eedit" && (l.index == 1 || l.index == 50); }

}  // namespace

class Help : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        qputenv("TARYFIK_PODRECZNIK", SOURCE_DIR "/docs/podrecznik");
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n~Smakosz=Kasa2#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_TRUE(historia.baza.is_open());
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        QCoreApplication::processEvents();
        kat.items[22].price += 1;
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (QWidget* w = okno_pomocy()) delete w;
        qunsetenv("TARYFIK_PODRECZNIK");
        WorkDir::TearDown();
    }

    // Every control of the window named, each listed once by name, index and caption.
    static std::set<std::string> without_tooltip(const char* window)
    {
        std::set<std::string> missing;
        ui::Surface* s = ui::try_surface(window);
        if (!s) return {std::string(window) + " not built"};
        std::vector<const ui::Label*> all;
        labels_of(s, all);
        for (const ui::Label* l : all) {
            if (!is_control(*l) || is_area(*l)) continue;
            if (ui::tooltip_for(*l).empty())
                missing.insert(l->name + "(" + std::to_string(l->index) + ") \"" + l->caption + "\"");
        }
        return missing;
    }
};

// The main window in both modes with a product and a set category shown, then each change
// window as it opens: no control is left without its tooltip.
TEST_F(Help, EveryControlHasATooltip)
{
    emeni_Click(1);  // sets: the set headers and the panel's component rows
    EXPECT_EQ(without_tooltip("efrm1"), std::set<std::string>{}) << "sets";
    emeni_Click(2);
    EXPECT_EQ(without_tooltip("efrm1"), std::set<std::string>{}) << "products";
    for (const char* name : {"edata", "emeni", "eszukajp", "etn"}) {
        ASSERT_TRUE(ui::find_label(name, name[1] == 'd' || name[1] == 'm' ? 3 : 0)) << name;
    }
    // Labels that are no control by their handlers but explain the list to the operator.
    for (int i : {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15}) EXPECT_NE(ui::tooltip_for(ui::label("etn", i)), "") << i;
    for (int i = 1; i <= 8; ++i) EXPECT_NE(ui::tooltip_for(ui::label("edata", i)), "") << i;

    zmiana_cen_otworz(0);
    EXPECT_EQ(without_tooltip("ezmiana"), std::set<std::string>{});
    zmiana_cen_anuluj();
    historia_zmian();
    EXPECT_EQ(without_tooltip("ehistoria"), std::set<std::string>{});
    historia_zamknij();
    historia_ceny(false, 22);
    EXPECT_EQ(without_tooltip("ehistceny"), std::set<std::string>{});
    historia_ceny_zamknij();
    drukuj_zmienione();
    EXPECT_EQ(without_tooltip("ezmienione"), std::set<std::string>{});
    changes::pokaz_podsumowanie("Wynik", "opis", {{"Kasa2", "ok"}});
    EXPECT_EQ(without_tooltip("epodsumowanie"), std::set<std::string>{});
    ASSERT_TRUE(changes::przeniesienie_buduj());
    EXPECT_EQ(without_tooltip("eprzenies"), std::set<std::string>{});
    history::Review r;
    r.first = true;
    ui::script().window_answers.push_back(-1);
    changes::pokaz_przeglad("Przegląd", "opis", r, changes::przyciski_wysylki());
    EXPECT_EQ(without_tooltip("eprzeglad"), std::set<std::string>{});
    szukaj_otworz();
    EXPECT_EQ(without_tooltip("eszukaj"), std::set<std::string>{});
    wszystkie_pozycje();
    EXPECT_EQ(without_tooltip("ewszystkie"), std::set<std::string>{});
    wszystkie_zamknij();
    ui::script().window_answers.push_back(-1);
    changes::wybierz_w_konfliktach({history::Conflict{}});
    EXPECT_EQ(without_tooltip("ekonflikt"), std::set<std::string>{});
    nowy_zestaw(0);
    EXPECT_EQ(without_tooltip("enowyzestaw"), std::set<std::string>{});
    ui::script().window_answers.push_back(-1);
    ui::script().window_answers.push_back(-1);
    drukuj_cennik_kasy();
    for (const char* w : {"ebrakporcji", "epodgladcennika"})
        if (ui::try_surface(w)) EXPECT_EQ(without_tooltip(w), std::set<std::string>{}) << w;
    // The promotion editor and the set-price link lie on the main window.
    promocje_buduj();
    emeni_Click(1);
    powiazanie_buduj();
    EXPECT_EQ(without_tooltip("efrm1"), std::set<std::string>{}) << "promotions, link";
}

// A tooltip is asked for when the pointer rests on a label, so none is kept on the labels.
TEST_F(Help, TooltipComesFromTheHookNotTheLabel)
{
    emeni_Click(2);
    const ui::Label& nowa = ui::label("etn", 2);
    EXPECT_EQ(ui::tooltip_for(nowa), "Kliknij, aby wpisać nową cenę. Ctrl+kółko: ±0,10 zł, Shift+kółko: ±0,01 zł");
    ui::Label plain;
    plain.name = "nie_ma_takiego";
    EXPECT_EQ(ui::tooltip_for(plain), "");
}

// F1 over a control opens the manual scrolled to that control's section; the section exists
// in the manual, and "Pomoc" in the operations menu opens it too.
TEST_F(Help, F1OpensTheManualAtTheControlsSection)
{
    QWidget* main = ui::main_window();
    ASSERT_TRUE(main);
    main->show();
    emeni_Click(2);
    QCoreApplication::processEvents();
    struct {
        const char* name;
        int index;
        const char* section;
        const char* first_line;  // what the manual shows at its top then
    } cases[] = {
        {"edata", 5, "nowe-ceny", "Nowe ceny od:"},
        {"edata", 6, "serwer", "10. Operacje na serwerze i co robi z nimi kasa"},
        {"emeni", 3, "kategorie", "3. Kategorie"},
        {"filtr2", 0, "grupy", "6. Grupy cenowe"},
        {"edata", 8, "promocje", "8. Promocje"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::Label& l = ui::label(c.name, c.index);
        const QPoint at = l.surface->mapToGlobal(l.rect().center());
        QWidget* under = QApplication::widgetAt(at);
        ASSERT_TRUE(ui::help_at(at)) << (under ? under->objectName().toStdString() + " " + typeid(*under).name()
                                               : "none")
                                     << " active "
                                     << (QApplication::activeWindow() ? typeid(*QApplication::activeWindow()).name()
                                                                      : "none");
        EXPECT_EQ(ostatni_rozdzial_pomocy(), c.section);
        QWidget* w = okno_pomocy();
        ASSERT_TRUE(w && w->isVisible());
        auto* b = w->findChild<QTextBrowser*>("pomoc_tekst");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->source().fragment().toStdString(), c.section);
        // The section's first line is the first on show.
        QCoreApplication::processEvents();
        EXPECT_GT(b->verticalScrollBar()->value(), 0);
        EXPECT_EQ(b->cursorForPosition(QPoint(5, 5)).block().text().toStdString(), c.first_line);
        // ... and drawn: the text area on screen holds text, not a blank page.
        pixels::flush();
        const QImage img = pixels::screen(w);
        ASSERT_FALSE(img.isNull());
        EXPECT_GT(pixels::ink(img, pixels::in_window(b->viewport()), Qt::black, Qt::white), 500)
            << pixels::keep(img, "help");
        w->hide();
    }

    ui::script().popup_answers.push_back(13);
    edata_Click(header::kServer);
    EXPECT_EQ(ostatni_rozdzial_pomocy(), "serwer");
}

// Every section a control or window points at is in the manual.
TEST_F(Help, EverySectionIsInTheManual)
{
    const auto html = core::read_file(plik_podrecznika());
    ASSERT_TRUE(html);
    std::vector<std::string> sections = rozdzialy_pomocy();
    sections.push_back("spis");
    for (const std::string& s : sections) EXPECT_NE(html->find("name=\"" + s + "\""), std::string::npos) << s;
}
