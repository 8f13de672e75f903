// Category switch, list reset and the in-place text box.
#include "window/category.h"
#include "window/hooks.h"

#include <QCalendarWidget>

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "tags/composition.h"
#include "window/scrolling.h"
#include "base/saving.h"
#include "base/shell_state.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"
#include "window/filters.h"

namespace {

void ukryj_widget(const char* name)
{
    if (QWidget* w = ui::find_widget(name)) w->hide();
}

void ukryj_etb_eta()
{
    if (ui::Label* etb = ui::find_label("etb")) etb->visible = false;
    ukryj_widget("eta");
}

}  // namespace

void reset_listy()
{
    ukryj_etb_eta();
    for (int p = 1; p <= row_table.row_count && p <= kMaxRows; ++p) row_table.row_selected[p] = 0;
    // One bulk redraw; the current row is drawn last so the side panel shows it.
    pokaz_wszystkie_wiersze();
    if (QWidget* eczas = ui::try_widget("eczas"); eczas && !eczas->isHidden()) eczas->hide();
}

void emeni_Click(int k, ReadBack* read)
{
    if (k < 1 || k > kStrony) return;

    ukryj_widget("upa");
    ukryj_etb_eta();
    if (lista.tryb_wyboru == Pick::None) wyczysc_panel();

    lista.tryb_listy = k;
    lista.biezaca_kategoria = k;
    lista.biezacy_wiersz = 0;

    for (int i = 0; i <= 5; ++i) {
        if (ui::Label* l = ui::find_label("etn", i)) l->visible = k != 1;
        if (ui::Label* l = ui::find_label("etn", i + 10)) l->visible = k == 1;
    }

    for (int p = 1; p <= kStrony; ++p)
        if (ui::Surface* s = strona(p); s && p != k) s->hide();
    if (ui::Surface* s = strona(k)) s->show();
    // The page from its top, the scroll bar's range from its rows.
    przewin_na_gore(k);

    for (int i = 1; i <= kStrony; ++i)
        if (ui::Label* b = ui::try_label("emeni", i)) {
            b->border = i == k ? 1 : 0;
            b->edge = i == k ? 12 : 0;
        }

    // Both documents: "Drukuj" prints only what the preview shows.
    if (kat_ctx.tryb_widoku == ViewMode::Printing) cenowka_polecenie("start", "", "");

    // Write, then read back, so that groups, mirrors and menu links are derived again. A
    // refused write (no register, printing mode) leaves the tables as they are: reading the
    // files then would drop what is only in memory.
    // (The save also works out each set's price in the tables; what it keeps only in memory
    // goes with the read, so the same bytes take the tables read from them.)
    if (!read || read->bytes.products.empty()) {
        if (powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit))) wczytaj_katalog();
    } else if (CatalogueBytes written; powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit, &written))) {
        if (written == read->bytes)
            kat = std::move(read->tables);
        else
            wczytaj_katalog();
    }
    // The rows drawn once, from the tables as they now are.
    reset_listy();
}

void efrm1_Click() { reset_listy(); }

void podlacz_zdarzenia_okna()
{
    ui::on_click("emeni", [](int k, int) { emeni_Click(k); });
    ui::on_click("efrm1", [](int, int) { efrm1_Click(); });
    ui::on_click(kPrzyciskSzukania, [](int k, int button) {
        if (button != 1) return;
        auto& f = k == 0 ? window_hooks().search : window_hooks().all_items;
        if (f) f();
    });
    // The window's keys (Ctrl+F among them) are the editing layer's: podlacz_klawisze.
    podlacz_filtry();
}
