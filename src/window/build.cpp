// The main window: header strip, category buttons, column headers, list viewport and pages,
// side panel, filter buttons and the controls that start hidden.
#include "window/build.h"

#include <QCalendarWidget>

#include <algorithm>

#include "catalogue/catalogue.h"
#include "core/numbers.h"
#include "base/shell_state.h"
#include "tags/documents.h"
#include "window/category.h"
#include "window/filters.h"
#include "window/hooks.h"
#include "window/panel.h"
#include "window/rows.h"
#include "ui/ui.h"

WindowState okno;

WindowHooks& window_hooks()
{
    static WindowHooks hooks;
    return hooks;
}

void reset_okna() { okno = WindowState{}; }

namespace {

using ui::Align;
using ui::rgb;

const ui::Rgb kTloOkna = rgb(170, 170, 170);

const Kategoria kKategorie[kStrony] = {
    {"Zestawy", rgb(240, 240, 80), false},   {"Mięso", rgb(220, 220, 120), false},
    {"Garmażer.", rgb(220, 120, 220), true}, {"Dodatki", rgb(180, 180, 255), false},
    {"Surówki", rgb(255, 180, 180), false},  {"Zupy", rgb(180, 250, 250), false},
    {"Napoje", rgb(180, 180, 250), false},   {"Pozostałe", rgb(200, 240, 255), false},
};

void frame(ui::Label& l, int border, int edge)
{
    l.border = border;
    l.edge = edge;
}

ui::Label& napis(ui::Surface* s, const std::string& name, int index, int x, int y, int w, int h,
                 const std::string& caption, ui::Rgb back, ui::Rgb fore, Align align = Align::Center)
{
    ui::Label& l = ui::create_label(s, name, index, x, y, w, h, caption);
    l.back = back;
    l.fore = fore;
    l.align = align;
    return l;
}

// The panel behind the strip and the header buttons.
void buduj_naglowek(ui::Surface* w)
{
    ui::Label& ey = ui::create_label(w, "ey", 0, 0, 2, 934, 57);
    ey.back = rgb(230, 230, 230);
    frame(ey, 0, 10);

    ui::Label& e1 =
        napis(w, "edata", header::kLastChange, 7, 7, 130, 48, "Ostatnia zmiana:", rgb(229, 230, 230), rgb(0, 0, 255));
    e1.font = "comic sans ms";
    e1.font_size = 12;
    e1.multiline = true;

    ui::Label& e2 = napis(w, "edata", header::kLastSent, 7, 28, 130, 28, " - - -", rgb(229, 230, 230), rgb(50, 50, 50));
    e2.font_size = 14;
    e2.transparent = true;

    ui::Label& e3 =
        napis(w, "edata", header::kRegister, 142, 7, 435, 48, "- Wybierz kasę -", rgb(225, 225, 225), rgb(0, 0, 0));
    e3.font_size = 18;
    frame(e3, 1, 6);

    ui::Label& e4 =
        napis(w, "edata", header::kNewPrices, 582, 7, 115, 48, "Nowe ceny od:", rgb(150, 235, 250), rgb(50, 50, 200));
    e4.font = "comic sans ms";
    e4.font_size = 12;
    e4.multiline = true;
    frame(e4, 1, 2);

    ui::Label& e5 =
        napis(w, "edata", header::kNewPricesDate, 584, 29, 110, 25, " - - - ", rgb(151, 235, 250), rgb(50, 50, 50));
    e5.font_size = 14;
    e5.multiline = true;

    for (int i : {header::kServer, header::kPrint}) {
        ui::Label& b = napis(w, "edata", i, 812, 7, 115, 48, i == header::kServer ? "Serwer" : "Drukuj",
                             rgb(225, 100, 210), rgb(255, 255, 255));
        b.font_size = 14;
        frame(b, 1, 2);
    }
    ui::label("edata", header::kServer).visible = kat_ctx.tryb_widoku != ViewMode::Printing;
    ui::label("edata", header::kPrint).visible = kat_ctx.tryb_widoku == ViewMode::Printing;
    // Every changed tag at once: printing mode only, under the tag panel in Drukuj's column.
    ui::Label& zm =
        napis(w, "edrukzm", 0, 782, 650, 145, 44, "Drukuj zmienione", rgb(225, 100, 210), rgb(255, 255, 255));
    zm.font_size = 12;
    frame(zm, 1, 2);
    zm.visible = kat_ctx.tryb_widoku == ViewMode::Printing;
    // The guests' price list of the whole register, beside them.
    ui::Label& cennik =
        napis(w, "edrukcennik", 0, 402, 650, 145, 44, "Drukuj cennik", rgb(225, 100, 210), rgb(255, 255, 255));
    cennik.font_size = 12;
    frame(cennik, 1, 2);
    cennik.visible = kat_ctx.tryb_widoku == ViewMode::Printing;
    ui::Label& low =
        napis(w, "enajnizsza", 0, 552, 650, 225, 44, "☐ Najniższa cena z 30 dni", rgb(230, 230, 230), rgb(0, 0, 0));
    low.font_size = 11;
    frame(low, 1, 2);
    low.visible = kat_ctx.tryb_widoku == ViewMode::Printing;

    // The promotion button's look belongs to the promotion editor; it starts idle.
    ui::Label& e8 =
        napis(w, "edata", header::kPromotion, 702, 7, 105, 48, "Promocja", rgb(200, 180, 140), rgb(255, 255, 250));
    e8.font_size = 12;
    e8.multiline = true;
    if (window_hooks().promotion_button) window_hooks().promotion_button(header::kPromotion);
}

void buduj_przycisk_kategorii(ui::Surface* w, int i)
{
    const Kategoria& k = kKategorie[i - 1];
    int y = i == 1 ? 592 : 100 + (i - 2) * 55;
    ui::Label& b = napis(w, "emeni", i, 10, y, 110, 50, k.nazwa, k.tlo, k.biale ? rgb(255, 255, 255) : rgb(0, 0, 0));
    b.font = "arial";
    b.font_size = 12;
    b.bold = true;
}

// "Szukaj..." and "Wszystkie pozycje" in the free space of the category column, between
// the product categories and "Zestawy".
void buduj_przyciski_szukania(ui::Surface* w)
{
    const char* captions[] = {"Szukaj...", "Wszystkie pozycje"};
    for (int i = 0; i < 2; ++i) {
        ui::Label& b =
            napis(w, kPrzyciskSzukania, i, 10, 488 + i * 50, 110, 44, captions[i], rgb(235, 235, 235), rgb(0, 0, 0));
        b.font = "arial";
        b.font_size = 10;
        b.bold = true;
        b.wrap = true;
        frame(b, 1, 2);
    }
}

// Two header rows at the same place above the viewport, both hidden. Each x is a
// running x from 155 (advancing by width + 2) plus the header's own offset.
struct Naglowek {
    int index;
    const char* caption;
    int x, y, w, h;
    bool transparent;
    Align align;
    bool multiline;
    bool black;  // default (black) text instead of 240,240,240
};

const Naglowek kNaglowki[] = {
    {0, "Produkt", 115, 75, 190, 30, true, Align::Center, false, false},
    {1, "Cena:", 332, 75, 37, 30, true, Align::Left, false, false},
    {2, "Nowa", 386, 81, 45, 15, false, Align::Center, false, true},
    {3, "Typ", 458, 75, 70, 30, true, Align::Left, false, false},
    {4, "Cena\rMini.", 505, 70, 43, 30, true, Align::Left, true, false},
    {5, "Cena\rMaxi.", 550, 70, 50, 30, true, Align::Center, true, false},
    {10, "Zestaw:", 115, 75, 190, 30, true, Align::Center, false, false},
    {11, "Cena:\rzestawu", 332, 70, 42, 30, true, Align::Left, true, false},
    {12, "Cena\rpromocyjna", 386, 70, 58, 26, false, Align::Center, true, true},
    {13, "Rabat", 458, 75, 70, 30, true, Align::Left, false, false},
    {14, "Opcja\rMin/Max", 505, 70, 43, 30, true, Align::Left, true, true},
    {15, "Promocja", 553, 81, 50, 15, false, Align::Center, false, true},
};

void buduj_naglowki_kolumn(ui::Surface* w)
{
    for (const Naglowek& n : kNaglowki) {
        // 3, 4, 5 and 14 carry the green too; their transparent flag hides it.
        bool zielony = (n.index >= 2 && n.index <= 5) || n.index == 12 || n.index >= 14;
        ui::Label& l = napis(w, "etn", n.index, n.x, n.y, n.w, n.h, n.caption, zielony ? rgb(0, 255, 100) : kTloOkna,
                             n.black ? rgb(0, 0, 0) : rgb(240, 240, 240), n.align);
        l.transparent = n.transparent;
        l.multiline = n.multiline;
        l.visible = false;
    }
}

// The side panel; captions and panel colours are filled by the row renderer.
// One area of the panel: its ground, its heading and `lines` rows of caption and value.
void panel_area(ui::Surface* w, int area, int heading, int top, int height, ui::Rgb ground, int lines,
                int (*caption)(int), int (*value)(int), ui::Rgb cells)
{
    ui::create_label(w, "eedit", area, 630, top, 300, height).back = ground;
    ui::Label& h = ui::create_label(w, "eedit", heading, 634, top + 3, 290, 20);
    h.font_size = 10;
    h.transparent = true;
    h.fore = rgb(255, 255, 255);
    for (int i = 1; i <= lines; ++i) {
        int y = top + 27 + 24 * (i - 1);
        napis(w, "eedit", caption(i), 634, y, 90, 22, "", cells, rgb(255, 255, 255));
        napis(w, "eedit", value(i), 729, y, 190, 22, "", cells, rgb(255, 255, 255), Align::Left);
    }
}

void buduj_panel(ui::Surface* w)
{
    using namespace panel;
    ui::Label& tytul = ui::create_label(w, "eedit", kTitle, 630, 82, 300, 16);
    tytul.align = Align::Center;
    tytul.transparent = true;

    // Panel areas start grey; the editing handlers recolour them.
    panel_area(w, kUpper, kHeading, 100, 289, rgb(130, 130, 130), kFields, field_caption, field_value,
               rgb(100, 100, 100));
    panel_area(w, kLower, kLowerHeading, 390, 255, rgb(110, 110, 110), kRows, row_caption, row_value, rgb(80, 80, 80));
}

// The viewport "Rozi", its scroll bar and the eight pages.
void buduj_widok(ui::Surface* w)
{
    ui::Surface* v = ui::create_surface(w, "efrm3", 0, 140, 100, 480, 545, kTloOkna);
    v->setWindowTitle(QStringLiteral("Rozi"));
    ui::ScrollBar* bar = ui::create_scroll_bar(v, "przewin", 0, 460, 0, 15, 542);
    bar->setMinimum(0);
    bar->setMaximum(0);
    bar->setSingleStep(1);
    for (int k = 1; k <= kStrony; ++k) {
        ui::Surface* p = ui::create_surface(v, "ww", k, 0, 0, kSzerokoscStrony, kWysokoscStrony, kTloOkna);
        p->hide();
    }
    bar->raise();  // the pages reach under the bar's left edge
}

// The promotion buttons over the side panel, placed from its title.
void buduj_przyciski_panelu(ui::Surface* w)
{
    const ui::Label& e0 = ui::label("eedit", panel::kTitle);
    for (const char* name : {"promc", "promd"}) {
        ui::Label& b = napis(w, name, 0, e0.x + e0.w - 57, e0.y + 22, 45, 20, name[4] == 'c' ? "Promo" : "O-O",
                             rgb(180, 180, 180), rgb(255, 255, 255));
        b.visible = false;
    }
}

void buduj_filtry(ui::Surface* w)
{
    const ui::Label& e0 = ui::label("eedit", panel::kTitle);
    int left = e0.x, top = e0.y;  // 630, 82
    bool druk = kat_ctx.tryb_widoku == ViewMode::Printing;

    ui::Label& ed =
        napis(w, "end_druk", 0, left + 145, top - 4, 75, 20, "Edytowanie", rgb(140, 190, 140), rgb(220, 255, 235));
    ed.bold = true;
    ed.visible = !druk;
    ui::Label& dr =
        napis(w, "end_druk2", 0, left + 225, top - 4, 75, 20, "Drukowanie", rgb(180, 180, 100), rgb(255, 255, 0));
    dr.bold = true;
    dr.visible = !druk;

    ui::Label& f1 = napis(w, "filtr1", 0, left, top - 26, 55, 20, "Subceny", rgb(160, 200, 220), rgb(240, 255, 255));
    frame(f1, 1, 0);
    f1.visible = false;

    ui::Label& f2 = napis(w, "filtr2", 0, left + 58, top - 4, 55, 20, "Grupa", rgb(160, 225, 200), rgb(240, 255, 255));
    frame(f2, 1, 0);
    f2.visible = !druk;

    ui::Label& f3 = napis(w, "filtr3", 0, left, top - 4, 55, 20, tekst_kroku(filtry.krok_ceny), rgb(160, 200, 220),
                          rgb(240, 255, 255));
    frame(f3, 1, 0);
    f3.visible = !druk;
    filtry.tryb_kroku = 0;  // the button starts plain, and its flag with it

    ui::Label& f4 = napis(w, "filtr4", 0, left - 490, top - 4, 35, 20, "Filtr", rgb(50, 120, 180), rgb(255, 255, 255));
    f4.font = "comic sans ms";
    frame(f4, 1, 0);
    f4.visible = !druk;

    filtr2_disp();
}

// Status and price-step popups, over everything else in the window.
void buduj_popupy(ui::Surface* w)
{
    ui::Surface* o = ui::overlay(w);
    const ui::Rgb morski = rgb(100, 190, 190);

    ui::Label& s0 = napis(o, "estatus", 0, 300, 200, 350, 200,
                          "****** Status przesyłania ******\r\rOczekiwanie: OK\rWysyłanie: OK\rOdbieranie: OK\r"
                          "Ceny zostawły aktywowane",
                          morski, rgb(230, 255, 255), Align::Left);
    s0.font = "comic sans ms";
    s0.font_size = 14;
    s0.multiline = true;
    frame(s0, 1, 12);

    ui::Label& s1 = napis(o, "estatus", 1, 610, 210, 30, 30, " X ", morski, rgb(255, 110, 255), Align::Left);
    s1.font = "comic sans ms";
    s1.font_size = 18;
    s1.bold = true;

    ui::Label& s2 =
        napis(o, "estatus", 2, 475, 370, 160, 60, "Zatwierdź nowe ceny", rgb(180, 180, 100), rgb(255, 255, 0));
    ui::Label& s3 =
        napis(o, "estatus", 3, 310, 370, 160, 60, "Powrót do edycji cen", rgb(140, 190, 140), rgb(220, 255, 235));
    for (ui::Label* s : {&s2, &s3}) {
        s->font = "comic sans ms";
        s->font_size = 12;
        s->multiline = true;
        frame(*s, 1, 12);
    }

    ui::Label& k =
        napis(o, "kroklabel", 0, 625, 88, 120, 60, tekst_kroku(filtry.krok_ceny), morski, rgb(255, 255, 255));
    k.font = "comic sans ms";
    k.font_size = 18;
    k.bold = true;
    frame(k, 1, 12);

    ui::Label& kc = napis(o, "kroklabel_c", 0, 725, 94, 12, 12, "X", rgb(255, 0, 0), rgb(255, 255, 255));
    kc.font = "comic sans ms";
    kc.font_size = 10;
    kc.bold = true;

    for (ui::Label* l : {&s0, &s1, &s2, &s3, &k, &kc}) l->visible = false;
}

// The in-place editors, parked hidden until a handler places them.
void buduj_edytory(ui::Surface* w)
{
    ui::TextBox* etc = ui::create_text_box(w, "etc", 0, 0, 0, 0, 0);
    ui::set_widget_look(etc, "", 9, false, rgb(255, 255, 255), rgb(0, 0, 0));
    etc->hide();

    // On the overlay so that it can be placed over the list as well as the panel.
    ui::Label& etb = ui::create_label(ui::overlay(w), "etb", 0, 0, 0, 0, 0);
    etb.font_size = 9;
    etb.back = rgb(220, 220, 240);
    frame(etb, 1, 1);
    etb.visible = false;

    ui::TextBox* eta = ui::create_text_box(w, "eta", 0, 0, 0, 0, 0);
    ui::set_widget_look(eta, "", 9, false, rgb(255, 255, 255), rgb(0, 0, 0));
    eta->hide();
}

void parkuj_kalendarz(QWidget* w)
{
    QCalendarWidget* eczas = ui::create_calendar(w, "eczas", 0, -1000, 100, 0, 0);
    eczas->hide();
}

// Up-down control, parked calendar, auxiliary panel.
void buduj_reszte(ui::Surface* w)
{
    ui::UpDown* upa = ui::create_up_down(w, "upa", 0, 586, 250, 20, 200);
    upa->hide();
    // A new calendar loads icons and fonts that the window's first paint does not need.
    if (ui::try_widget("eczas"))
        parkuj_kalendarz(w);
    else
        ui::after_paint(w, [] { buduj_kalendarz(); }, "kalendarz po malowaniu");
    ui::Surface* efrm2 = ui::create_surface(w, "efrm2", 0, 0, 200, 200, 200, kTloOkna);
    efrm2->setWindowTitle(QStringLiteral("Rozi"));
    efrm2->hide();
    tags::set_tag_panel(efrm2);
}

// A page is at least as tall as its rows reach, so scrolling can reach the last one.
void dopasuj_strony()
{
    for (int k = 1; k <= kStrony; ++k) {
        ui::Surface* p = strona(k);
        if (!p) continue;
        int dol = 0;
        for (const ui::Label* l : p->labels())
            if (l) dol = std::max(dol, l->y + l->h);
        ustaw_wysokosc_strony(k, dol);
    }
}

}  // namespace

const Kategoria& kategoria(int k) { return kKategorie[std::clamp(k, 1, kStrony) - 1]; }

ui::Surface* strona(int k) { return ui::try_surface("ww", k); }
ui::Surface* widok_listy() { return ui::try_surface("efrm3", 0); }
ui::Surface* okno_glowne() { return ui::try_surface("efrm1", 0); }

void ustaw_wysokosc_strony(int k, int dol)
{
    ui::Surface* p = strona(k);
    if (!p) return;
    int h = std::max(kWysokoscStrony, dol);
    if (p->height() != h) p->resize(p->width(), h);
}

std::string tekst_kroku(int grosze) { return core::money_text(grosze / 100.0); }

void ustaw_przycisk_kasy(const std::string& caption)
{
    if (ui::Label* l = ui::try_label("edata", header::kRegister)) l->caption = caption;
}

void filtr2_disp()
{
    ui::Label* f2 = ui::find_label("filtr2");
    if (!f2) return;
    filtry.grupa_wlaczona = kat_ctx.tryb_grup;
    if (kat_ctx.tryb_grup) {
        f2->back = ui::rgb(255, 100, 100);
        frame(*f2, 1, 15);
    } else {
        f2->back = ui::rgb(160, 225, 200);
        frame(*f2, 1, 0);
        lista.grupa_wypisana.fill(false);
    }
}

void buduj_kalendarz()
{
    if (ui::Surface* w = okno_glowne(); w && !ui::try_widget("eczas")) parkuj_kalendarz(w);
}

void buduj_okno()
{
    ui::Surface* w = okno_glowne();
    // Without its window (removed by a test) a build starts over.
    const bool pierwszy = !okno.okno_zbudowane || !w;

    // The main window.
    if (pierwszy) {
        w = ui::create_window("efrm1", 0, kTytulProgramu, 0, 0, 970, 700, kTloOkna);
        w->setFixedSize(970, 700);
        ui::set_main_window(w);
        podlacz_zdarzenia_okna();
    }

    // Header strip.
    if (pierwszy) buduj_naglowek(w);

    // Category menu and buttons.
    okno.menu_kategorii.clear();
    for (int i = 1; i <= kStrony; ++i) {
        if (i >= 2) {
            okno.menu_kategorii += kKategorie[i - 1].nazwa;
            if (i <= 7) okno.menu_kategorii += "|-|";
        }
        if (pierwszy) buduj_przycisk_kategorii(w, i);
    }
    if (pierwszy) buduj_przyciski_szukania(w);

    // Column headers.
    if (pierwszy) buduj_naglowki_kolumn(w);

    // Viewport and pages.
    buduj_widok(w);

    // Side panel.
    if (pierwszy) buduj_panel(w);

    // Promotion buttons.
    buduj_przyciski_panelu(w);

    // Rows of every page.
    buduj_wiersze();
    dopasuj_strony();

    // Editors, mode and filter buttons, popups, the remaining controls.
    buduj_edytory(w);
    buduj_filtry(w);
    buduj_popupy(w);
    buduj_reszte(w);

    // Connection indicator of the server settings window.
    if (window_hooks().server_window) window_hooks().server_window();

    okno.okno_zbudowane = true;
}
