#include "changes/price_history.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "changes/modal.h"
#include "core/numbers.h"
#include "editing/row_clicks.h"
#include "editing/undo.h"
#include "core/files.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"
#include "base/saving.h"
#include "ui/ui.h"
#include "window/rows.h"

PriceHistoryState historia_ceny_okno;

namespace {

const char* const kOkno = "ehistceny";
constexpr int kSzerokosc = 800, kWysokosc = 460;
using namespace changes::palette;
const QColor kKolorCeny(40, 60, 200), kKolorNowej(0, 150, 70);

std::string cena_lub_brak(long long g) { return g > 0 ? history::price_text(g) : std::string("brak"); }

std::vector<std::string> change_row(int index)
{
    const auto& z = historia_ceny_okno.zmiany;
    const PunktCeny& p = z[z.size() - 1 - index];  // newest first
    return {p.czas, history::price_text(p.cena), cena_lub_brak(p.nowa_cena)};
}

void restore_key_look()
{
    const auto& st = historia_ceny_okno;
    ui::Label* b = ui::try_label("hcprzywroc");
    if (!b) return;
    changes::key_look(*b, st.tabela.chosen() >= 0 && kat_ctx.tryb_widoku == ViewMode::Editing, false);
    b->touch();
}

}  // namespace

bool LiniaCeny::dodaj(const std::string& czas, const history::Snapshot& s)
{
    return dodaj(czas, s.find(set_, number_));
}

// Versions must arrive newest first. A missing item or another name means the number belonged to
// something else or to nothing, and ended_ then stays set, so an older match beyond the gap is not
// joined on.
bool LiniaCeny::dodaj(const std::string& czas, const history::Entry* e)
{
    if (ended_) return false;
    if (!e || e->set != set_ || e->number != number_ || e->name != name_) {
        ended_ = true;
        return false;
    }
    seen_.push_back({czas, e->price, e->new_price});
    return true;
}

// Takes the last seen prices over under an earlier time, for a version known to be identical. With
// nothing seen yet there is nothing to take over and it returns false.
bool LiniaCeny::powtorz(const std::string& czas)
{
    if (ended_ || seen_.empty()) return false;
    PunktCeny p = seen_.back();
    p.czas = czas;
    seen_.push_back(p);
    return true;
}

std::vector<PunktCeny> LiniaCeny::zmiany() const
{
    std::vector<PunktCeny> out;
    // Going from oldest to newest, a run of equal prices keeps its oldest point, the time the
    // price came in. Seen newest first as 12:00 500, 11:00 500, 10:00 450, it gives 10:00 450 and
    // 11:00 500. A change in the pending price alone also makes a point.
    for (auto it = seen_.rbegin(); it != seen_.rend(); ++it)
        if (out.empty() || out.back().cena != it->cena || out.back().nowa_cena != it->nowa_cena) out.push_back(*it);
    return out;
}

std::time_t czas_z_tekstu(const std::string& czas)
{
    std::tm tm{};
    // The store's own form read digit by digit: a long history has thousands of times.
    auto digits = [&](std::size_t at, std::size_t n, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (czas[i] < '0' || czas[i] > '9') return false;
            out = out * 10 + (czas[i] - '0');
        }
        return true;
    };
    const bool plain_form = czas.size() == 19 && czas[4] == '-' && czas[7] == '-' && czas[10] == ' ' &&
                            czas[13] == ':' && czas[16] == ':' && digits(0, 4, tm.tm_year) &&
                            digits(5, 2, tm.tm_mon) && digits(8, 2, tm.tm_mday) && digits(11, 2, tm.tm_hour) &&
                            digits(14, 2, tm.tm_min) && digits(17, 2, tm.tm_sec);
    char tail = 0;
    if (!plain_form && std::sscanf(czas.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                   &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &tail) != 6)
        return -1;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    // mktime is dear (it looks the zone up anew each call) and a long history has thousands of
    // times: the start of the last day asked for is kept, and a time within a day without a
    // clock change is counted from it.
    struct Day {
        int y = -1, m = -1, d = -1;
        std::time_t start = -1;  // -1: the day has a clock change (or none is known)
    };
    thread_local Day last;
    const bool plain =
        tm.tm_hour >= 0 && tm.tm_hour < 24 && tm.tm_min >= 0 && tm.tm_min < 60 && tm.tm_sec >= 0 && tm.tm_sec < 60;
    if (plain && !(last.y == tm.tm_year && last.m == tm.tm_mon && last.d == tm.tm_mday)) {
        // The day's start from the calendar and the zone's offset, taken when reading it back
        // gives that midnight and the day's last second 86 399 s later; else asked of mktime.
        std::tm day{};
        day.tm_year = tm.tm_year;
        day.tm_mon = tm.tm_mon;
        day.tm_mday = tm.tm_mday;
        const std::time_t as_utc = timegm(&day);
        std::time_t start = -1;
        std::tm l{}, a{}, b{};
        if (as_utc != -1 && localtime_r(&as_utc, &l)) {
            const std::time_t guess = as_utc - l.tm_gmtoff, end = guess + 86399;
            auto is = [&](const std::tm& t, int h, int m, int sec) {
                return t.tm_year == tm.tm_year && t.tm_mon == tm.tm_mon && t.tm_mday == tm.tm_mday && t.tm_hour == h &&
                       t.tm_min == m && t.tm_sec == sec;
            };
            if (localtime_r(&guess, &a) && localtime_r(&end, &b) && is(a, 0, 0, 0) && is(b, 23, 59, 59)) start = guess;
        }
        if (start == -1) {
            a = tm, b = tm;
            a.tm_hour = a.tm_min = a.tm_sec = 0;
            b.tm_hour = 23, b.tm_min = 59, b.tm_sec = 59;
            a.tm_isdst = b.tm_isdst = -1;
            const std::time_t ta = std::mktime(&a), tb = std::mktime(&b);
            start = ta != -1 && tb - ta == 86399 ? ta : -1;
        }
        last = {tm.tm_year, tm.tm_mon, tm.tm_mday, start};
    }
    if (plain && last.start != -1) return last.start + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    return std::mktime(&tm);
}

QPolygonF linia_wykresu(const std::vector<PunktCeny>& punkty, std::time_t koniec, const QRectF& obszar,
                        long long najnizsza, long long najwyzsza)
{
    std::vector<std::time_t> czasy;
    czasy.reserve(punkty.size());
    for (const PunktCeny& p : punkty) czasy.push_back(czas_z_tekstu(p.czas));
    return linia_wykresu(punkty, czasy, koniec, obszar, najnizsza, najwyzsza);
}

QPolygonF linia_wykresu(const std::vector<PunktCeny>& punkty, const std::vector<std::time_t>& czasy,
                        std::time_t koniec, const QRectF& obszar, long long najnizsza, long long najwyzsza)
{
    QPolygonF line;
    if (punkty.empty() || czasy.size() != punkty.size()) return line;
    const std::time_t t0 = czasy.front();
    const double span = std::max<double>(1, double(koniec - t0));
    const double range = std::max<double>(1, double(najwyzsza - najnizsza));
    auto x = [&](std::time_t t) { return obszar.left() + obszar.width() * std::clamp((t - t0) / span, 0.0, 1.0); };
    auto y = [&](long long g) { return obszar.bottom() - obszar.height() * (double(g - najnizsza) / range); };
    // Changes closer than a pixel apart share one column: the column's vertical span (from
    // the price before through the lowest and highest to the price after) looks the same as
    // every step drawn, and a history of thousands of changes stays a few hundred points.
    struct Column {
        double x, in, lo, hi, out;
        bool merged = false;
    };
    std::vector<Column> cols;
    cols.push_back(
        {x(t0), y(punkty.front().cena), y(punkty.front().cena), y(punkty.front().cena), y(punkty.front().cena)});
    for (std::size_t i = 1; i < punkty.size(); ++i) {
        const double xi = x(czasy[i]), before = y(punkty[i - 1].cena), after = y(punkty[i].cena);
        Column& c = cols.back();
        if (cols.size() > 1 && xi - c.x < 0.5) {
            c.lo = std::min(c.lo, after);
            c.hi = std::max(c.hi, after);
            c.out = after;
            c.merged = true;
        } else {
            cols.push_back({xi, before, std::min(before, after), std::max(before, after), after});
        }
    }
    line << QPointF(cols.front().x, cols.front().in);
    for (std::size_t i = 1; i < cols.size(); ++i) {
        const Column& c = cols[i];
        const std::vector<double> ys =
            c.merged ? std::vector<double>{c.in, c.lo, c.hi, c.out} : std::vector<double>{c.in, c.out};
        for (double yy : ys)
            if (line.back() != QPointF(c.x, yy)) line << QPointF(c.x, yy);
    }
    line << QPointF(x(koniec), y(punkty.back().cena));
    return line;
}

void WykresCeny::ustaw(std::vector<PunktCeny> punkty, std::time_t koniec)
{
    punkty_ = std::move(punkty);
    czasy_.clear();
    czasy_.reserve(punkty_.size());
    for (const PunktCeny& p : punkty_) czasy_.push_back(czas_z_tekstu(p.czas));
    koniec_ = koniec;
    update();
}

void WykresCeny::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(40, 40, 40));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (punkty_.empty()) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(ui::font_for("arial", 8, false));
    const QFontMetrics fm = p.fontMetrics();

    long long lo = punkty_.front().cena, hi = lo;
    for (const PunktCeny& k : punkty_) {
        lo = std::min(lo, k.cena);
        hi = std::max(hi, k.cena);
        if (k.nowa_cena > 0) {
            lo = std::min(lo, k.nowa_cena);
            hi = std::max(hi, k.nowa_cena);
        }
    }
    // Room above and below the line; a price that never changed sits in the middle.
    // The scale's ends on whole 50 groszy, so its three marks read as plain prices.
    const long long pad = hi > lo ? std::max(1LL, (hi - lo) / 8) : 100;
    lo = std::max(0LL, (lo - pad) / 50 * 50);
    hi = (hi + pad + 49) / 50 * 50;

    const int left = fm.horizontalAdvance("0000.00 zł") + 12;
    const QRectF area(left, 28, width() - left - 14, height() - 28 - fm.height() - 14);
    const std::time_t t0 = czasy_.front();
    const std::time_t end = std::max(koniec_, t0 + 1);

    // Grid and price scale: bottom, middle, top.
    for (int k = 0; k <= 2; ++k) {
        const double yy = area.bottom() - area.height() * k / 2;
        p.setPen(QColor(220, 220, 220));
        p.drawLine(QPointF(area.left(), yy), QPointF(area.right(), yy));
        p.setPen(QColor(60, 60, 60));
        const QString t = QString::fromStdString(history::price_text(lo + (hi - lo) * k / 2));
        p.drawText(QRectF(0, yy - fm.height() / 2.0, left - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter, t);
    }
    // Time scale: the first version's time and now.
    p.setPen(QColor(60, 60, 60));
    const double ty = area.bottom() + 6;
    p.drawText(QRectF(area.left(), ty, area.width() / 2, fm.height()), Qt::AlignLeft,
               QString::fromStdString(punkty_.front().czas.substr(0, 16)));
    p.drawText(QRectF(area.center().x(), ty, area.width() / 2, fm.height()), Qt::AlignRight,
               QString::fromStdString(history::czas_text(end).substr(0, 16)));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());

    // The pending price, dashed, over the spans where one was set.
    QPen pending(kKolorNowej, 2, Qt::DashLine);
    p.setPen(pending);
    const double span = double(end - t0), range = double(hi - lo);
    auto x = [&](std::time_t t) { return area.left() + area.width() * std::clamp((t - t0) / span, 0.0, 1.0); };
    for (std::size_t i = 0; i < punkty_.size(); ++i) {
        if (punkty_[i].nowa_cena <= 0) continue;
        // One dash line for a run of points with the same pending price.
        std::size_t j = i;
        while (j + 1 < punkty_.size() && punkty_[j + 1].nowa_cena == punkty_[i].nowa_cena) ++j;
        const std::time_t from = czasy_[i];
        const std::time_t to = j + 1 < punkty_.size() ? czasy_[j + 1] : end;
        i = j;
        const double yy = area.bottom() - area.height() * (punkty_[i].nowa_cena - lo) / range;
        p.drawLine(QPointF(x(from), yy), QPointF(std::max(x(to), x(from) + 3), yy));
    }
    p.setPen(QPen(kKolorCeny, 2));
    // Segment by segment: one stroked path of hundreds of overlapping steps fills slowly.
    const QPolygonF line = linia_wykresu(punkty_, czasy_, end, area, lo, hi);
    QVector<QLineF> segments;
    segments.reserve(line.size());
    for (qsizetype i = 1; i < line.size(); ++i) segments.append(QLineF(line[i - 1], line[i]));
    p.drawLines(segments);

    // Legend.
    p.setPen(QPen(kKolorCeny, 2));
    p.drawLine(QPointF(left, 14), QPointF(left + 24, 14));
    p.setPen(QColor(0, 0, 0));
    p.drawText(QPointF(left + 30, 14 + fm.ascent() / 2.0 - 1), QStringLiteral("Cena"));
    const double second = left + 40 + fm.horizontalAdvance("Cena");
    p.setPen(pending);
    p.drawLine(QPointF(second, 14), QPointF(second + 24, 14));
    p.setPen(QColor(0, 0, 0));
    p.drawText(QPointF(second + 30, 14 + fm.ascent() / 2.0 - 1), QStringLiteral("Nowa cena"));
}

core::Value<std::vector<PunktCeny>> zmiany_ceny(history::Store& store, const std::string& firma,
                                                const std::string& kasa, bool set, int number, const std::string& name)
{
    // The prices each version changed, when recorded for all of them, tell the same story
    // at a few rows' cost; else every version is read.
    if (store.prices_complete(firma, kasa).value) {
        // Newest first: the line goes back while the item is there under its name. A run of
        // rows in one state (a thinned version's row repeats the state after it) is one
        // change, at its oldest row.
        std::vector<PunktCeny> out;
        PunktCeny run;
        bool in_run = false;
        const core::Result read = store.price_rows(firma, kasa, set, number, [&](const history::CenaWersji& r) {
            if (!r.nazwa || *r.nazwa != name) return false;
            if (in_run && (r.cena != run.cena || r.nowa_cena != run.nowa_cena)) out.push_back(std::move(run));
            run.czas.assign(r.czas);
            run.cena = r.cena;
            run.nowa_cena = r.nowa_cena;
            in_run = true;
            return true;
        });
        if (read) {
            if (in_run) out.push_back(std::move(run));
            std::reverse(out.begin(), out.end());
            return out;
        }
        zapisz_debug("Historia ceny: " + read.reason);
    }
    return zmiany_ceny_z_wersji(store, firma, kasa, set, number, name);
}

core::Value<std::vector<PunktCeny>> zmiany_ceny_z_wersji(history::Store& store, const std::string& firma,
                                                         const std::string& kasa, bool set, int number,
                                                         const std::string& name)
{
    const auto versions = store.versions(firma, kasa);
    if (!versions) return core::Result(versions);
    LiniaCeny line(set, number, name);
    // One catalogue (4 MB of menu lists) for the whole walk. A product lies wholly in the
    // products file, so only that file is read for it; a set needs both.
    auto k = std::make_unique<Catalogue>();
    std::string last_p, last_m, p, m;
    bool have_last = false;
    for (const history::Wersja& w : versions.value) {
        if (w.rodzaj == history::rodzaj_text(history::Rodzaj::konwersja)) continue;
        auto z = store.compressed_files(w.id, set);
        if (!z) {
            zapisz_debug("Historia ceny: wersja " + std::to_string(w.id) + " nieczytelna: " + z.reason);
            break;
        }
        std::string &p_z = z.value.produkty, &m_z = z.value.menu;
        // Equal streams are equal files: the item is as it was in the version after.
        if (have_last && p_z == last_p && (!set || m_z == last_m)) {
            if (!line.powtorz(w.czas)) break;
            continue;
        }
        if (!history::decompress(p_z, p) || (set && !history::decompress(m_z, m))) {
            // What lies beyond a damaged version is not known to follow: the line ends.
            zapisz_debug("Historia ceny: wersja " + std::to_string(w.id) + " jest uszkodzona");
            break;
        }
        const std::string_view pv = p, mv = m;
        read_catalogue(&pv, set ? &mv : nullptr, *k, ReadEnv{});
        const auto e = history::price_entry_of(*k, set, number);
        if (!line.dodaj(w.czas, e ? &*e : nullptr)) break;
        std::swap(last_p, p_z);
        std::swap(last_m, m_z);
        have_last = true;
    }
    return line.zmiany();
}

void historia_ceny(bool set, int number)
{
    auto& st = historia_ceny_okno;
    if (!historia.baza.is_open()) {
        komunikat_wynik("Historia zmian niedostępna");
        return;
    }
    // Unsaved edits are part of the story; a locked catalogue is never written.
    if (kat_ctx.tryb_widoku == ViewMode::Editing) powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
    zapisz_oczekujace_wersje();

    auto p = core::read_file(kat_ctx.plik_produkty);
    auto m = core::read_file(kat_ctx.plik_menu);
    const history::Snapshot now = p && m ? history::snapshot_of_files(*p, *m) : history::Snapshot{};
    const history::Entry* e = now.find(set, number);
    if (!e) {
        komunikat_wynik("Brak historii ceny tej pozycji");
        return;
    }
    st.zestaw = set;
    st.numer = number;
    st.nazwa = e->name;

    // A history whose prices are not yet all recorded is read version by version (about a
    // second for a year of the full catalogue).
    komunikat_staly("Odczyt historii ceny...");
    auto line = zmiany_ceny(historia.baza, kat_ctx.firma, kat_ctx.kasa, set, number, st.nazwa);
    st.zmiany = std::move(line.value);
    komunikat_staly("end");
    if (!line) {
        zapisz_debug("Historia ceny: " + line.reason);
        komunikat_wynik("Historia zmian niedostępna: " + line.reason);
        return;
    }

    const std::string title = "Historia ceny - " + st.nazwa;
    ui::Surface* s = changes::window_over_main(kOkno, title, kSzerokosc, kWysokosc, kBack);
    ui::Label& head = ui::create_label(s, "hctytul", 0, 10, 8, 780, 32, title);
    head.font = "arial";
    head.font_size = 14;
    head.bold = true;
    head.transparent = true;

    using changes::Column;
    st.tabela.build(s, "hceny", 10, 50,
                    {Column{"Data i godzina", 140}, Column{"Cena", 95, ui::Align::Right},
                     Column{"Nowa cena", 95, ui::Align::Right}},
                    14);
    st.tabela.set_rows(int(st.zmiany.size()), change_row);
    st.tabela.on_choose = [](int) { restore_key_look(); };
    st.firma = kat_ctx.firma;
    st.kasa = kat_ctx.kasa;

    st.wykres = new WykresCeny(s);
    st.wykres->setGeometry(370, 50, 420, 360);
    st.wykres->ustaw(st.zmiany, std::time(nullptr));
    st.wykres->show();

    changes::key_look(ui::create_label(s, "hczamknij", 0, 680, 418, 110, 34, "Zamknij"), true, true);
    ui::on_click("hczamknij", [](int, int b) {
        if (b == 1) historia_ceny_zamknij();
    });
    ui::create_label(s, "hcprzywroc", 0, 440, 418, 230, 34, "Przywróć tę cenę");
    restore_key_look();
    ui::on_click("hcprzywroc", [](int, int b) {
        if (b == 1) historia_ceny_przywroc();
    });
    s->show();
    ui::bring_to_front(s);
}

void historia_ceny_przywroc()
{
    auto& st = historia_ceny_okno;
    const int row = st.tabela.chosen();
    if (row < 0 || row >= int(st.zmiany.size()) || kat_ctx.tryb_widoku != ViewMode::Editing) return;
    const PunktCeny p = st.zmiany[st.zmiany.size() - 1 - size_t(row)];
    std::string line = "cenę " + history::price_text(p.cena);
    if (!st.zestaw) line += p.nowa_cena > 0 ? " i nową cenę " + history::price_text(p.nowa_cena) : " bez nowej ceny";
    if (!zapytaj("Przywrócić " + st.nazwa + " " + line + " z " + p.czas + "?")) return;
    // The window was opened for this register and item; either may be gone by now.
    const bool there = kat_ctx.firma == st.firma && kat_ctx.kasa == st.kasa &&
                       (st.zestaw ? st.numer >= 0 && st.numer < kSlots : item_exists(st.numer));
    if (!there) {
        historia_ceny_zamknij();
        return;
    }
    int n = 0;
    if (st.zestaw) {
        undo::przed_zmiana_zestawu(st.numer);
        kat.slots[size_t(st.numer)].new_price = int(p.cena);
        undo::po_zmianie();
        n = slot_position(st.numer);
    } else {
        undo::przed_zmiana_pozycji(st.numer);
        CatalogueItem& it = kat.items[st.numer];
        it.price = p.cena / 100.0;
        it.price_text = core::money_text(it.price);
        it.new_price = int(p.nowa_cena);
        undo::po_zmianie();
        n = item_position(st.numer);
    }
    historia_ceny_zamknij();
    powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
    if (n > 0) pokaz_wiersz(n);
    odswiez_cenowke();
}

void historia_ceny_zamknij()
{
    if (ui::Surface* s = ui::try_surface(kOkno)) s->hide();
}
