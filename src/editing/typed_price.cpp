#include "editing/typed_price.h"

#include <QApplication>
#include <QPointer>

#include "base/messages.h"
#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "core/numbers.h"
#include "core/text.h"
#include "catalogue/price_rules.h"
#include "editing/row_clicks.h"
#include "editing/undo.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"
#include "window/scrolling.h"

namespace {

constexpr const char* kBox = "ewpis";

struct Entry {
    QPointer<ui::TextBox> box;
    std::function<void(int)> store;
    std::function<void(const std::string&)> store_text;
    QPointer<QWidget> back_to;  // takes the keys again once the box closes
};
Entry& entry()
{
    static Entry e;
    return e;
}

// One box per window it is used in; the box moves when another window asks for it.
ui::TextBox* box_in(QWidget* window)
{
    Entry& e = entry();
    if (e.box && e.box->window() == window) return e.box;
    ui::TextBox* box = ui::create_text_box(window, kBox, 0, 0, 0, 0, 0);
    ui::set_widget_look(box, "arial", 10, true, ui::rgb(255, 255, 220), ui::rgb(0, 0, 0));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->hide();
    e.box = box;
    return box;
}

}  // namespace

namespace {

void open_box(QWidget* over, QRect rect, const std::string& text, Qt::Alignment align)
{
    ui::TextBox* box = box_in(over->window());
    QWidget* had = QApplication::focusWidget();
    entry().back_to = had && had != box && had->window() == over->window() ? had : over;
    const QPoint at = box->parentWidget()->mapFromGlobal(over->mapToGlobal(rect.topLeft()));
    // A little taller than a list cell, so that the text is readable.
    box->setGeometry(at.x(), at.y() - 2, std::max(rect.width(), 60), rect.height() + 4);
    box->setAlignment(align | Qt::AlignVCenter);
    box->set_value(text);
    box->show();
    box->raise();
    box->selectAll();
    // Typing goes into the box, also when a message window was the last one active; an
    // active window is left alone (activating it again repaints all of it).
    if (!box->window()->isActiveWindow()) box->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void wpis_ceny(QWidget* over, QRect rect, int grosze, std::function<void(int)> store)
{
    if (!over) return;
    entry().store = std::move(store);
    entry().store_text = nullptr;
    open_box(over, rect, grosze > 0 ? core::money_text(grosze / 100.0) : "", Qt::AlignRight);
}

void wpis_tekstu(QWidget* over, QRect rect, const std::string& text, std::function<void(const std::string&)> store)
{
    if (!over) return;
    entry().store = nullptr;
    entry().store_text = std::move(store);
    open_box(over, rect, text, Qt::AlignLeft);
}

bool wpis_ceny_otwarty() { return entry().box && entry().box->isVisible(); }

void wpis_ceny_zamknij()
{
    Entry& e = entry();
    e.store = nullptr;
    e.store_text = nullptr;
    if (!e.box || e.box->isHidden()) return;
    const bool had_focus = e.box->hasFocus();
    e.box->hide();
    // The keys go back where they were, not to the next text box of the window.
    if (had_focus && e.back_to && e.back_to->isVisible()) e.back_to->setFocus(Qt::OtherFocusReason);
}

void wpis_ceny_enter()
{
    Entry& e = entry();
    if (!e.box || e.box->isHidden() || (!e.store && !e.store_text)) return;
    const std::string typed = e.box->value();
    if (auto store_text = std::move(e.store_text)) {
        wpis_ceny_zamknij();
        store_text(typed);
        return;
    }
    auto store = std::move(e.store);
    // Closed first: a message window takes the focus.
    wpis_ceny_zamknij();
    std::optional<int> grosze = core::trim(typed).empty() ? std::optional<int>(0) : typed_price(typed);
    if (!grosze) {
        komunikat_wynik(typed_price_refusal(typed));
        return;
    }
    store(*grosze);
}

void wpisz_cene_pozycji(int i, int grosze)
{
    if (!item_exists(i)) return;
    undo::przed_zmiana_pozycji(i);
    CatalogueItem& it = kat.items[i];
    it.new_price = grosze;
    // As the step: the group's pending price follows in group mode.
    if (kat_ctx.tryb_grup && it.group > 0 && it.group <= kMaxGroup) kat.groups[it.group].new_price = it.new_price;
    undo::po_zmianie();
    if (int n = item_position(i); n > 0) pokaz_wiersz(n);
    odswiez_cenowke();
}

void wpisz_cene_zestawu(int s, int grosze)
{
    if (s < 0 || s >= kSlots) return;
    undo::przed_zmiana_zestawu(s);
    kat.slots[size_t(s)].new_price = grosze;
    undo::po_zmianie();
    if (int n = slot_position(s); n > 0) pokaz_wiersz(n);
    odswiez_cenowke();
}

bool wpisz_cene_wiersza(int n)
{
    if (kat_ctx.tryb_widoku != ViewMode::Editing) return false;
    const int c = row_control(n);
    if (c == 0) return false;
    ui::Label* cell = ui::try_label("enowacena", c);
    if (!cell || !cell->visible || !cell->surface) return false;
    if (control_page(c) == lista.tryb_listy) przewin_do(cell->y, cell->h);
    if (control_page(c) == kSetPage) {
        const int s = control_slot(c);
        if (s < 0 || s >= kSlots) return false;
        wpis_ceny(cell->surface, cell->rect(), set_pricing(kat, s).price, [s](int g) { wpisz_cene_zestawu(s, g); });
    } else {
        const int i = control_item(c);
        if (!item_exists(i)) return false;
        const CatalogueItem& it = kat.items[i];
        wpis_ceny(cell->surface, cell->rect(), it.new_price > 0 ? it.new_price : core::to_grosze(it.price),
                  [i](int g) { wpisz_cene_pozycji(i, g); });
    }
    return true;
}

void podlacz_wpis_ceny()
{
    ui::on_key_press(kBox, [](int, int key) {
        if (key == 13) wpis_ceny_enter();
    });
    ui::on(kBox, ui::Ev::KeyDown, [](ui::Event& e) {
        if (e.key != 27) return;
        wpis_ceny_zamknij();
        e.key = 0;  // the window's own Escape is not for this one
    });
    ui::on_lost_focus(kBox, [](int) { wpis_ceny_zamknij(); });
}
