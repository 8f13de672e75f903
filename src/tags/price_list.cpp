/*
 * Turns the catalogue into a price list for guests and puts it on A4 pages for the printer or a
 * PDF. sklad_cennika gathers the items and sets found on keys into groups of ready text lines;
 * StronyCennika wraps these and gives each text its page and position at 96 dpi; both outputs then
 * go through paint_all, which scales the pages to the device. Layout is finished in the
 * constructor, so printing and saving one object give the same line and page breaks. braki_porcji
 * stands apart from this path and reports the products and sets that lack a portion.
 */
#include "tags/price_list.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <filesystem>
#include <memory>

#include "base/debug_log.h"
#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "core/numbers.h"
#include "core/text.h"
#include "tags/documents.h"
#include "ui/ui.h"

namespace tags {

namespace {

std::string zl(int grosze) { return core::money_text(grosze / 100.0) + " zł"; }

// Rounds instead of truncating: 0.29 * 100 can come out just below 29 in binary floating point,
// and a plain cast would give 28.
int current_grosze(const CatalogueItem& it) { return int(std::lround(it.price * 100)); }

// The slots the menu grid holds, as the list and the register see them.
template <typename F>
void each_slot(const Catalogue& cat, F f)
{
    for (int a = 0; a <= cat.max_menu; ++a)
        for (int b = 0; b <= cat.max_row; ++b)
            for (int c = 0; c <= cat.max_col; ++c) {
                int code = slot_code(a, b, c);
                if (code >= 0 && code < kSlots) f(code, cat.slots[size_t(code)]);
            }
}

// The second entry decides: {5, 0} is a single item and {5, 7} a set, even when item 7 no longer
// exists in the catalogue.
bool is_set(const MenuSlot& s) { return s.items.size() > 1 && s.items[1] > 0; }

// A set's components: its list up to the first 0, removed and impossible entries skipped.
std::vector<int> components(const Catalogue& cat, const MenuSlot& s)
{
    std::vector<int> out;
    // At most eight entries are read. For {5, 7, 0, 9} the result is {5, 7}; a number listed twice
    // stays twice and is printed twice under its set.
    for (size_t k = 0; k < s.items.size() && k < 8; ++k) {
        int v = s.items[k];
        if (v == 0) break;
        if (v >= 1 && v <= kMaxItem && !cat.items[size_t(v)].name.empty()) out.push_back(v);
    }
    return out;
}

// The items a key sells, alone or in a set, by number.
std::vector<bool> products_on_keys(const Catalogue& cat)
{
    std::vector<bool> on(kMaxItem + 1, false);
    each_slot(cat, [&](int, const MenuSlot& s) {
        for (int v : components(cat, s)) on[size_t(v)] = true;
    });
    return on;
}

std::string set_name(const Catalogue& cat, const MenuSlot& s, const std::vector<int>& parts)
{
    // A set without a name of its own takes the first component's, so "Burger" becomes "Zestaw
    // Burger".
    std::string n = core::trim(s.name);
    if (n.empty() && !parts.empty()) n = core::trim(cat.items[size_t(parts[0])].name);
    // A set named "Zestaw ..." keeps its name as it is.
    return n.rfind("Zestaw", 0) == 0 ? n : "Zestaw " + n;
}

const OpisPozycji* opis_of(const OpisyPozycji& opisy, int nr)
{
    auto it = opisy.find(nr);
    return it == opisy.end() ? nullptr : &it->second;
}

}  // namespace

// Groups come out in a fixed order: categories 0 to 6 with their items by number, then other
// categories, then the sets, each followed by its components. Only items on a key get in, and a
// group without lines is left out.
Cennik sklad_cennika(const Catalogue& cat, const std::array<std::string, 7>& kategorie, const OpisyPozycji& opisy,
                     const std::string& firma, core::Day wydany, bool nowe_ceny)
{
    Cennik c;
    c.firma = firma;
    c.wydany = wydany;
    c.od = nowe_ceny ? cat.new_prices_date : 0;
    const std::vector<bool> on = products_on_keys(cat);
    auto line_of = [&](int nr) {
        const CatalogueItem& it = cat.items[size_t(nr)];
        LiniaCennika l;
        l.nr = nr;
        l.nazwa = core::trim(it.name);
        // A new_price of 0 means nothing is pending, so the current price stands even in a list of
        // new prices.
        l.cena = zl(nowe_ceny && it.new_price > 0 ? it.new_price : current_grosze(it));
        if (const OpisPozycji* o = opis_of(opisy, nr)) {
            l.porcja = o->porcja;
            l.alergeny = alergeny_numery(o->alergeny);
            l.sklad = o->sklad;
        }
        return l;
    };
    for (int k = 0; k < 7; ++k) {
        GrupaCennika g;
        g.nazwa = kategorie[size_t(k)];
        for (int nr = 1; nr <= kMaxItem; ++nr)
            if (on[size_t(nr)] && cat.items[size_t(nr)].category == k) g.linie.push_back(line_of(nr));
        if (!g.linie.empty()) c.grupy.push_back(std::move(g));
    }
    // Items of another category number still reach the guests, under no heading of their own.
    GrupaCennika other;
    for (int nr = 1; nr <= kMaxItem; ++nr) {
        int k = cat.items[size_t(nr)].category;
        if (on[size_t(nr)] && (k < 0 || k > 6)) other.linie.push_back(line_of(nr));
    }
    if (!other.linie.empty()) {
        other.nazwa = "Inne";
        c.grupy.push_back(std::move(other));
    }
    // A set priced by its components follows their prices of the day printed.
    std::unique_ptr<Catalogue> today;
    if (!nowe_ceny) {
        // set_pricing gets no choice between current and pending prices, so it is given a copy
        // with the pending ones cleared. The caller's catalogue stays untouched.
        today = std::make_unique<Catalogue>(cat);
        for (CatalogueItem& it : today->items) it.new_price = 0;
    }
    const Catalogue& priced = today ? *today : cat;
    GrupaCennika sets;
    sets.nazwa = "Zestawy";
    each_slot(cat, [&](int code, const MenuSlot& s) {
        if (!is_set(s)) return;
        std::vector<int> parts = components(cat, s);
        if (parts.empty()) return;
        LiniaCennika l;
        l.nr = code;
        l.zestaw = true;
        l.nazwa = set_name(cat, s, parts);
        l.cena = zl(set_pricing(priced, code).price);
        // A set carries the allergens of all its parts: bit masks 3 and 6 join to 7. A part
        // without a description adds nothing.
        unsigned all = 0;
        for (int v : parts)
            if (const OpisPozycji* o = opis_of(opisy, v)) all |= o->alergeny;
        l.alergeny = alergeny_numery(all);
        sets.linie.push_back(l);
        for (int v : parts) {
            LiniaCennika p = line_of(v);
            p.skladnik = true;
            p.cena.clear();
            p.sklad.clear();
            sets.linie.push_back(std::move(p));
        }
    });
    if (!sets.linie.empty()) c.grupy.push_back(std::move(sets));
    return c;
}

// An item lacks a portion when it has no description or an empty portion text. It can be reported
// several times: once by itself with -1 for the slot, since components count as being on a key,
// and once more in each set that holds it.
std::vector<BrakPorcji> braki_porcji(const Catalogue& cat, const OpisyPozycji& opisy)
{
    std::vector<BrakPorcji> out;
    auto lacks = [&](int nr) {
        const OpisPozycji* o = opis_of(opisy, nr);
        return !o || o->porcja.empty();
    };
    const std::vector<bool> on = products_on_keys(cat);
    for (int nr = 1; nr <= kMaxItem; ++nr)
        if (on[size_t(nr)] && lacks(nr))
            out.push_back({nr, -1, std::to_string(nr) + " " + core::trim(cat.items[size_t(nr)].name)});
    // A set names its components without one; "Uzupełnij" there leads to the first of them.
    each_slot(cat, [&](int code, const MenuSlot& s) {
        if (!is_set(s)) return;
        std::vector<int> parts = components(cat, s);
        std::string missing;
        int first = 0;
        for (int v : parts)
            if (lacks(v)) {
                // Parts 12 and 15 without a portion end the text with "bez porcji 12, 15", and 12
                // stays in `first`.
                missing += (missing.empty() ? "" : ", ") + std::to_string(v);
                if (!first) first = v;
            }
        if (first) out.push_back({first, code, set_name(cat, s, parts) + ": bez porcji " + missing});
    });
    return out;
}

namespace {

// The values index kLook in font_of, so both must keep the same order; kStyles is the number of
// styles, not a style.
enum Style { kFirma, kData, kGrupa, kNaglowek, kNazwa, kSkladnik, kSklad, kLegenda, kStopka, kStyles };

QFont font_of(int style)
{
    static const struct {
        int points;
        bool bold, italic;
    } kLook[kStyles] = {{18, true, false},  {12, false, false}, {14, true, false}, {9, true, false}, {11, false, false},
                        {10, false, false}, {9, false, true},   {9, false, false}, {9, false, false}};
    QFont f = ui::font_for("arial", kLook[style].points, kLook[style].bold);
    f.setItalic(kLook[style].italic);
    return f;
}

// A4 at 96 dpi with 15 mm margins; the columns of a line.
constexpr double kMargin = 57;
// The body spans x 57 to 733 and y 57 to 1042. The columns below start at 57, 457, 557 and 664,
// which leaves 69 pixels for the allergens; widening an earlier column narrows that last one.
constexpr double kLeft = kMargin, kRight = kPageWidth - kMargin;
constexpr double kTop = kMargin, kBottom = kPageHeight - kMargin - 24;  // the page number below
constexpr double kNameW = 390, kIndent = 20;
constexpr double kPortionX = kLeft + kNameW + 10, kPortionW = 95;
constexpr double kPriceX = kPortionX + kPortionW + 5, kPriceW = 95;
constexpr double kAllergenX = kPriceX + kPriceW + 12, kAllergenW = kRight - kAllergenX;

// The text broken into lines no wider than `width`: at blanks, and a word wider than a line
// at letters, so nothing is ever cut.
std::vector<std::string> wrap(const std::string& text, const QFontMetricsF& fm, double width)
{
    // If five letters of equal width fit, "ab cdefghij" gives "ab", "cdefg" and "hij"; the last
    // piece stays open so that the next word may join it.
    std::vector<std::string> out;
    const QString all = QString::fromStdString(text);
    QString line;
    for (const QString& word : all.split(' ', Qt::SkipEmptyParts)) {
        QString candidate = line.isEmpty() ? word : line + ' ' + word;
        if (fm.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) out.push_back(line.toStdString());
        line.clear();
        QString rest = word;
        while (fm.horizontalAdvance(rest) > width && rest.size() > 1) {
            // At least one letter is taken even if it is wider than the line, so the loop ends.
            int n = 1;
            while (n < rest.size() && fm.horizontalAdvance(rest.left(n + 1)) <= width) ++n;
            out.push_back(rest.left(n).toStdString());
            rest = rest.mid(n);
        }
        line = rest;
    }
    // An empty text still yields one empty line.
    if (!line.isEmpty() || out.empty()) out.push_back(line.toStdString());
    return out;
}

double line_height(int style) { return QFontMetricsF(font_of(style)).lineSpacing(); }

using Block = std::vector<StronyCennika::Text>;  // y relative to the block's top

// Keeps the pages made so far and `y`, the height on the last page where the next block goes.
// Blocks are shifted down by `y` when put, so the same block of heads can be used on many pages.
struct Composer {
    std::vector<std::vector<StronyCennika::Text>> pages;
    double y = kTop;
    const Block* heads = nullptr;  // set: every later page starts with them
    double heads_h = 0;

    void new_page()
    {
        pages.emplace_back();
        y = kTop;
        if (heads) put(*heads, heads_h);
    }
    void put(const Block& b, double height)
    {
        for (StronyCennika::Text t : b) {
            t.y += y;
            pages.back().push_back(std::move(t));
        }
        y += height;
    }
    // Places a block whole on the current page or on a new one; `keep` more room is wanted
    // after it on the same page (a heading with its first line).
    void place(const Block& b, double height, double keep = 0)
    {
        if (pages.empty()) new_page();
        // With y at 1000, a block 20 high wanting 30 more would reach 1050, past kBottom at 1042,
        // and goes to a new page. The second test stays on a page holding nothing but its column
        // heads, as a new one would offer no more room.
        if (y + height + keep > kBottom && y > kTop + heads_h) new_page();
        put(b, height);
    }
};

double add_lines(Block& b, const std::vector<std::string>& lines, double x, double y, double w, int style,
                 bool right = false)
{
    const double h = line_height(style);
    for (const std::string& l : lines) {
        b.push_back({x, y, w, l, style, right});
        y += h;
    }
    return y;
}

Block column_heads(double& height)
{
    Block b;
    add_lines(b, {"Nazwa"}, kLeft, 0, kNameW, kNaglowek);
    add_lines(b, {"Porcja"}, kPortionX, 0, kPortionW, kNaglowek);
    add_lines(b, {"Cena"}, kPriceX, 0, kPriceW, kNaglowek, true);
    add_lines(b, {"Alergeny"}, kAllergenX, 0, kAllergenW, kNaglowek);
    height = line_height(kNaglowek) + 4;
    return b;
}

}  // namespace

StronyCennika::StronyCennika(const Cennik& cennik)
{
    const QFontMetricsF name_fm(font_of(kNazwa)), comp_fm(font_of(kSkladnik)), note_fm(font_of(kSklad)),
        small_fm(font_of(kLegenda)), head_fm(font_of(kFirma)), group_fm(font_of(kGrupa));
    Composer c;
    {
        Block b;
        double y = add_lines(b, wrap(cennik.firma, head_fm, kRight - kLeft), kLeft, 0, kRight - kLeft, kFirma);
        y = add_lines(b, {"Cennik z dnia " + core::date_to_text(cennik.wydany)}, kLeft, y + 2, kRight - kLeft, kData);
        if (cennik.od)
            y = add_lines(b, {"Cennik od " + core::date_to_text(cennik.od)}, kLeft, y, kRight - kLeft, kData);
        c.place(b, y + 14);
    }
    double heads_h = 0;
    const Block heads = column_heads(heads_h);
    c.place(heads, heads_h);
    // Set only after the first heads are placed: earlier, new_page would put them above the title
    // as well. Only the pointer is kept, so `heads` must live while rows are placed.
    c.heads = &heads;
    c.heads_h = heads_h;
    for (const GrupaCennika& g : cennik.grupy) {
        Block gb;
        double gh = add_lines(gb, wrap(g.nazwa, group_fm, kRight - kLeft), kLeft, 6, kRight - kLeft, kGrupa) + 2;
        bool first = true;
        for (const LiniaCennika& l : g.linie) {
            Block b;
            const bool comp = l.skladnik;
            const int style = comp ? kSkladnik : kNazwa;
            const QFontMetricsF& fm = comp ? comp_fm : name_fm;
            const double x = comp ? kLeft + kIndent : kLeft, w = comp ? kNameW - kIndent : kNameW;
            double y = add_lines(b, wrap(l.nazwa, fm, w), x, 0, w, style);
            if (!l.sklad.empty()) y = add_lines(b, wrap(l.sklad, note_fm, w), x, y, w, kSklad);
            double y2 = add_lines(b, wrap(l.porcja, fm, kPortionW), kPortionX, 0, kPortionW, style);
            double y3 = add_lines(b, {l.cena}, kPriceX, 0, kPriceW, style, true);
            double y4 = add_lines(b, wrap(l.alergeny, fm, kAllergenW), kAllergenX, 0, kAllergenW, style);
            // The tallest of the four columns sets the height of the row, so a wrapped name or
            // allergen list does not run into the next row.
            double h = std::max({y, y2, y3, y4}) + 3;
            if (first) {
                // A heading never ends a page: it goes with its first line.
                c.place(gb, gh, h);
                first = false;
            }
            c.place(b, h);
        }
    }
    // The legend's pages need no column heads.
    c.heads = nullptr;
    c.heads_h = 0;
    {
        Block b;
        double y = add_lines(b, {"Alergeny"}, kLeft, 10, kRight - kLeft, kGrupa) + 2;
        // The heading asks for two legend lines of room after it, so it is not left alone at the
        // foot of a page.
        c.place(b, y, line_height(kLegenda) * 2);
        for (int n = 1; n <= kAlergeny; ++n) {
            Block lb;
            const double lh =
                add_lines(lb, wrap(std::to_string(n) + ". " + kNazwyAlergenow[size_t(n - 1)], small_fm, kRight - kLeft),
                          kLeft, 0, kRight - kLeft, kLegenda);
            c.place(lb, lh);
        }
    }
    // Page numbers come last, as the total is known only now. They are pushed straight into the
    // pages, into the strip that kBottom keeps free of blocks.
    const int total = int(c.pages.size());
    for (int p = 0; p < total; ++p)
        c.pages[size_t(p)].push_back({kLeft, kPageHeight - kMargin - line_height(kStopka), kRight - kLeft,
                                      "Strona " + std::to_string(p + 1) + " z " + std::to_string(total), kStopka,
                                      true});
    pages_ = std::move(c.pages);
}

void StronyCennika::paint(QPainter& painter, int page) const
{
    painter.fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
    if (page < 0 || page >= count()) return;
    int style = -1;
    for (const Text& t : pages_[size_t(page)]) {
        if (t.style != style) {
            style = t.style;
            painter.setFont(font_of(style));
            painter.setPen(style == kSklad || style == kNaglowek ? QColor(90, 90, 90) : QColor(0, 0, 0));
        }
        painter.drawText(QRectF(t.x, t.y, t.w, line_height(style)),
                         (t.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromStdString(t.text));
    }
}

namespace {

bool paint_all(QPagedPaintDevice& device, const StronyCennika& strony, double dpi)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // At 300 dpi the factor is 3.125, so the page 790 wide covers about 2469 device pixels.
    painter.scale(dpi / 96.0, dpi / 96.0);
    bool ok = true;
    for (int p = 0; p < strony.count() && ok; ++p) {
        if (p > 0) ok = device.newPage();
        if (ok) strony.paint(painter, p);
    }
    // end() stands first so that it is called even after a failed page, and its own failure counts
    // too.
    return painter.end() && ok;
}

}  // namespace

std::string drukuj_cennik(const StronyCennika& strony)
{
    std::string name, why;
    auto job = a4_printer("Cennik", name, why);
    if (!job) return why;
    QPrinter& printer = *job;
    if (!paint_all(printer, strony, printer.logicalDpiX())) why = "drukarka " + name + " nie przyjęła wydruku";
    if (!why.empty()) zapisz_debug("cennik: " + why);
    return why;
}

bool zapisz_cennik_pdf(const StronyCennika& strony, const std::string& path)
{
    const std::string part = path + ".part";
    bool ok;
    {
        // The writer is destroyed at the end of this block, which closes the file before it is
        // renamed.
        QPdfWriter pdf(QString::fromStdString(part));
        pdf.setTitle("Cennik");
        pdf.setCreator("taryfik");
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        ok = paint_all(pdf, strony, pdf.resolution());
    }
    std::error_code ec;
    // The target is replaced only by a finished file. When painting fails, an earlier list under
    // that name is still there, and the partial file is removed.
    if (ok) std::filesystem::rename(part, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(part, ec);
        zapisz_debug("cennik: nie zapisano " + path);
        return false;
    }
    return true;
}

std::string plik_cennika(const std::string& firma, const std::string& kasa, core::Day day)
{
    return desktop_folder() + "/cennik " + firma + " " + kasa + " " + core::date_to_text(day) + ".pdf";
}

}  // namespace tags
