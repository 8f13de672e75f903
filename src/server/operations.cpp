#include "server/operations.h"

#include <QCalendarWidget>
#include <QCursor>

#include <algorithm>
#include <memory>

#include "base/help.h"
#include "catalogue/catalogue.h"
#include "catalogue/damage.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "changes/carry_window.h"
#include "changes/history_window.h"
#include "changes/price_list_window.h"
#include "changes/price_sheet.h"
#include "changes/tags_window.h"
#include "core/files.h"
#include "core/plural.h"
#include "core/text.h"
#include "editing/row_clicks.h"
#include "promotions/editor.h"
#include "server/executor.h"
#include "server/export_review.h"
#include "server/other_computer.h"
#include "server/send_all.h"
#include "server/settings_window.h"
#include "server/register_state.h"
#include "server/status_report.h"
#include "server/sync.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"
#include "base/registers.h"
#include "base/saving.h"
#include "base/shell_state.h"
#include "tags/composition.h"
#include "tags/documents.h"
#include "tags/lowest_price.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"

const char* const kMenuOperacji =
    "Zapisz na serwerze|Pobierz z serwera|Zapisz i eksportuj ceny do kasy|------------------|"
    "Zatwierdź nowe ceny|Status operacji|Historia zmian|Eksportuj do arkusza|Importuj z arkusza|"
    "Przenieś zmiany do innych kas...|Wyślij do wszystkich kas|Drukuj cennik|------------------|Pomoc";

namespace {

const char* const kPlikStatusu = "aktualizacja.baz";

// One server operation: its session, and its hand-over row, written when it ends: ok only
// when it got that far, with its own text or else its last word on the strip.
struct Operacja {
    Sesja s;
    const char* nazwa;
    bool ok = false;
    bool pominieto = false;
    long long wersja = 0;
    std::string tekst;    // the row's own text
    std::string ostatni;  // the last word on the strip
    // The last word stays until a key or a click; one register of a batch lets it go by
    // itself, the batch's summary tells the operator.
    bool wynik_czeka = true;
    explicit Operacja(const char* n) : nazwa(n) { nowe_przekazanie(); }
    ~Operacja() { zapisz_przekazanie_wynik(nazwa, wynik().wynik, wynik().opis, wersja); }
    Operacja(const Operacja&) = delete;
    Operacja& operator=(const Operacja&) = delete;
    WynikPrzekazania wynik() const
    {
        return {ok ? history::kOk : pominieto ? history::kPominieto : history::kBlad, tekst.empty() ? ostatni : tekst};
    }
};

// Progress and results of the operations go to one strip over the list.
void strip(Operacja& op, const std::string& text)
{
    op.ostatni = text;
    komunikat_xy(text, 250, 250, 500, 100);
}

void finish(Operacja& op)
{
    doftp(op.s, "close", "", "");
    if (op.wynik_czeka && shell.tryb_startu != "zatwierdz")
        ui::wait_for_input();
    else
        ui::wait(1648);
    komunikat_xy("end", 0, 0, 0, 0);
}

bool local_exists(const std::string& name) { return core::file_exists(local_path(name)); }

// The files of one operation, those that exist locally, in the order they take their places.
void send(Sesja& s, const std::vector<std::string>& names, bool status_last = false)
{
    std::vector<std::string> present;
    for (const auto& n : names)
        if (local_exists(n)) present.push_back(n);
    if (present.empty() || !s.ok()) return;
    // What reached the server, for the hand-over row.
    if (wyslij_pliki(s, present, status_last))
        for (const auto& n : present) odnotuj_wyslany(n);
}

// The working files in memory belong to the current entry's names; an entry changed in the
// settings window must never send these prices into another register's folder.
bool loaded_register_current()
{
    int i = kat_ctx.biezaca_kasa;
    if (i < 1 || i > kMaxKasy) return false;
    const Kasa& k = ks.kasy[i];
    if (k.firma.empty() || k.kasa.empty()) return false;
    std::string fk = k.firma + "_" + k.kasa;
    return kat_ctx.plik_produkty == "produkty " + fk + ".baz" && kat_ctx.plik_menu == "menu " + fk + ".baz" &&
           ks.plik_produkty_fix == "produkty " + fk + ".fix" && ks.plik_menu_fix == "menu " + fk + ".fix";
}

bool refuse_other_register(Operacja& op)
{
    if (loaded_register_current()) return false;
    zapisz_debug("Serwer: wczytane pliki nie należą do bieżącej kasy");
    strip(op, "Nie jesteś zalogowany");
    finish(op);
    return true;
}

// Why the server cannot be used, told: the window its failure brings, then the strip.
void refused(Operacja& op)
{
    powiedz_okno_bledu(op.s.blad);
    strip(op, powod_odmowy(op.s.blad, "Nie jesteś zalogowany"));
}

// Opens the session in the register folder; false (told, session closed) below 5.
bool logged_in(Operacja& op)
{
    int level = -1;
    sprawdz_serwer(op.s, level);
    if (level == 5) return true;
    refused(op);
    finish(op);
    return false;
}

// Another computer's copy on the server stops the upload until the operator chose; false
// (told, session closed) when nothing is to be sent.
bool no_other_computer(Operacja& op)
{
    KontrolaSerwera k = sprawdz_zmiany_na_serwerze(op.s);
    if (k.dalej) return true;
    powiedz_okno_bledu(op.s.blad);
    op.pominieto = k.pominieto;
    op.tekst = k.powod;
    strip(op, k.komunikat.empty() ? k.powod : k.komunikat);
    finish(op);
    return false;
}

bool save(Operacja& op, WriteMode mode)
{
    if (powiedz_o_zapisie(zapisz_katalog(mode))) return true;
    zapisz_debug(std::string("Zapis katalogu (") + write_mode_word(mode) + ") nieudany");
    strip(op, "Zapis nieudany");
    finish(op);
    return false;
}

bool sets_priced_wrong()
{
    if (!any_invalid_set()) return false;
    komunikat_wynik("Błędna cena zestawu.");
    return true;
}

// The session's end, told: its first failure in a window and the failed word on the strip, the
// hand-over row saying what the window said; else the ok word.
void report_transfer(Operacja& op, const char* ok, const char* failed)
{
    if (op.s.ok()) {
        strip(op, ok);
        return;
    }
    const core::Result& r = op.s.blad;
    std::string told = okno_bledu(r);
    if (told.empty()) told = r.reason.empty() ? "Brak pliku" : r.reason;
    komunikat_wynik(told);
    op.tekst = told;
    strip(op, failed);
}

// Absent until the window's first paint.
QWidget* calendar_widget() { return ui::try_widget("eczas"); }

bool calendar_showing()
{
    QWidget* c = calendar_widget();
    return c && !c->isHidden() && c->width() > 0 && c->x() > -1000;
}

void hide_calendar()
{
    if (QWidget* c = calendar_widget()) {
        c->hide();
        c->setGeometry(-1000, 100, 0, 0);
    }
}

void show_calendar()
{
    buduj_kalendarz();
    auto* c = dynamic_cast<QCalendarWidget*>(calendar_widget());
    if (!c) return;
    QWidget* parent = c->parentWidget();
    const int w = 300, h = 200;
    QPoint p = parent ? parent->mapFromGlobal(QCursor::pos()) : QPoint(0, 0);
    int x = p.x() - 100, y = p.y();
    if (parent) {
        x = std::clamp(x, 0, std::max(0, parent->width() - w));
        y = std::clamp(y, 0, std::max(0, parent->height() - h));
    }
    core::Day d = kat.new_prices_date ? kat.new_prices_date : core::today();
    int yy, mm, dd;
    core::day_parts(d, yy, mm, dd);
    c->setSelectedDate(QDate(yy, mm, dd));
    c->setGeometry(x, y, w, h);
    c->show();
    c->raise();
}

void operations_menu()
{
    switch (ui::popup(kMenuOperacji)) {
    case 0: zapisz_na_serwerze(); break;
    case 1: pobierz_z_serwera(); break;
    case 2: eksportuj_ceny(); break;
    case 4: zatwierdz_nowe_ceny(); break;
    case 5: raport_statusu(); break;
    case 6: historia_zmian(); break;
    case 7: eksportuj_do_arkusza(); break;
    case 8: importuj_z_arkusza(); break;
    case 9: changes::przenies_zmiany(); break;
    case 10: wyslij_do_wszystkich_kas(); break;
    case 11: drukuj_cennik_kasy(); break;
    case 13: pokaz_pomoc("serwer"); break;
    default: break;  // the line entry and a dismissed menu do nothing
    }
}

void add_register()
{
    if (ui::popup(std::vector<std::string>{" + Dodaj kasę"}) != 0) return;
    wyczysc_okno_serwera();
    int i = kat_ctx.biezaca_kasa;
    Kasa& entry = ks.kasy[i >= 0 && i <= kMaxKasy ? i : 0];
    entry = Kasa{};
    int level = 0;
    powiedz_okno_bledu(synchronizuj(level));
    okno_serwera_przelacz(0, level > 0 ? "green" : "red");
}

// The main loop reads the register's files again; the header shows their dates anew.
void reload()
{
    shell.kasa_do_otwarcia = kat_ctx.biezaca_kasa;
    lista.kasa_naglowka = 0;
}

// Renamed over the target in one step, so a failure never leaves the target deleted.
// A failure counts like a failed transfer: nothing is sent after it.
void replace_by(Sesja& s, const std::string& from, const std::string& to)
{
    if (core::rename_file(local_path(from), local_path(to))) return;
    zapisz_debug("Nie można zastąpić pliku " + to);
    s.nieudane(core::Result::failure("Nie można zastąpić pliku: " + to));
}

// Why a fetched pair cannot stand as the register's catalogue; empty when it can.
std::string fetched_damage(const std::string& products_name, std::string_view products, const std::string& menu_name,
                           std::string_view menu)
{
    auto d = find_pair_damage(products, menu);
    if (!d) return "";
    return "Uszkodzony plik: " + (d->file == CatalogueFile::Products ? products_name : menu_name) + " (" + d->problem +
           ")";
}

// The fetched copy replaces the working file only once both files arrived.
std::string fetched_name(const std::string& name) { return "pobrane " + name; }

}  // namespace

std::string tresc_statusu(const std::string& produkty_fix, const std::string& menu_fix, const std::string& produkty,
                          const std::string& menu)
{
    std::string o = "~0#\r\n";
    for (const std::string* n : {&produkty_fix, &menu_fix, &produkty, &menu}) o += "~" + *n + "#\r\n";
    o += "~end#\r\n";
    return core::to_cp1250(o);
}

bool przenies_date(std::string_view b, std::string& out)
{
    size_t slash = b.substr(0, 6).find('/');
    if (slash == std::string_view::npos || b.size() < slash + 4) return false;
    if (static_cast<unsigned char>(b[slash + 1]) != 0xB3 || b[slash + 2] != '/' || b[slash + 3] != '|') return false;
    // A date field is at most 20 bytes and closed by "|".
    auto field_end = [&](size_t from) {
        size_t e = b.find('|', from);
        return e != std::string_view::npos && e - from <= 20 ? e : std::string_view::npos;
    };
    size_t last_sent = slash + 4;
    size_t last_end = field_end(last_sent);
    if (last_end == std::string_view::npos) return false;
    size_t fresh = last_end + 1;
    size_t fresh_end = field_end(fresh);
    if (fresh_end == std::string_view::npos) return false;
    std::string_view date = b.substr(fresh, fresh_end - fresh);
    // Rebuilt rather than overwritten in place, so dates of different lengths keep the line whole.
    out.assign(b.substr(0, last_sent));
    out += date;
    out += '|';
    out += b.substr(fresh);
    return true;
}

void zapisz_na_serwerze()
{
    Operacja op(history::kZapisNaSerwerze);
    if (refuse_other_register(op)) return;
    if (!save(op, WriteMode::Edit)) return;
    if (!logged_in(op)) return;
    if (!no_other_computer(op)) return;
    send(op.s, {kat_ctx.plik_produkty, kat_ctx.plik_menu});
    report_transfer(op, "Dane zostały zapisane", "Zapis nieudany");
    op.ok = op.s.ok();
    // What the server now holds is a version this folder sent.
    if (op.ok) op.wersja = zapisz_wersje_plikow(history::Rodzaj::zapis, false);
    finish(op);
}

namespace {

// The fetched pair replaces the working files, unless it is damaged or the operator merged or
// cancelled; a failure counts in the session.
void take_fetched(Operacja& op, const std::string (&names)[2], std::string& shown)
{
    Sesja& s = op.s;
    auto products = core::read_file(local_path(fetched_name(names[0])));
    auto menu = core::read_file(local_path(fetched_name(names[1])));
    std::string damage =
        products && menu ? fetched_damage(names[0], *products, names[1], *menu) : "Nie można odczytać pobranych plików";
    if (!damage.empty()) {
        zapisz_debug("Serwer: " + damage);
        s.nieudane(core::Result::failure(damage));
        return;
    }
    const PrzedPobraniem before = przed_pobraniem(s, *products, *menu);
    if (before.wynik != PrzedPobraniem::Wynik::Zastap) {
        // Merged or cancelled: the working files are as the operator chose.
        const bool done = before.wynik == PrzedPobraniem::Wynik::Polaczono;
        op.ok = done;
        op.pominieto = !done;
        op.wersja = before.wersja;
        op.tekst = before.powod;
        shown = before.komunikat;
        return;
    }
    std::string failed;
    int error = 0;
    // Both working files change together: a crash leaves both old or both new.
    if (core::replace_pair(local_path(names[0]), *products, local_path(names[1]), *menu, &failed, &error)) {
        odnotuj_pobrane(*products, *menu);
        return;
    }
    const core::Result r = blad_pliku_lokalnego(failed.substr(failed.rfind('/') + 1), error);
    zapisz_debug("Serwer: pobrane pliki nie zastąpiły plików kasy - " + r.reason);
    s.nieudane(r);
}

}  // namespace

void pobierz_z_serwera()
{
    Operacja op(history::kPobranie);
    Sesja& s = op.s;
    strip(op, "Odczyt z serwer...");
    if (!loaded_register_current()) {
        refuse_other_register(op);
        return;
    }
    int level = -1;
    sprawdz_serwer(s, level);
    if (level != 5) {
        refused(op);
    } else {
        const std::string names[2] = {kat_ctx.plik_produkty, kat_ctx.plik_menu};
        for (const auto& n : names) {
            std::string tmp = local_path(fetched_name(n));
            if (core::file_exists(tmp)) core::remove_file(tmp);
            if (s.ok()) doftp(s, "rd", n, fetched_name(n));
        }
        // A file the server does not have leaves the pair incomplete.
        if (s.ok() && !(local_exists(fetched_name(names[0])) && local_exists(fetched_name(names[1]))))
            s.nieudane(core::Result::failure(""));
        std::string shown;  // merged or cancelled: what the strip says
        if (s.ok()) take_fetched(op, names, shown);
        for (const auto& n : names)
            if (local_exists(fetched_name(n))) core::remove_file(local_path(fetched_name(n)));
        if (!shown.empty()) {
            strip(op, shown);
        } else {
            report_transfer(op, "Odczyt udany", "Odczyt nieudany");
            // The received files are a version of their own, even when equal to an earlier one.
            if (s.ok()) {
                op.ok = true;
                op.wersja = zapisz_wersje_plikow(history::Rodzaj::pobranie, true);
            }
        }
    }
    finish(op);
    reload();
}

void eksportuj_ceny()
{
    if (!przejrzyj_przed_wyslaniem()) return;
    eksportuj_ceny_bez_przegladu();
}

namespace {

void export_prices(Operacja& op)
{
    Sesja& s = op.s;
    if (sets_priced_wrong()) {
        op.tekst = "Błędna cena zestawu.";
        return;
    }
    core::Day d = kat.new_prices_date;
    if (d == 0 || d < core::today()) {
        komunikat_wynik("Ustaw datę nowych cen");
        op.tekst = "Ustaw datę nowych cen";
        return;
    }
    strip(op, "Export cen do kasy...");
    if (refuse_other_register(op)) return;
    if (!save(op, WriteMode::Edit) || !save(op, WriteMode::Fix)) return;
    if (!logged_in(op)) return;
    if (!no_other_computer(op)) return;

    // The status names the files: it is sent with them and takes its place last; the old one
    // is withdrawn only once every file arrived, so a failure leaves the server as it was.
    std::string status = local_path(kPlikStatusu);
    const core::Result written = zapisz_plik(
        status, tresc_statusu(ks.plik_produkty_fix, ks.plik_menu_fix, kat_ctx.plik_produkty, kat_ctx.plik_menu));
    if (!written) {
        // Never send a status left from an earlier export.
        core::remove_file(status);
        zapisz_debug("Zapis aktualizacja.baz nieudany: " + written.reason);
        s.nieudane(written);
    }
    send(s, {ks.plik_produkty_fix, ks.plik_menu_fix, kat_ctx.plik_produkty, kat_ctx.plik_menu, kPlikStatusu}, true);
    report_transfer(op, "Rozi zostały wysłane.", "Zapis nieudany");
    // What was sent is a version of its own: the version last sent to this register.
    if (s.ok()) {
        op.ok = true;
        op.wersja = zapisz_wersje_plikow(history::Rodzaj::eksport, true);
    }
    finish(op);
}

}  // namespace

WynikPrzekazania eksportuj_ceny_bez_przegladu(bool w_serii)
{
    Operacja op(history::kEksport);
    op.wynik_czeka = !w_serii;
    export_prices(op);
    return op.wynik();
}

void zatwierdz_nowe_ceny()
{
    Operacja op(history::kZatwierdzenie);
    Sesja& s = op.s;
    if (sets_priced_wrong()) {
        op.tekst = "Błędna cena zestawu.";
        return;
    }
    komunikat("zatwierdzanie");
    if (refuse_other_register(op)) return;
    if (!save(op, WriteMode::Edit) || !save(op, WriteMode::Fix)) return;
    if (!logged_in(op)) return;
    if (!no_other_computer(op)) return;

    const std::string& produkty = kat_ctx.plik_produkty;
    const std::string& menu = kat_ctx.plik_menu;
    if (local_exists(ks.plik_produkty_fix)) {
        replace_by(s, ks.plik_produkty_fix, produkty);
        auto bytes = core::read_file(local_path(produkty));
        std::string moved;
        if (bytes && przenies_date(*bytes, moved)) {
            if (const core::Result w = zapisz_plik(local_path(produkty), moved)) {
                kat.last_sent = kat.new_prices_date;  // the header is drawn before the reload reads it
            } else {
                powiedz(w);
                zapisz_debug("Zapis daty wysłania nieudany");
            }
        } else {
            zapisz_debug("Błąd -> nagłówek " + produkty + ": data wysłania bez zmian");
        }
    }
    if (local_exists(ks.plik_menu_fix)) {
        // The export copy holds each set's price as the register's and no set price, which a
        // read takes for the sum of the items: the approved menu keeps the set's price too.
        auto approved = std::make_unique<Catalogue>(kat);
        for (MenuSlot& slot : approved->slots) {
            slot.register_price = slot.new_price;
            if (!is_listed_set(slot)) slot.new_price = 0;
        }
        if (const core::Result w = zapisz_plik(local_path(menu), menu_bytes(*approved, WriteMode::Edit))) {
            core::remove_file(local_path(ks.plik_menu_fix));
        } else {
            zapisz_debug("Nie można zastąpić pliku " + menu + ": " + w.reason);
            s.nieudane(w);
        }
    }
    send(s, {produkty, menu});
    report_transfer(op, "Rozi zostały zatwierdzone", "Zapis nieudany");
    // The working files are now the approved ones.
    op.wersja = zapisz_wersje_plikow(history::Rodzaj::zatwierdzenie, false);
    op.ok = s.ok();
    reload();
    doftp(s, "close", "", "");
}

void edata_Click(int index, int button)
{
    if (calendar_showing()) hide_calendar();
    const bool current = kat_ctx.biezaca_kasa > 0;
    const bool editable = kat_ctx.tryb_widoku == ViewMode::Editing;

    if (index == header::kRegister && button == 1) {
        if (current) powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
        czytaj_kasy();
        if (!ks.lista_kas.empty()) {
            int k = ui::popup(pozycje_kas_ze_stanem());
            if (k < 0 || k >= kMaxKasy) return;
            kat_ctx.biezaca_kasa = k + 1;
            shell.kasa_do_otwarcia = k + 1;
            return;
        }
    }
    if (index == header::kRegister && (button == 1 || button == 2)) {
        add_register();
        return;
    }
    if (index == header::kPromotion && current) {
        promocje_buduj();
        return;
    }
    if (index == header::kPrint && current) {
        if (tags::tag_composed()) komunikat("Drukowanie");
        cenowka_polecenie("wydruk", "", "");
        return;
    }
    if (index == header::kServer && current && editable) {
        operations_menu();
        return;
    }
    if (index == header::kApprove) {
        zatwierdz_nowe_ceny();
        return;
    }
    if (index == header::kNewPricesDate && current && editable) show_calendar();
    if (!current && editable) komunikat_wynik("Wybierz kasę");
}

namespace {

// The products whose pending price the register's one date applies to, by name. A set's
// price goes to the register at once (its pending part is sent as 0), so no set is dated.
std::vector<std::string> pending_prices()
{
    std::vector<std::string> names;
    for (int i = 1; i <= kMaxItem; ++i)
        if (item_exists(i) && kat.items[i].new_price > 0 &&
            std::find(names.begin(), names.end(), kat.items[i].name) == names.end())
            names.push_back(kat.items[i].name);
    return names;
}

// A new date moves every pending price: the operator is told which, and may keep the date.
bool moving_pending_prices_agreed()
{
    constexpr size_t kShown = 12;
    const std::vector<std::string> names = pending_prices();
    if (names.empty()) return true;
    std::string text = "Zmiana daty obejmie też " +
                       core::count_text(static_cast<long long>(names.size()), "inną nową cenę", "inne nowe ceny",
                                        "innych nowych cen") +
                       ":\r\n";
    for (size_t k = 0; k < names.size() && k < kShown; ++k) text += (k ? ", " : "") + names[k];
    if (names.size() > kShown) text += " i " + std::to_string(names.size() - kShown) + " więcej";
    return zapytaj(text);
}

}  // namespace

void eczas_DateClick(core::Day day)
{
    if (day < core::today()) {
        komunikat_wynik("Data nie moze być wstecz");
        return;
    }
    if (day != kat.new_prices_date) {
        hide_calendar();
        if (!moving_pending_prices_agreed()) return;
    }
    kat.new_prices_date = day;
    if (ui::Label* l = ui::find_label("edata", header::kNewPricesDate)) {
        l->caption = core::date_to_text(day);
        l->touch();
    }
    hide_calendar();
}

void rejestruj_przyciski_naglowka()
{
    ui::on_click("edata", [](int index, int button) { edata_Click(index, button); });
    ui::on_tooltip("edata", [](int index) { return index == header::kRegister ? podpowiedz_kas() : std::string(); });
    ui::on_date_click("eczas", [](int, core::Day day) { eczas_DateClick(day); });
    ui::on_click("estatus", [](int index, int) { estatus_Click(index); });
    ui::on_click("edrukzm", [](int, int button) {
        if (button == 1 && kat_ctx.tryb_widoku == ViewMode::Printing) drukuj_zmienione();
    });
    ui::on_click("edrukcennik", [](int, int button) {
        if (button == 1 && kat_ctx.tryb_widoku == ViewMode::Printing) drukuj_cennik_kasy();
    });
    ui::on_click("enajnizsza", [](int, int button) {
        if (button != 1 || kat_ctx.tryb_widoku != ViewMode::Printing) return;
        tags::ustaw_najnizsza_cena(!tags::najnizsza_cena_wlaczona());
        // The tag on show gains or loses its line at once.
        if (lista.biezacy_wiersz > 0) pokaz_wybor(lista.biezacy_wiersz);
    });
}
