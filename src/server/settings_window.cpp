/*
 * Builds the server window efrm4 and runs its check of company and register names.
 * okno_serwera_przelacz("set") has to come first, since the other commands do nothing without a
 * window. Enter in a text box leads to sprawdz_w_oknie_serwera, which writes the texts into the
 * current register entry, calls synchronizuj and turns the level reached into a colour and "Ok"
 * marks. That entry is the shared state: synchronizuj reads the names from it, and each rebuild
 * refills the boxes from it.
 */
#include "server/settings_window.h"

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "core/text.h"
#include "server/operations.h"
#include "server/executor.h"
#include "server/register_add.h"
#include "server/settings.h"
#include "server/sync.h"
#include "base/messages.h"
#include "base/registers.h"
#include "base/shell_state.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/filters.h"

namespace {

constexpr ui::Rgb kRed = ui::rgb(255, 0, 0);
constexpr ui::Rgb kGreen = ui::rgb(100, 255, 100);
const char* const kOffline = "Brak połączenia z serwerem...";
const char* const kOnline = "Serwer Online";

// Looked up by name at each call, so no pointer outlives a window that was created anew. Null
// until "set" has run.
ui::Surface* window_surface() { return ui::try_surface("efrm4"); }

// A number outside 0..kMaxKasy falls back to entry 0. The reference is writable: the check stores
// the typed names through it.
Kasa& current_entry()
{
    int i = kat_ctx.biezaca_kasa;
    return ks.kasy[i >= 0 && i <= kMaxKasy ? i : 0];
}

// The name decides which click handler the label reaches: the default goes to eserwerkey_Click,
// "eserwerszyfr" and "eserwerklucz" to their own routines.
ui::Label& key(ui::Surface* s, int index, int x, int y, int w, int h, const std::string& caption,
               const char* name = "eserwerkey")
{
    ui::Label& l = ui::create_label(s, name, index, x, y, w, h, caption);
    l.align = ui::Align::Center;
    return l;
}

void mark_look(ui::Label& l, bool ok)
{
    l.back = ok ? ui::rgb(0, 255, 0) : ui::rgb(255, 0, 0);
    l.fore = ok ? ui::rgb(0, 0, 0) : ui::rgb(255, 255, 255);
}

// Null when the box does not exist or the widget is of another kind, so callers test it before
// use.
ui::TextBox* box(int index) { return dynamic_cast<ui::TextBox*>(ui::try_widget("eserwertekstB", index)); }

void set_status_line(const char* text)
{
    // Does nothing while the label is missing, which is why callers run okno_serwera, its creator,
    // first.
    if (ui::Label* l = ui::try_label("eserwer_ok")) {
        l->caption = text;
        l->touch();
    }
}

void show_window()
{
    ui::Surface* s = window_surface();
    if (!s) return;
    s->show();
    // Later builds recreate the list viewport above it; the strip layer stays on top.
    s->raise();
    if (QWidget* parent = s->parentWidget())
        if (ui::Surface* o = ui::overlay(parent)) o->raise();
}

// The encryption modes as the window offers them and as the settings keep them.
const char* const kModes[3] = {"brak", "tls", "tls-implicit"};
const char* const kModeNames[3] = {"brak", "TLS", "TLS (port szyfrowany)"};

// The row of the encryption in force, and below it what the last connection found: a key
// other than the trusted one (with the key that trusts the new one), or a server that offers
// TLS while none is set.
void encryption_row(ui::Surface* s)
{
    // Run at each rebuild, after a mode click and after a check, so every look is set again from
    // the setting and from srv, and nothing depends on the previous call.
    ui::Label& title = ui::create_label(s, "eserwerszyfr_opis", 0, 10, 180, 100, 25, "Szyfrowanie:");
    title.font_size = 10;
    title.transparent = true;
    const std::string mode = szyfrowanie();
    const int xs[3] = {110, 170, 230}, ws[3] = {55, 55, 160};
    for (int i = 0; i < 3; ++i) {
        ui::Label& k = key(s, i, xs[i], 180, ws[i], 25, kModeNames[i], "eserwerszyfr");
        // With no mode set the "brak" key is lit as well, just as for a chosen "brak". The note
        // below tells them apart: TLS is recommended only while the mode is empty, not to an
        // operator who picked "brak".
        bool on = mode == kModes[i] || (mode.empty() && i == 0);
        k.back = on ? ui::rgb(0, 0, 128) : ui::rgb(255, 255, 255);
        k.fore = on ? ui::rgb(255, 255, 255) : ui::rgb(0, 0, 0);
        k.font_size = 10;
        k.bold = on;
        k.touch();
    }
    std::string note;
    if (srv.klucz_zmieniony)
        note = "Klucz serwera jest inny niż zaufany.";
    else if (srv.oferuje_tls && mode.empty())
        note = "Serwer obsługuje szyfrowanie - zalecane TLS.";
    ui::Label& n = ui::create_label(s, "eserwerszyfr_opis", 1, 10, 212, 260, 36, note);
    n.font_size = 9;
    n.transparent = true;
    n.wrap = true;
    n.touch();
    ui::Label& again = key(s, 0, 275, 212, 115, 36, "Zaufaj nowemu kluczowi", "eserwerklucz");
    again.wrap = true;
    again.font_size = 9;
    again.back = ui::rgb(255, 255, 150);
    // Follows the flag at each call, so the key goes away once the flag is cleared.
    again.visible = srv.klucz_zmieniony;
    again.touch();
}

// The handlers are bound by control name and before okno_serwera creates the controls. The window
// starts hidden; only "red" and "green" show it.
void create_window()
{
    QWidget* parent = ui::main_window();
    ui::Surface* s = ui::create_surface(parent, "efrm4", 0, 222, 100, 400, 260, kRed);
    s->hide();
    ui::on_key_down("eserwertekstB", [](int index, int key, int) { eserwertekstB_KeyDown(index, key); });
    ui::on_click("eserwerkey", [](int index, int button) {
        if (button == 1) eserwerkey_Click(index);
    });
    ui::on_click("eserwerszyfr", [](int index, int button) {
        if (button == 1) eserwerszyfr_Click(index);
    });
    ui::on_click("eserwerklucz", [](int, int button) {
        if (button == 1) eserwerklucz_Click();
    });
}

}  // namespace

// May run any number of times: the text boxes and the status line are created once and then
// reused. The boxes are refilled from the register entry, so typed text that was not stored there
// is lost.
void okno_serwera(int marks)
{
    ui::Surface* s = window_surface();
    if (!s) return;
    const char* names[2] = {"Firma:", "Kasa:"};
    for (int i = 0; i < 2; ++i) {
        ui::Label& l = ui::create_label(s, "eserwertekstA", i, 10, 20 + 40 * i, 50, 35, names[i]);
        l.align = ui::Align::Right;
        l.font_size = 10;
        l.transparent = true;
    }
    const Kasa& entry = current_entry();
    const std::string texts[2] = {entry.firma, entry.kasa};
    for (int i = 0; i < 2; ++i) {
        ui::TextBox* b = box(i);
        if (!b) {
            b = ui::create_text_box(s, "eserwertekstB", i, 80, 20 + 40 * i, 290, 35);
            ui::set_widget_look(b, "", 14, false, ui::rgb(255, 255, 255), ui::rgb(0, 0, 0));
        }
        b->setGeometry(80, 20 + 40 * i, 290, 35);
        b->set_value(texts[i]);
        b->show();
    }
    // Takes the focus while the texts are read: zero-sized, so it never shows.
    if (!box(9)) ui::create_text_box(s, "eserwertekstB", 9, 0, 0, 0, 0)->setFocusPolicy(Qt::ClickFocus);

    // Created only when missing, so a rebuild keeps the current status text until set_status_line
    // replaces it.
    if (!ui::try_label("eserwer_ok")) {
        ui::Label& st = ui::create_label(s, "eserwer_ok", 0, 80, 90, 290, 35, kOffline);
        st.font_size = 12;
        st.transparent = true;
    }

    // Indexes of "eserwerkey": 0 adds, 1 cancels, 2 and 3 are the "Ok" marks, 4 and 5 the "!"
    // marks. All share one click handler, so eserwerkey_Click can also get 2 to 5.
    ui::Label& add = key(s, 0, 110, 130, 90, 40, "+ Dodaj");
    add.back = ui::rgb(100, 100, 255);
    add.fore = ui::rgb(255, 255, 255);
    add.font_size = 14;
    key(s, 1, 230, 130, 90, 40, "ANULUJ").font_size = 14;
    encryption_row(s);

    // The marks lie over the right end of the text boxes, so they go on the window's top layer.
    ui::Surface* top = ui::overlay(s);
    // Example: marks 1 with company "A" and register "B" shows "Ok" beside the company and "!"
    // beside the register. With an empty register text the second row shows neither, as there is
    // nothing to reject.
    bool ok[2] = {marks == 1 || marks == 3, marks == 2 || marks == 3};
    for (int i = 0; i < 2; ++i) {
        ui::Label& okm = key(top, 2 + i, 340, 27 + 40 * i, 22, 22, "Ok");
        mark_look(okm, true);
        okm.visible = ok[i];
        ui::Label& bad = key(top, 4 + i, 340, 27 + 40 * i, 22, 22, "!");
        mark_look(bad, false);
        bad.visible = !ok[i] && !core::trim(texts[i]).empty();
    }
    top->refresh_mask();
}

void okno_serwera_przelacz(int marks, const std::string& command)
{
    if (command == "set") {
        ui::Surface* s = window_surface();
        // A window that hangs under another parent than the present main window is not reused; a
        // new one is created.
        if (!s || s->parentWidget() != ui::main_window()) create_window();
        s = window_surface();
        s->hide();
        s->set_back(kRed);
        okno_serwera(0);
        set_status_line(kOffline);
        rejestruj_przyciski_naglowka();
        return;
    }
    ui::Surface* s = window_surface();
    if (!s) return;
    if (command == "off") {
        s->hide();
    } else if (command == "red") {
        // The marks passed in are ignored here: without a connection neither name can be
        // confirmed.
        s->set_back(kRed);
        okno_serwera(0);
        set_status_line(kOffline);
        show_window();
    } else if (command == "green") {
        s->set_back(kGreen);
        okno_serwera(marks);
        set_status_line(kOnline);
        show_window();
    }
}

void eserwertekstB_KeyDown(int index, int key)
{
    if (key != 13) return;
    // Enter while the price-step popup shows ends the step entry instead.
    ui::Label* krok = ui::try_label("kroklabel");
    if (krok && krok->visible) {
        kroklabel_c_Click();
        return;
    }

    // Both texts checked, the next Enter adds the register.
    if (index == 9) {
        // Box 9 has the focus only after a check, so Enter there does the same as a click on "+
        // Dodaj".
        eserwerkey_Click(0);
        return;
    }
    // The check leaves the focus on box 9. After the company name it moves on to the register
    // name; after the register name it stays, ready for the adding Enter.
    sprawdz_w_oknie_serwera();
    if (index == 0)
        if (ui::TextBox* b = box(1)) b->setFocus();
}

void sprawdz_w_oknie_serwera()
{
    // The strip belongs to the window the operator types in.
    komunikat_xy("Łączenie...", 50, 40, 300, 100, window_surface());
    ui::wait(1099);

    if (ui::TextBox* spare = box(9)) spare->setFocus();
    // Stored before the check because synchronizuj takes the names from this entry, not from the
    // boxes. They stay stored even when the check fails.
    Kasa& entry = current_entry();
    entry.firma = tekst_okna_serwera(0);
    entry.kasa = tekst_okna_serwera(1);

    int level = 0;
    // The argument is evaluated first, so level holds its final value before the switch below.
    powiedz_okno_bledu(synchronizuj(level));
    // Level 3 means a valid company marker, giving marks 1; 4 and 5 mean a valid register marker
    // as well, giving marks 3. Level 1 is a login without the company folder: green, but no "Ok".
    switch (level) {
    case 0: okno_serwera_przelacz(0, "red"); break;
    case 1: okno_serwera_przelacz(0, "green"); break;
    case 3: okno_serwera_przelacz(1, "green"); break;
    case 4:
    case 5: okno_serwera_przelacz(3, "green"); break;
    default: break;  // company folder without a valid marker: keep the look
    }
    // What the check found out about the encryption.
    if (ui::Surface* w = window_surface()) encryption_row(w);
    komunikat_xy("end", 0, 0, 0, 0);
}

void eserwerszyfr_Click(int index)
{
    // Guards the access to kModes, which has three entries.
    if (index < 0 || index > 2) return;
    ustaw_szyfrowanie(kModes[index]);
    // Repainted after the setting is stored, since encryption_row reads it back to find the lit
    // key.
    if (window_surface()) encryption_row(window_surface());
}

void eserwerklucz_Click()
{
    // The kept key goes; the check that follows shows the new certificate and asks.
    std::string host, user, password;
    // Only the host is needed: the key is kept under exactly this text.
    czytaj_serwer_log(host, user, password);
    zapamietaj_klucz_serwera(host, "", "");
    // Cleared before the check, so that a flag seen afterwards comes from this check and not from
    // the one before.
    srv.klucz_zmieniony = false;
    sprawdz_w_oknie_serwera();
}

void pokaz_polaczenie(int loaded)
{
    // In this start mode the button keeps its colours.
    if (shell.tryb_startu == "zatwierdz") return;
    ui::Label* l = ui::try_label("edata", header::kRegister);
    if (!l) return;
    if (loaded) {
        l->back = ui::rgb(150, 255, 150);
        l->fore = ui::rgb(50, 50, 50);
        l->font = "comic sans ms";
    } else {
        l->back = ui::rgb(255, 100, 100);
        l->fore = ui::rgb(255, 255, 255);
    }
    l->touch();
}

// The text as typed, blanks included; empty when the box does not exist.
std::string tekst_okna_serwera(int index)
{
    ui::TextBox* b = box(index);
    return b ? b->value() : std::string();
}

bool okno_serwera_otwarte()
{
    const ui::Surface* s = window_surface();
    // isHidden tells whether this window itself was hidden, so a main window that is out of sight
    // does not count as closed.
    return s && !s->isHidden();
}

// The register entry keeps its names, so the next okno_serwera fills the boxes again.
void wyczysc_okno_serwera()
{
    for (int i = 0; i < 2; ++i)
        if (ui::TextBox* b = box(i)) b->set_value("");
}
