/*
 * Draws the promotion panel over the main window and lets the operator edit the weekly discounts,
 * the opening hours and one reduced product. promocje_buduj parses the stored block, creates the
 * labels and applies the stored activation; from then on the label values are the working copy,
 * which promx_MouseDown changes by tag and promocje_zapisz collects again for the block. promed
 * ties the steps together: last bounds the label searches, and running locks the schedule cells
 * while the promotion is active. A change of days or hours must be saved before the rebuild,
 * because the rebuild rereads the block.
 */
#include "promotions/editor.h"

#include <QListWidget>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/numbers.h"
#include "promotions/schedule.h"
#include "catalogue/group_sync.h"
#include "base/messages.h"
#include "ui/ui.h"

PromotionEditorState promed;

// Forgets the indexes and the lock but removes no widget. promocje_ukryj needs promed.last to find
// the labels, so it has to run before this if a panel exists.
void reset_promotion_editor() { promed = PromotionEditorState{}; }

namespace {

constexpr ui::Rgb kPanelIdle = ui::rgb(200, 250, 250);
constexpr ui::Rgb kPanelActive = ui::rgb(255, 180, 100);
constexpr ui::Rgb kButtonIdle = ui::rgb(255, 60, 60);
constexpr ui::Rgb kWhite = ui::rgb(255, 255, 255);
constexpr ui::Rgb kBlack = ui::rgb(0, 0, 0);
constexpr ui::Rgb kCloseBack = ui::rgb(254, 60, 60);
constexpr ui::Rgb kCloseText = ui::rgb(254, 255, 255);
constexpr ui::Rgb kOnText = ui::rgb(254, 0, 0);
constexpr ui::Rgb kButtonOff = ui::rgb(200, 180, 140);
constexpr ui::Rgb kButtonOffText = ui::rgb(255, 255, 250);
constexpr ui::Rgb kButtonOn = ui::rgb(255, 200, 50);
constexpr ui::Rgb kButtonOnText = ui::rgb(255, 0, 0);

const char* const kStop = "Naciśnij Stop";
const char* const kNone = "[ brak ]";
// The index is the schedule row, with Monday as 0; a five-day week shows the first five names.
const char* const kWeekdays[7] = {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota", "Niedziela"};
constexpr int kNameGap = 42;  // blanks that push the item number out of the list's view

// Gives null for -1 as well as for an index past the panel, so the result of find_tag can be
// passed in unchecked and only the pointer needs a test.
ui::Label* element(int k)
{
    if (k < 0 || k > promed.last) return nullptr;
    return ui::try_label("promx", k);
}

// The first match wins and missing labels are skipped. The search stops at promed.last, so it
// finds new labels only after promocje_buduj has updated that field.
int find_tag(const std::string& tag)
{
    for (int k = 0; k <= promed.last; ++k)
        if (ui::Label* l = ui::try_label("promx", k); l && l->tag == tag) return k;
    return -1;
}

bool is_promo_tag(const std::string& tag) { return tag.compare(0, 5, "promo") == 0; }

std::string level_caption(int level)
{
    switch (level) {
    case 1: return "10%";
    case 2: return "20%";
    case 3: return "50%";
    default: return "";
    }
}

// Answer of a menu built with "|-|" between its entries: the entry's number.
int entry_of(int answer) { return answer < 0 ? -1 : answer / 2; }

std::string hour_menu(int from, int to)
{
    std::string menu;
    for (int h = from; h <= to; ++h) {
        if (!menu.empty()) menu += "|-|";
        menu += h == 0 ? std::string("Godz.0:00") : "Godz." + core::num_text(h) + ":00";
    }
    return menu;
}

// Items that the product menus and the list may offer: in the menu, by number.
bool placed(int i) { return item_exists(i) && status_pozycji(i) > 0; }

// The highest item number can exceed the table, so the loops over kat.items stop at kMaxItem.
int highest_listed() { return std::min(kat.highest_item, kMaxItem); }

void fill_list()
{
    auto* list = dynamic_cast<QListWidget*>(ui::try_widget("promL"));
    if (!list) return;
    list->clear();
    // The number is appended after the blanks because promL_Click reads it back from the end of
    // the row's text; a change to this layout has to be made there too.
    for (int i = 1; i <= highest_listed(); ++i)
        if (placed(i) && kat.items[i].promo_source > 0)
            list->addItem(QString::fromStdString(kat.items[i].name + std::string(kNameGap, ' ') + std::to_string(i)));
}

// Activation state `value` on the button at `index`: colours, lock, the "on" label, the
// header button, and a save.
void apply_activation(int index, int value)
{
    ui::Label* b = element(index);
    if (!b) return;
    value = value ? 1 : 0;
    // The state is kept in three places: the settings feed the block's header, running locks the
    // panel, and the button's value decides the next toggle. All three must be set before
    // promocja_disp and promocje_zapisz below, which read the settings.
    promo.settings.active = value;
    promed.running = value;
    b->value = value;
    b->caption = value ? "Stop" : "Start";
    b->back = value ? kWhite : kButtonIdle;
    b->fore = value ? kBlack : kWhite;
    ui::Rgb panel = value ? kPanelActive : kPanelIdle;
    for (int k = 0; k <= promed.last; ++k) {
        ui::Label* l = ui::try_label("promx", k);
        if (!l) continue;
        // Only the background panel, the plain captions and the "on" label take the panel colour;
        // schedule cells and choosers keep their white.
        if (k == 0 || l->tag == "transparent") l->back = panel;
        if (l->tag == "on") {
            l->back = panel;
            l->visible = value == 1;
        }
    }
    promocja_disp(kPromotionButton);
    promocje_zapisz();
}

// The display step has to come before the save: with the product at 0 it also zeroes the discount
// and the duration, which would otherwise be written without a product.
void clear_product(ui::Label& chooser)
{
    chooser.caption.clear();
    chooser.value = 0;
    promocja_wiersz_disp();
    promocje_zapisz();
}

void choose_product(ui::Label& chooser)
{
    std::vector<std::string> categories = {kNone};
    // The category captions come from the "emeni" labels, and the first missing index ends the
    // list. Label 2 becomes menu entry 1, after the "none" entry, and stands for category 0, hence
    // the n - 1 below.
    for (int i = 2;; ++i) {
        ui::Label* b = ui::try_label("emeni", i);
        if (!b) break;
        categories.push_back(b->caption);
    }
    int n = ui::popup(categories);
    if (n < 0 || n >= int(categories.size())) return;
    if (n == 0) return clear_product(chooser);

    int category = n - 1;
    std::vector<std::string> entries = {kNone};
    // Runs parallel to the entries but without the "none" line, so menu entry m belongs to
    // numbers[m - 1].
    std::vector<int> numbers;
    for (int i = 1; i <= highest_listed(); ++i) {
        const CatalogueItem& it = kat.items[i];
        if (it.category != category || !placed(i)) continue;
        // new_price is in grosze and replaces the catalogue price when it is not 0. The menu shows
        // this price without the discount; promocja_wiersz_disp shows the reduced one.
        double price = it.new_price != 0 ? it.new_price / 100.0 : it.price;
        entries.push_back(it.name + "  " + core::money_text(price));
        numbers.push_back(i);
    }
    int m = ui::popup(entries);
    if (m < 0 || m >= int(entries.size())) return;
    if (m == 0) return clear_product(chooser);
    chooser.value = numbers[m - 1];
    promocja_wiersz_disp();
    promocje_zapisz();
}

// Right button on anything but the activation button: days and hours, then a rebuild.
void days_and_hours()
{
    PromotionSettings& s = promo.settings;
    int what = entry_of(ui::popup("Tydzień|-|Otwarcie|-|Zamknięcie"));
    if (what == 0) {
        int c = entry_of(ui::popup("Czynne 5 dni|-|Czynne 6 dni|-|Czynne 7 dni"));
        if (c < 0 || c > 2) return;
        s.days_code = c;
    } else if (what == 1) {
        int o = entry_of(ui::popup(hour_menu(0, 23)));
        if (o < 0 || o > 23) return;
        s.opening_hour = o;
        // Keeps at least one open hour: with closing at 12, choosing 15 as the opening moves the
        // closing to 16. The latest opening, 23, gives 24.
        if (s.closing_hour <= o) s.closing_hour = o + 1;
    } else if (what == 2) {
        // The menu starts one hour after opening, so the answer is an offset: with opening at 11,
        // entry 0 is 12:00 and entry 8 is 20:00.
        int c = entry_of(ui::popup(hour_menu(s.opening_hour + 1, 24)));
        if (c < 0 || s.opening_hour + 1 + c > 24) return;
        s.closing_hour = s.opening_hour + 1 + c;
    } else {
        return;
    }
    // The rebuild reads the settings back from the stored block, so without this save the choice
    // just made would be overwritten by the old header.
    promocje_zapisz();
    promocje_buduj();
}

}  // namespace

// Works in whole grosze and rounds twice, first to a grosz and then to 10 grosze. A base of 1999
// at level 1 gives 1799.1, then 1799, then 1800. A level outside 0 to 3 counts as no discount, but
// the rounding to 10 still applies; an item number outside the table gives 0.
int cena_promocyjna(int item, int level)
{
    if (item < 1 || item > kMaxItem) return 0;
    static const double kFactor[4] = {1.0, 0.9, 0.8, 0.5};
    double factor = kFactor[level >= 0 && level <= 3 ? level : 0];
    const CatalogueItem& it = kat.items[item];
    int base = it.new_price != 0 ? it.new_price : core::to_grosze(it.price);
    long long p = core::round_half_away(base * factor);
    return static_cast<int>(core::round_half_away(p / 10.0) * 10);
}

void promx_disp(int index)
{
    if (ui::Label* l = ui::try_label("promx", index)) l->caption = level_caption(l->value);
}

// Does nothing unless all three choosers exist. Without a product the other two are hidden and
// their values zeroed, so a following save leaves them out of the block.
void promocja_wiersz_disp()
{
    ui::Label* product = element(find_tag("promo90"));
    ui::Label* discount = element(find_tag("promo91"));
    ui::Label* duration = element(find_tag("promo92"));
    if (!product || !discount || !duration) return;
    product->visible = true;
    if (product->value == 0) {
        product->caption = "- Wybierz produkt -";
        for (ui::Label* l : {discount, duration}) {
            l->visible = false;
            l->caption.clear();
            l->value = 0;
        }
        return;
    }
    discount->visible = true;
    duration->visible = true;
    static const char* const kDiscount[4] = {"0%", "10%", "20%", "50%"};
    int level = discount->value >= 0 && discount->value <= 3 ? discount->value : 0;
    discount->caption = kDiscount[level];
    int item = product->value;
    std::string name = item >= 1 && item <= kMaxItem ? kat.items[item].name : std::string();
    product->caption = name + "  " + core::money_text(cena_promocyjna(item, level) / 100.0);
    duration->caption = duration->value == 1 ? "Do odwołania" : "Tylko dzisiaj";
}

void promocja_disp(int index)
{
    // Later calls may pass another index without effect, until reset_promotion_editor sets the
    // field back to -1.
    if (promed.button < 0) promed.button = index;
    ui::Label* b = ui::try_label("edata", promed.button);
    if (!b) return;
    bool on = promo.settings.active == 1;
    b->caption = on ? "Promocja\raktywna" : "Promocja";
    b->back = on ? kButtonOn : kButtonOff;
    b->fore = on ? kButtonOnText : kButtonOffText;
    b->align = ui::Align::Center;
    b->multiline = false;  // one or two lines, centred either way
    b->border = 1;
    b->edge = on ? 12 : 2;
}

// Zero values are left out, because reading a block starts from an empty schedule. The activation
// button can hold 1 as well, but block_item_from_tag turns its tag down. Visibility is not
// checked, so the save also works after the panel has been closed with its X.
bool promocje_zapisz()
{
    if (promed.last < 0) return false;
    std::vector<BlockItem> items;
    for (int k = 0; k <= promed.last; ++k) {
        ui::Label* l = ui::try_label("promx", k);
        BlockItem item;
        if (l && l->value > 0 && block_item_from_tag(l->tag, l->value, item)) items.push_back(item);
    }
    return zapisz_blok_promocji(items);
}

void promocje_buduj()
{
    QWidget* main = ui::main_window();
    if (!main) return;
    ui::on_mouse_down("promx", promx_MouseDown);
    ui::on_click("promL", [](int, int) { promL_Click(); });

    // Taken before the new labels are made, so that those left over from a larger panel can be
    // removed at the end.
    const int old_last = promed.last;
    for (int k = 0; k <= old_last; ++k)
        if (ui::Label* l = ui::try_label("promx", k)) l->visible = false;

    // From here the stored block decides: label values that were not saved before this call are
    // replaced. Reading also normalises the hours, so H below is between 1 and 24.
    promocje_wczytaj();
    const PromotionSettings& s = promo.settings;
    const PromotionSchedule& t = promo.schedule;
    ui::Surface* on = ui::overlay(main);

    const int H = s.closing_hour - s.opening_hour;
    const int D = day_rows(s.days_code);
    // Each hour adds 35 to the width and takes 17.5 from the left edge, so the panel's centre
    // stays near x = 485. For 11 to 20, H is 9, the left edge 192.5 is rounded to 193 and the
    // width is 585.
    const int Lp = static_cast<int>(core::round_half_away((20 - H) * 17.5));
    const int Tp = 175;
    // Corrections that keep the buttons, the title and the list inside for narrow and wide
    // hour ranges.
    const int S = H > 20 ? 20 * (H - 20) : 0;
    const int T = H < 4 ? 80 : H < 7 ? 60 : 0;
    const int Q = H < 4 ? 25 : 0;
    const int Z = H > 20 ? 15 * (H - 20) : 0;
    const int P = H < 4 ? 15 : H > 20 ? -15 * (H - 20) : 0;
    const int U = H == 3 ? 40 : H == 2 ? 50 : H == 1 ? 60 : 0;
    const int V = H <= 3 ? 30 : 0;
    const int panel_w = 270 + 35 * H;
    const int panel_h = 240 + 35 * (D - 1);

    int k = 0;
    // Indexes follow the order of the calls, and other functions rely on the first two: 0 is the
    // background and 1 the close button. A new element must therefore not be put in front of them.
    // Positions are given relative to the panel's corner.
    auto make = [&](int x, int y, int w, int h, const std::string& caption) -> ui::Label& {
        return ui::create_label(on, "promx", k++, Lp + x, Tp + y, w, h, caption);
    };
    auto plain = [&](ui::Label& l, int size) -> ui::Label& {
        // This tag makes apply_activation recolour the label together with the panel behind it.
        l.tag = "transparent";
        l.back = kPanelIdle;
        l.font_size = size;
        return l;
    };

    ui::Label& panel = make(0, 0, panel_w, panel_h, "");
    panel.back = kPanelIdle;
    panel.border = 1;
    panel.edge = 5;

    ui::Label& close = make(230 + 35 * H - S, 10, 30, 30, " X");
    close.bold = true;
    close.font_size = 16;
    close.back = kCloseBack;
    close.fore = kCloseText;
    close.align = ui::Align::Center;

    plain(make(20 * H + T, 15, 190 - Q, 25, H < 4 ? "Godz. promocji:" : "Godziny promocji:"), 16).bold = true;
    plain(make(35, 64, 100, 30, "Godz.:"), 10).align = ui::Align::Center;
    for (int c = 0; c < H; ++c) {
        int h = s.opening_hour + c;
        plain(make(120 + 35 * c, 64, 30, 30, std::to_string(h) + "-" + std::to_string(h + 1)), 0).align =
            ui::Align::Center;
    }
    for (int r = 0; r < D; ++r) {
        plain(make(10, 90 + 35 * r, 100, 30, kWeekdays[r]), 12).align = H > 20 ? ui::Align::Right : ui::Align::Center;
        for (int c = 0; c < H; ++c) {
            int h = s.opening_hour + c;
            ui::Label& cell = make(120 + 35 * c, 90 + 35 * r, 30, 30, "");
            // The row is one digit and the hour follows without padding, so row 3 at 12:00 is
            // "promo312". Saving splits the tag again after that first digit.
            cell.tag = "promo" + std::to_string(r) + std::to_string(h);
            cell.value = t.at(r, h);
            cell.caption = level_caption(cell.value);
            cell.align = ui::Align::Center;
            cell.back = kWhite;
            cell.bold = true;
            cell.border = 1;
        }
    }
    plain(make(130 + 35 * H, 64, 120, 30, "Produkty w promocji:"), 0);

    auto* list = ui::create_list_box(on, "promL", 0, Lp + 130 + 35 * H, Tp + 90, 120 - Z, 35 * D - 4);
    ui::set_widget_look(list, "", 0, false, kWhite, kBlack);
    // The item number behind each name stays out of view.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);

    ui::Label& reduction = plain(make(40, panel_h - 80, 110, 30, "Obniżka ceny: "), 12);
    reduction.font = "comic sans ms";

    auto chooser = [&](ui::Label& l, const char* tag, int value) {
        l.tag = tag;
        l.value = value;
        l.font = "comic sans ms";
        l.font_size = 10;
        l.align = ui::Align::Center;
        l.back = kWhite;
        l.border = 1;
    };
    // Label positions include the panel's offset while make adds it again, so Lp and Tp are taken
    // off first.
    ui::Label& product = make(reduction.x - Lp + reduction.w, reduction.y - Tp, 160, 30, "");
    chooser(product, "promo90", t.at(kProductRow, 0));
    const int px = product.x - Lp, py = product.y - Tp;
    // With more than 6 hours the three choosers share one line: at H = 7 they end at x = 476 in a
    // panel 515 wide. In narrower panels the discount and the duration move 40 lower.
    ui::Label& discount = H > 6 ? make(px + product.w + 3, py, 50, 30, "") : make(px, py + 40, 45, 30, "");
    chooser(discount, "promo91", t.at(kProductRow, 1));
    ui::Label& duration = make(discount.x - Lp + discount.w + 3, discount.y - Tp, 110, 30, "Tylko dzisiaj");
    chooser(duration, "promo92", t.at(kProductRow, 2));
    duration.visible = product.value != 0;

    ui::Label& button = make(20 - P, 10, 90, 30, "Włącz");
    button.tag = "aktywacja";
    button.value = s.active;
    button.bold = true;
    button.font_size = 16;
    button.back = kButtonIdle;
    button.fore = kWhite;
    button.align = ui::Align::Center;
    button.border = 1;
    button.edge = 2;

    ui::Label& active = make(20 * H + T - U, 15 + V, 220, 25, "Promocja aktywna");
    active.tag = "on";
    active.bold = true;
    active.font_size = 16;
    active.fore = kOnText;
    active.back = kPanelIdle;
    active.align = ui::Align::Center;
    active.visible = false;

    // Going from seven days to five needs fewer indexes than before. The surplus labels are
    // removed while old_last still tells how many there were; once promed.last is lowered, the
    // searches no longer reach them.
    for (int j = k; j <= old_last; ++j) ui::remove_label("promx", j);
    promed.last = k - 1;

    fill_list();
    // The choosers first, so that the save of the activation step writes no discount or
    // duration without a product.
    promocja_wiersz_disp();
    // The save in this step collects only the cells that now exist, so discounts for days or hours
    // outside the new range leave the block here.
    promx_MouseDown(kPromxActivation, 1, 0, 0, 0);
}

void promocje_ukryj()
{
    for (int k = 0; k <= promed.last; ++k) ui::remove_label("promx", k);
    if (QWidget* list = ui::try_widget("promL")) list->hide();
    // With -1 a later promocje_zapisz returns at once, so it cannot write an empty schedule over
    // the block of the next register.
    promed.last = -1;
    promed.running = 0;
}

// Closing with the X hides the labels but keeps them, so the existence of element 0 is not enough
// and its visibility decides.
bool promocje_otwarte()
{
    ui::Label* panel = element(0);
    return panel && panel->visible;
}

void promocje_odswiez_liste()
{
    if (promocje_otwarte()) fill_list();
}

void promx_MouseDown(int index, int button, int shift, int x, int y)
{
    // The reserved indexes are handled before the label lookup, since they name commands and not
    // elements of the panel.
    if (index == kPromxSave) {
        promocje_zapisz();
        return;
    }
    if (index == kPromxActivation) {
        int b = find_tag("aktywacja");
        if (ui::Label* l = element(b)) apply_activation(b, l->value);
        return;
    }
    if (index == 0) return;
    ui::Label* l = element(index);
    if (!l) return;

    if (button == 2) {
        if (promed.running) {
            komunikat_wynik(kStop);
        } else if (l->tag == "aktywacja") {
            ui::popup("Promocja|-|Obniżka ceny");  // its entries do nothing
        } else {
            // This can rebuild the whole array, so l must not be used after it.
            days_and_hours();
        }
        return;
    }
    if (button != 1) return;

    // The choosers' tags also start with "promo", so they have to be tested before the general
    // schedule cell branch, which would otherwise cycle a product number through 0 to 3.
    if (l->tag == "promo90") {
        choose_product(*l);
    } else if (l->tag == "promo91" || l->tag == "promo92") {
        if (promed.running) {
            komunikat_wynik(kStop);
            return;
        }
        l->value = l->tag == "promo91" ? (l->value + 1) % 4 : (l->value == 0 ? 1 : 0);
        promocja_wiersz_disp();
        promocje_zapisz();
    } else if (is_promo_tag(l->tag)) {
        if (promed.running) {
            komunikat_wynik(kStop);
            return;
        }
        int before = l->value;
        // Goes from none to 10%, 20%, 50% and back to none.
        l->value = (l->value + 1) % 4;
        promx_disp(index);
        if (!promocje_zapisz()) {
            // Refused as too large: the cell shows what is saved.
            l->value = before;
            promx_disp(index);
        }
    } else if (l->tag == "aktywacja") {
        apply_activation(index, l->value == 1 ? 0 : 1);
    } else if (index == 1) {
        for (int k = 0; k <= promed.last; ++k)
            if (ui::Label* e = ui::try_label("promx", k)) e->visible = false;
        if (QWidget* list = ui::try_widget("promL")) list->hide();
        promocje_zapisz();
    }
}

void promL_Click()
{
    if (promed.running) {
        komunikat_wynik(kStop);
        return;
    }
    auto* list = dynamic_cast<QListWidget*>(ui::try_widget("promL"));
    if (!list || !list->currentItem()) return;
    std::string text = list->currentItem()->text().toStdString();
    // The blanks before the number keep letters of the name out of the last three characters: item
    // 7 is read from two blanks and a 7, item 123 from its three digits.
    int i = core::read_int(text.size() > 3 ? std::string_view(text).substr(text.size() - 3) : text);
    if (!item_exists(i)) return;
    CatalogueItem& item = kat.items[i];
    // Entry 0 is the removal; the cancel entry and a dismissed menu both leave the item in the
    // promotion.
    if (ui::popup(std::vector<std::string>{"Usuń z promocji: " + item.name, "-", "Anuluj"}) != 0) return;
    komunikat("Usunięcie");
    item.promo_source = 0;
    // A group's mark would come back to its members at the next read: the group and all
    // its members leave the promotion together.
    int g = item.group;
    if (g >= 1 && g <= kMaxGroup && kat.groups[g].promo_source > 0) {
        kat.groups[g].promo_source = 0;
        for (int j = 1; j <= highest_listed(); ++j)
            if (kat.items[j].group == g) kat.items[j].promo_source = 0;
        if (kat_ctx.tryb_grup) grupa_wyrownaj(g);
    }
    promx_MouseDown(kPromxSave, 1, 0, 0, 0);
    fill_list();
}
