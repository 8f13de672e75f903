// The list state, the row table and the row renderer.
#include "window/rows.h"

#include "base/history_service.h"
#include "catalogue/descriptions.h"

#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "window/build.h"
#include "window/filters.h"
#include "window/panel.h"

// The functions below share these two objects: zapamietaj_wiersz fills the table while the pages
// are built, and pokaz_wiersz reads it together with lista to draw. On a cleared table
// pokaz_wiersz draws nothing, because control 0 stands for no row.
ListState lista;
RowTable row_table;

namespace {

template <typename A>
int at(const A& table, int i)
{
    // 0 normally means "none", but in control_slot it is also a real slot code; a recorded set row
    // is told by its item being 0.
    return i >= 0 && i < int(table.size()) ? table[size_t(i)] : 0;
}

}  // namespace

void reset_list_state()
{
    static const ListState fresh;
    lista = fresh;
    clear_row_table();
}

void clear_row_table()
{
    // The table is large, so it is copied from a static empty one and not from a temporary on the
    // stack. lista keeps its values, the current row among them.
    static const RowTable empty;
    row_table = empty;
}

int control_position(int control) { return at(row_table.control_position, control); }
int row_control(int position) { return at(row_table.row_control, position); }
int control_item(int control) { return at(row_table.control_item, control); }
int control_slot(int control) { return at(row_table.control_slot, control); }
int item_position(int item) { return at(row_table.item_position, item); }
int slot_position(int code) { return at(row_table.slot_position, code); }
int item_page(int item) { return at(row_table.item_page, item); }
int slot_page(int code) { return at(row_table.slot_page, code); }
bool row_is_selected(int position) { return at(row_table.row_selected, position) != 0; }

bool any_invalid_set() { return any_invalid_set_in(kat); }

void zapamietaj_wiersz(int position, int control, int page_row, int entry, int page, int mode, bool group)
{
    // A row outside the tables is dropped whole, so position and control are never linked in one
    // direction only.
    if (position < 1 || position > kMaxRows || control < 0 || control > kMaxControl) return;
    row_table.row_control[position] = control;
    row_table.control_position[control] = position;
    if (page >= 1 && page <= kListPages && page_row >= 1 && page_row <= kPageRows) {
        // page_row counts from 1 and this table from 0. page_rows takes the last value given, so
        // the rows of a page have to be recorded in rising order.
        row_table.page_row_control[page][page_row - 1] = control;
        row_table.page_rows[page] = page_row;
    }
    if (mode == 1) {
        row_table.control_slot[control] = entry;
        // Item 0 is what marks a set row for pokaz_wiersz; the slot code cannot, as 0 is a valid
        // code and product rows store 0 there too.
        row_table.control_item[control] = 0;
        row_table.control_group[control] = 0;
        if (entry >= 0 && entry < kSlots) {
            row_table.slot_position[entry] = position;
            row_table.slot_page[entry] = page;
        }
    } else {
        row_table.control_slot[control] = 0;
        row_table.control_item[control] = entry;
        row_table.control_group[control] = group ? 1 : 0;
        if (entry >= 1 && entry <= kMaxItem) {
            // A group row records the position of the one item it was built from; the other
            // members stay at 0 unless they get rows themselves.
            row_table.item_position[entry] = position;
            row_table.item_page[entry] = page;
        }
    }
    // The name cell must already exist in its base colour, without the selection colour, since
    // later redraws go back to this value.
    if (const ui::Label* l = ui::find_label("enazwa", control)) row_table.row_colour[position] = l->back;
    // Set, not counted up: positions have to arrive in rising order for this to end as the number
    // of rows.
    row_table.row_count = position;
}

namespace {

using ui::rgb;
using ui::Rgb;

constexpr Rgb kSelected = rgb(255, 150, 150);
constexpr Rgb kGroupPlain = rgb(210, 230, 250);
constexpr Rgb kChanged = rgb(0, 255, 100);
constexpr Rgb kNeutral = rgb(245, 245, 245);
constexpr Rgb kWhite = rgb(255, 255, 255);
constexpr Rgb kBlack = rgb(0, 0, 0);
constexpr Rgb kDark = rgb(50, 50, 50);
constexpr Rgb kPromoOff = rgb(100, 100, 100);  // the promotion line without a promotion
constexpr Rgb kComponents = rgb(0, 100, 255);
constexpr Rgb kYellow = rgb(255, 255, 0);

// A row cell; rows whose cells are gone draw into a scratch label instead of failing.
ui::Label& cell(const char* name, int control)
{
    if (ui::Label* l = ui::try_label(name, control)) return *l;
    static ui::Label scratch;
    // Missing cells share this one label, wiped at each call, so two references from cell() may be
    // the same object and a value written through one may be gone after the next call.
    scratch = ui::Label{};
    return scratch;
}

// Caption (and colour) of panel label k.
void put(int k, const std::string& text)
{
    if (ui::Label* l = ui::try_label("eedit", k)) l->caption = text;
}

void put(int k, const std::string& text, Rgb back)
{
    if (ui::Label* l = ui::try_label("eedit", k)) {
        l->caption = text;
        l->back = back;
    }
}

std::string zl(double zloty) { return core::money_text(zloty) + " zł."; }
double from_grosze(double g) { return g / 100.0; }

bool valid_item(int i) { return i >= 1 && i <= kMaxItem; }

// The header dates and the register's name, when another register is shown.
void odswiez_naglowek()
{
    // The header is filled only when the register differs from the one it last showed; new dates
    // for the same register need kasa_naglowka reset first.
    if (kat_ctx.biezaca_kasa == lista.kasa_naglowka) return;
    lista.kasa_naglowka = kat_ctx.biezaca_kasa;
    if (ui::Label* l = ui::find_label("edata", header::kLastSent)) l->caption = core::date_to_text(kat.last_sent);
    // A date already past shows as dashes, while today's is still shown.
    if (ui::Label* l = ui::find_label("edata", header::kNewPricesDate))
        l->caption = kat.new_prices_date < core::today() ? "- - -" : core::date_to_text(kat.new_prices_date);
    if (ui::Label* l = ui::find_label("edata", header::kRegister)) l->caption = kat_ctx.firma + " " + kat_ctx.kasa;
}

// The second blank-separated word of a text, empty when there is none.
std::string second_word(const std::string& t)
{
    // "Zupa dnia mała" gives "dnia"; two blanks in a row give an empty word.
    size_t a = t.find(' ');
    if (a == std::string::npos) return {};
    size_t b = t.find(' ', a + 1);
    return t.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

// The pending-price cell of product and group rows. state 0 hides it.
void new_price_cell(int c, int n, const CatalogueItem& it, int state, Rgb plain)
{
    ui::Label& cena = cell("ecena", c);
    ui::Label& nowa = cell("enowacena", c);
    // Without a pending price the cell repeats the current one, so ecena must have its caption
    // before this runs.
    nowa.caption = it.new_price == 0 ? cena.caption : zl(from_grosze(it.new_price));
    // A pending price that differs overrides the state passed in and shows in green even on an
    // unselected row: with a price of 14.00, a new_price of 1500 does this and 1400 does not.
    if (it.new_price > 0 && it.new_price != core::to_grosze(it.price)) state = 2;
    nowa.visible = state != 0;
    if (state == 1) nowa.back = row_table.row_colour[size_t(n)];
    if (state == 2) nowa.back = kChanged;
    if (state == 3) nowa.back = plain;
}

// Sale-mode word and the minimum and maximum of "MAX" items.
void sale_mode_cells(int c, int i, bool selected)
{
    const CatalogueItem& it = kat.items[size_t(i)];
    ui::Label& nazwa = cell("enazwa", c);
    ui::Label& rodzaj = cell("erodzaj", c);
    // The mode derived from the item's current options is shown unless a different one is pending,
    // which then takes its place in green. The other colours start from enazwa, so name_cells has
    // to run first.
    int code = opcja_na_rodzaj(it);
    if (it.sale_mode > 0 && it.sale_mode != code) {
        rodzaj.back = kChanged;
        code = it.sale_mode;
    } else {
        rodzaj.back = nazwa.back;
    }
    rodzaj.caption = sale_mode_word(code);

    ui::Label& mini = cell("ecenamay", c);
    ui::Label& maxi = cell("ecenamax", c);
    if (code != kSaleMax) {
        mini.visible = false;
        maxi.visible = false;
        return;
    }
    Rgb neutral = selected ? kNeutral : nazwa.back;
    mini.back = neutral;
    maxi.back = neutral;
    // Later lines overwrite earlier ones, so a pending limit wins over the current one, and the
    // price text fills in when neither is set. option_value is in zloty, but option_extra and both
    // pending limits are in grosze.
    if (it.option_value > 0) mini.caption = zl(it.option_value);
    if (it.new_option_value > 0) mini.caption = zl(from_grosze(it.new_option_value));
    if (it.option_value <= 0 && it.new_option_value <= 0) mini.caption = it.price_text;
    if (it.option_extra > 0) maxi.caption = zl(from_grosze(it.option_extra));
    if (it.new_option_extra > 0) maxi.caption = zl(from_grosze(it.new_option_extra));
    if (it.option_extra <= 0 && it.new_option_extra <= 0) maxi.caption = it.price_text;

    int option_grosze = core::to_grosze(it.option_value);
    // A pending minimum of 0 means no change; otherwise both sides are compared in grosze.
    bool mini_changed = it.new_option_value != 0 && it.new_option_value != option_grosze;
    if (selected) {
        if (mini_changed) mini.back = kChanged;
        if (it.new_option_value == option_grosze) mini.back = kNeutral;
    } else {
        mini.back = mini_changed ? kChanged : nazwa.back;
    }
    if (it.new_option_extra != 0 && it.new_option_extra != it.option_extra) maxi.back = kChanged;
    // The order matters: a pending maximum equal to the item's price loses the green again. With a
    // price of 14.00 and option_extra 1600, a new_option_extra of 1400 turns green above and
    // neutral here.
    if (it.new_option_extra > 0 && it.new_option_extra == core::to_grosze(it.price)) maxi.back = kNeutral;
    if (it.option_extra == it.new_option_extra) maxi.back = kNeutral;
    mini.visible = true;
    maxi.visible = true;
}

void name_cells(int c, int n, bool selected, Rgb plain)
{
    ui::Label& nazwa = cell("enazwa", c);
    nazwa.border = selected ? 2 : 0;
    nazwa.back = selected ? kSelected : plain;
    if (ui::Label* nazwb = ui::try_label("enazwb", c))  // set rows only
        nazwb->back = selected ? kSelected : row_table.row_colour[size_t(n)];
}

void group_row(int n, int c, int i, bool selected, bool current)
{
    // Item i stands for its whole group: the row shows this item's price and sale mode under the
    // group's name.
    const CatalogueItem& it = kat.items[size_t(i)];
    const int g = it.group;
    const PriceGroup& grp = kat.groups[size_t(g)];
    if (current) {
        put(panel::kHeading, "  Grupa " + grp.name);
        int k = 0;
        // Members are listed by item number and stop at the eleventh, the last field of the panel;
        // unnamed items take no field.
        for (int j = 1; j <= kMaxItem && k < panel::kFields; ++j) {
            if (kat.items[size_t(j)].group != g || kat.items[size_t(j)].name.empty()) continue;
            ++k;
            put(panel::field_value(k), "  " + kat.items[size_t(j)].name);
            put(panel::field_caption(k), core::num_text(k));
        }
        put(panel::kLowerHeading, "");
        if (!lista.odswiezanie_zbiorcze) pokaz_promo(grp.promo_source == 1 ? PromoLook::PromoOn : PromoLook::PromoOff);
    }
    name_cells(c, n, selected, kGroupPlain);
    ui::Label& nazwa = cell("enazwa", c);
    nazwa.visible = true;
    nazwa.caption = core::num_text(n) + ".  " + grp.name;
    ui::Label& cena = cell("ecena", c);
    cena.caption = zl(it.price);
    cena.back = nazwa.back;
    // Selected with nothing pending: shown on white.
    int state = selected ? 3 : 0;
    // With no pending price the cell takes the row's base colour. White is left for one equal to
    // the current price, and new_price_cell turns a different one green.
    if (selected && it.new_price == 0) state = 1;
    new_price_cell(c, n, it, state, kWhite);
    if (!selected) {
        ui::Label& mini = cell("ecenamay", c);
        mini.caption = "Grupa";
        mini.back = nazwa.back;
        mini.visible = true;
        ui::Label& maxi = cell("ecenamax", c);
        maxi.back = nazwa.back;
        maxi.visible = false;
        cell("erodzaj", c).visible = false;
    } else {
        sale_mode_cells(c, i, true);
        // sale_mode_cells sets the text and colour of this cell but not its visibility, and the
        // unselected branch hides it, so it is shown again here.
        cell("erodzaj", c).visible = true;
    }
}

void product_row(int n, int c, int i, bool selected, bool current)
{
    const CatalogueItem& it = kat.items[size_t(i)];
    if (current) {
        using namespace panel;
        put(kHeading, core::num_text(i) + "  " + it.name);
        // The order follows the field constants in panel.h, as field f takes labels[f - 1]; moving
        // a constant means moving its label.
        static const char* const labels[kFields] = {"Na ekran:",    "Na paragon:", "Na cenówkę:", "Link do zdjęcia:",
                                                    "Waga: (gram)", "Vat:",        "Promocje",    "Grupa",
                                                    "Porcja:",      "Alergeny:",   "Skład:"};
        for (int f = 1; f <= kFields; ++f) put(field_caption(f), labels[f - 1]);
        put(field_value(kName), "  " + it.name);
        put(field_value(kReceiptName), "  " + it.receipt_name);
        put(field_value(kTagName), "  " + it.tag_name);
        put(field_value(kPhoto), "  " + it.photo_link);
        put(field_value(kWeight), "  " + it.weight);
        put(field_value(kVat), "  " + it.vat);
        if (it.promo_source > 0)
            put(field_value(kPromo), "   Tak ", rgb(255, 0, 0));
        else
            put(field_value(kPromo), "   - - -", rgb(100, 100, 100));
        bool in_group = it.group > 0 && it.group <= kMaxGroup;
        put(field_value(kGroup), in_group ? "  " + kat.groups[size_t(it.group)].name : "   - - -");
        const OpisPozycji opis = opis_pozycji(i);
        put(field_value(kPortion), "  " + opis.porcja);
        put(field_value(kAllergens), "  " + alergeny_numery(opis.alergeny));
        put(field_value(kComposition), "  " + opis.sklad);
        put(kLowerHeading, "  Skład produktu:");
        pokaz_promo(it.promo_source > 0 ? PromoLook::PromoOn : PromoLook::PromoOff);
    }
    name_cells(c, n, selected, row_table.row_colour[size_t(n)]);
    ui::Label& nazwa = cell("enazwa", c);
    nazwa.visible = true;
    nazwa.caption = core::num_text(n) + ".  " + it.name;
    ui::Label& cena = cell("ecena", c);
    cena.caption = zl(it.price);
    cena.back = nazwa.back;
    // State 1 shows the cell on a selected row even with nothing pending; on other rows it appears
    // only for a differing price.
    new_price_cell(c, n, it, selected ? 1 : 0, kWhite);
    sale_mode_cells(c, i, selected);
}

void set_row(int n, int c, int s, bool selected, bool current)
{
    const MenuSlot& slot = kat.slots[size_t(s)];
    int comp[8];
    // Numbers outside 1..kMaxItem become 0, so the code below can index kat.items after a plain
    // test for 0.
    for (int k = 0; k < 8; ++k) comp[k] = valid_item(slot.items[size_t(k)]) ? slot.items[size_t(k)] : 0;
    const CatalogueItem* first = comp[0] ? &kat.items[size_t(comp[0])] : nullptr;

    name_cells(c, n, selected, row_table.row_colour[size_t(n)]);
    ui::Label& nazwa = cell("enazwa", c);
    ui::Label& nazwb = cell("enazwb", c);

    std::string name = slot.name;
    if (name.empty() && first) name = first->name;
    nazwa.caption = "Zestaw " + name;
    if (first && !first->promo_text.empty()) nazwa.caption = first->promo_text + " Zest_" + name;
    if (current) put(panel::kHeading, "  Zestaw " + name + "    :");

    std::string list = " - ";
    // Only the first three places are named, each by the second word of its receipt name: "Zupa
    // dnia" adds "dnia, ".
    for (int k = 0; k < 3; ++k)
        if (comp[k] && !kat.items[size_t(comp[k])].receipt_name.empty())
            list += second_word(kat.items[size_t(comp[k])].receipt_name) + ", ";
    nazwb.caption = list;
    nazwb.visible = true;
    nazwa.visible = true;

    const SetPricing p = set_pricing(kat, s);
    const int sum = p.sum;

    ui::Label& cena = cell("ecena", c);
    ui::Label& nowa = cell("enowacena", c);
    // The range test depends on the numeric order of the kinds; for a kind outside it the cell
    // keeps its earlier caption.
    if (p.kind >= kSetSum && p.kind <= kSetAdvertised) cena.caption = zl(from_grosze(sum));

    if (current) {
        using namespace panel;
        // The component rows come from lista.sklad and not from the slot, so sklad must hold this
        // set before its row is drawn as the current one.
        int head = lista.sklad[1];
        put(kLowerHeading, "  Składniki zestawu" + core::num_text(head) + ":");
        // Rows 1..8 the components, the row after the last the sum.
        int k = 1;
        // The loop ends at the first empty place and leaves k on the row for the sum. Three
        // components put the sum in row 4 and the add line in row 9; eight put the sum in row 9,
        // and the add line is left out.
        for (; k < kRows; ++k) {
            int j = lista.sklad[size_t(k)];
            if (!valid_item(j) || kat.items[size_t(j)].name.empty()) break;
            const CatalogueItem& part = kat.items[size_t(j)];
            double price = part.new_price > 0 ? from_grosze(part.new_price) : part.price;
            put(row_caption(k), core::num_text(item_position(j)));
            put(row_value(k), part.name + "   " + core::money_text(price));
        }
        put(row_caption(k), "Suma:");
        put(row_value(k), "  " + zl(from_grosze(sum)));
        // The last row, while the sum leaves it empty, adds a component after the last.
        if (k < kRows) put(row_value(kRows), " + Dodaj składnik");
        if (!lista.odswiezanie_zbiorcze) {
            static const char* const labels[kFields - 1] = {
                "Na ekran:", "Na cenówkę:", "Link do zdjęcia:", "", "", "", "", "", "", ""};
            // Ten captions are enough: wyczysc_panel, which runs under the same condition, has
            // just emptied the eleventh field.
            for (int f = 1; f < kFields; ++f) put(field_caption(f), labels[f - 1]);
            put(field_value(kSetName), "  " + slot.name);
            put(field_value(kSetTagName), "  " + slot.tag_name);
            put(field_value(kSetPhoto), "  " + slot.photo_link);
            if (slot.pricing_flags[0] == 0) pokaz_promo(PromoLook::LinkOff);
            if (slot.pricing_flags[0] == 1) pokaz_promo(PromoLook::LinkOn);
        }
    }

    nazwb.fore = kComponents;
    nowa.visible = p.kind == kSetDiscount || p.kind == kSetAdvertised;
    // This has to follow the component list, because the warning replaces it. name_cells restores
    // the background at the next draw.
    if (!p.valid) {
        nazwb.caption = "* Nieprawidłowa cena zestawu *";
        nazwb.fore = rgb(255, 0, 0);
        nazwb.back = kWhite;
    }

    if (p.price == 0 || p.price == sum)
        nowa.back = selected ? kNeutral : nazwa.back;
    else
        nowa.back = kChanged;
    nowa.caption = core::money_text(from_grosze(p.price)) + " zł";

    const int d = p.discount;
    ui::Label& rabat = cell("erabat", c);
    rabat.caption = core::money_text(from_grosze(d));
    if (d < 0) {
        rabat.back = rgb(255, 100, 100);
        rabat.fore = kWhite;
    } else {
        rabat.back = nazwa.back;
        rabat.fore = kBlack;
    }
    rabat.visible = d != 0;

    const bool upper = s >= 400;
    ui::Label& tag = cell("ecenamap", c);
    ui::Label& box = cell("ecenamaz", c);
    // The kind of set decides last and overrides colours and discount visibility set above, so
    // this block has to stay after them. For codes from 400 up the tag, the box and the discount
    // of these kinds stay hidden, and an advertised price gets its own colour.
    if (p.kind == kSetAdvertised) {
        nowa.back = upper ? rgb(255, 150, 255) : kYellow;
        nowa.fore = kDark;
        box.visible = false;
        tag.caption = "Reklama";
        tag.back = kYellow;
        tag.fore = kDark;
        tag.visible = !upper;
        rabat.visible = false;
    } else if (p.kind == kSetDiscount) {
        nowa.back = nazwa.back;
        nowa.fore = kDark;
        box.visible = false;
        rabat.back = rgb(100, 155, 255);
        rabat.fore = kWhite;
        rabat.visible = !upper;
        tag.caption = "Rabat";
        tag.back = rgb(105, 150, 255);
        tag.fore = kWhite;
        tag.visible = !upper;
    } else if (p.kind == kSetSum) {
        tag.visible = false;
        box.visible = !upper;
        rabat.visible = false;
    }
    cena.back = rgb(150, 150, 150);
    cena.fore = kWhite;
    cell("ecenamaq", c).back = slot.slot_aux == 1 ? kBlack : nazwa.back;
}

}  // namespace

void wyczysc_panel()
{
    using namespace panel;
    auto clear = [](int k) {
        ui::Label* l = ui::try_label("eedit", k);
        if (l && !l->caption.empty()) {
            l->caption.clear();
            l->touch();
        }
    };
    clear(kHeading);
    for (int f = 1; f <= kFields; ++f) clear(field_caption(f));
    for (int f = 1; f <= kFields; ++f) clear(field_value(f));
    clear(kLowerHeading);
    for (int p = 1; p <= kRows; ++p) clear(row_value(p));
    for (int p = 1; p <= kRows; ++p) clear(row_caption(p));
    // A product in a promotion leaves this label red, and clearing the caption does not change its
    // colour.
    if (ui::Label* promo = ui::try_label("eedit", field_value(kPromo))) {
        promo->back = kPromoOff;
        promo->touch();
    }
    // The promotion buttons belong to the row shown in the panel.
    for (const char* name : {"promc", "promd"}) ui::try_show(name, 0, false);
}

std::string sale_mode_word(int code)
{
    switch (code) {
    case 1: return "szt.";
    case 2: return "1/2";
    case 3: return "Waga";
    case 4: return "MAX";
    case 5: return "Menu";
    default: return "";
    }
}

void pokaz_wiersz(int n)
{
    // The two bulk values only switch the flag; both are negative, so the range check below then
    // returns.
    if (n == kBulkRedrawStart) lista.odswiezanie_zbiorcze = 1;
    if (n == kBulkRedrawEnd) lista.odswiezanie_zbiorcze = 0;
    if (n <= 0 || n > kMaxRows) return;
    const int c = row_table.row_control[size_t(n)];
    if (c <= 0 || c > kMaxControl) return;
    const int s = row_table.control_slot[size_t(c)];
    const int i = row_table.control_item[size_t(c)];

    odswiez_naglowek();
    // A single redraw empties the panel even when row n is not the current one, and only the
    // current row fills it again.
    if (!lista.odswiezanie_zbiorcze) wyczysc_panel();

    const bool selected = row_table.row_selected[size_t(n)] == 1;
    // Only the current row fills the side panel.
    const bool current = selected && n == lista.biezacy_wiersz;
    // A row built for a group is drawn as one only while its item still has a valid group;
    // otherwise it falls through to product_row. The set test asks for item 0, since the slot code
    // alone cannot tell a set.
    if (valid_item(i) && row_table.control_group[size_t(c)] && kat.items[size_t(i)].group > 0 &&
        kat.items[size_t(i)].group <= kMaxGroup)
        group_row(n, c, i, selected, current);
    else if (i == 0 && s >= 0 && s < kSlots)
        set_row(n, c, s, selected, current);
    else if (valid_item(i))
        product_row(n, c, i, selected, current);
}

void pokaz_wszystkie_wiersze()
{
    pokaz_wiersz(kBulkRedrawStart);
    for (int n = 1; n <= row_table.row_count; ++n)
        if (n != lista.biezacy_wiersz) pokaz_wiersz(n);
    if (lista.biezacy_wiersz >= 1 && lista.biezacy_wiersz <= row_table.row_count) pokaz_wiersz(lista.biezacy_wiersz);
    // Without this end value the flag would stay set, and later single redraws would no longer
    // clear the panel.
    pokaz_wiersz(kBulkRedrawEnd);
}
