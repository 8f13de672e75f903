// The message windows: information, persistent, strip and the yes/no question.
#include "base/messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

#include "base/shell_state.h"
#include "core/text.h"
#include "ui/ui.h"

KomunikatyState komunikaty;

namespace {

constexpr ui::Rgb kInfoBack = ui::rgb(255, 220, 225);
constexpr ui::Rgb kStayBack = ui::rgb(160, 160, 80);
constexpr ui::Rgb kStripBack = ui::rgb(255, 200, 205);
constexpr ui::Rgb kQuestionBack = ui::rgb(150, 255, 255);
const char* const kFont = "Arno pro";

std::function<void()> g_end_hook;

bool have_display() { return qApp && qobject_cast<QApplication*>(qApp); }

QRect screen_area();

// Moves a window back inside the screen where it would stick out.
void keep_on_screen(QWidget* w)
{
    QRect area = screen_area();
    if (area.isEmpty()) return;
    QRect frame = w->frameGeometry();
    QMargins deco(w->geometry().left() - frame.left(), w->geometry().top() - frame.top(),
                  frame.right() - w->geometry().right(), frame.bottom() - w->geometry().bottom());
    QRect allowed = area.marginsRemoved(deco);
    QPoint at = w->pos();
    QRect g = w->geometry();
    int x = std::clamp(g.left(), allowed.left(), std::max(allowed.left(), allowed.right() - g.width() + 1));
    int y = std::clamp(g.top(), allowed.top(), std::max(allowed.top(), allowed.bottom() - g.height() + 1));
    w->move(at + QPoint(x - g.left(), y - g.top()));
}

// The part of the screen a message window may use: the screen of the main window, or the
// primary screen.
QRect screen_area()
{
    QScreen* s = nullptr;
    if (QWidget* m = ui::main_window(); m && m->isVisible()) s = m->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// Places a message window over the middle of the main window (or the screen), wholly on
// the screen, title bar included.
void centre(QWidget* w)
{
    QRect area;
    if (QWidget* m = ui::main_window(); m && m->isVisible())
        area = m->frameGeometry();
    else
        area = screen_area();
    if (area.isEmpty()) return;
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    keep_on_screen(w);
}

ui::Surface* message_window(const char* name, int w, int h, bool activate)
{
    ui::Surface* s = ui::try_surface(name);
    if (!s) {
        s = ui::create_window(name, 0, "info", 0, 0, w, h, ui::rgb(240, 240, 240));
        s->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    }
    s->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    s->setFixedSize(w, h);
    return s;
}

void message_label(ui::Label& l, ui::Rgb back, int size)
{
    l.back = back;
    l.fore = ui::rgb(0, 0, 0);
    l.font = kFont;
    l.font_size = size;
    l.bold = true;
    l.align = ui::Align::Center;
    l.border = 2;
    l.edge = 8;
}

// Shows the window above the others and gets it painted before the caller goes on.
void show_now(QWidget* w, bool centred)
{
    if (centred && !w->isVisible()) centre(w);
    w->show();
    w->raise();
    w->repaint();
    ui::process_events();
}

// Information and persistent messages share one window and one label. A text too long for
// the window's width on one line wraps; the window then grows in height, and it never gets
// wider or taller than the screen.
void show_info(const std::string& text, int label_w, ui::Rgb back)
{
    constexpr int kLabelHeight = 122;
    constexpr int kPadding = 14;                     // frame and the label's inner margin, both sides
    constexpr int kFrameRoom = 20, kTitleRoom = 60;  // the window's frame and title bar
    QRect area = screen_area();
    // No wider than the main window when it is shown, so that it lies over it.
    if (QWidget* m = ui::main_window(); m && m->isVisible())
        area = area.isEmpty() ? m->frameGeometry() : area.intersected(m->frameGeometry());
    if (!area.isEmpty() && label_w > area.width() - kFrameRoom) label_w = area.width() - kFrameRoom;
    QFont font = ui::font_for(kFont, 26, true);
    QFontMetrics fm(font);
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    int label_h = kLabelHeight;
    if (fm.horizontalAdvance(shown) > label_w - kPadding || shown.contains('\n')) {
        QRect need =
            fm.boundingRect(QRect(0, 0, label_w - kPadding, 100000), Qt::AlignHCenter | Qt::TextWordWrap, shown);
        label_h = std::max(kLabelHeight, need.height() + kPadding);
        if (!area.isEmpty() && label_h > area.height() - kTitleRoom) label_h = area.height() - kTitleRoom;
    }
    ui::Surface* s = message_window("frm13", label_w, label_h, false);
    ui::Label& l = ui::create_label(s, "komunikatb", 0, 0, 0, label_w, label_h, text);
    message_label(l, back, 26);
    l.wrap = true;
    if (s->isVisible()) keep_on_screen(s);
    show_now(s, true);
}

void close_info()
{
    if (ui::Label* l = ui::try_label("komunikatb")) l->caption.clear();
    if (ui::Surface* s = ui::try_surface("frm13")) s->hide();
}

// A key of the question window: a large bold word in a thick frame.
void answer_key(ui::Surface* s, const char* name, int x, const char* word, ui::Rgb back, ui::Rgb fore)
{
    ui::Label& k = ui::create_label(s, name, 0, x, 310, 110, 60, word);
    k.back = back;
    k.fore = fore;
    k.font_size = 32;
    k.bold = true;
    k.align = ui::Align::Center;
    k.border = 2;
    k.edge = 10;
}

}  // namespace

std::vector<ShownMessage>& shown_messages()
{
    static std::vector<ShownMessage> all;
    return all;
}

void reset_komunikatow()
{
    komunikaty = KomunikatyState{};
    shown_messages().clear();
}

int szerokosc_komunikatu(const std::string& text)
{
    int w = 18 * int(core::char_count(text)) + 50;
    return w < 400 ? 400 : w;
}

std::string tekst_pytania(const std::string& text)
{
    std::string t = text;
    if (core::char_count(t) < 48) t = "\r\n" + t;
    if (core::char_count(t) < 24) t = "\r\n" + t;
    return t;
}

void komunikat(const std::string& text)
{
    int width = szerokosc_komunikatu(text);
    shown_messages().push_back({"komunikat", text, 0, 0, width, 128});
    if (!have_display()) return;
    // The window is 6 pixels wider than its label, as the table gives it.
    show_info(text, width - 6, kInfoBack);
    ui::wait(1099);
    close_info();
}

void komunikat_wynik(const std::string& text)
{
    int width = szerokosc_komunikatu(text);
    shown_messages().push_back({"komunikat", text, 0, 0, width, 128, true});
    if (!have_display()) return;
    show_info(text, width - 6, kInfoBack);
    // The unattended confirmation has nobody to press a key.
    if (shell.tryb_startu == "zatwierdz") {
        ui::wait(1099);
        close_info();
        return;
    }
    ui::hide_on_input(ui::try_surface("frm13"));
}

void komunikat_staly(const std::string& text)
{
    shown_messages().push_back({"staly", text, 0, 0, text == "end" ? 0 : 466, text == "end" ? 0 : 128});
    if (!have_display()) return;
    if (text == "end") {
        close_info();
        return;
    }
    show_info(text, 460, kStayBack);
}

void komunikat_xy(const std::string& text, int x, int y, int w, int h, QWidget* parent)
{
    if (text == "end") {
        shown_messages().push_back({"xy", text});
        if (ui::Label* l = ui::try_label("kom")) {
            l->caption.clear();
            l->visible = false;
            if (l->surface) l->surface->refresh_mask();
        }
        return;
    }
    shown_messages().push_back({"xy", text, x, y, w, h});
    if (!have_display()) return;
    QWidget* owner = parent ? parent : ui::main_window();
    if (!owner) return;
    // On the window's top layer, so that it lies above the list viewport and the panels;
    // created anew each time so that it lies above the other labels there too.
    ui::Surface* s = ui::overlay(owner);
    ui::Label& l = ui::create_label(s, "kom", 0, x, y, w, h, text);
    message_label(l, kStripBack, 16);
    l.wrap = true;  // a long reason takes a second line rather than losing its end
    s->refresh_mask();
    if (owner->isVisible()) {
        s->repaint(l.rect());
        ui::process_events();
    }
}

void buduj_pytanie()
{
    if (!have_display()) return;
    ui::Surface* s = message_window("frm16", 400, 400, true);
    ui::Label& t = ui::create_label(s, "ptekst", 0, 0, 0, 400, 400);
    message_label(t, kQuestionBack, 26);
    t.multiline = true;

    answer_key(s, "ptak", 30, "TAK", ui::rgb(255, 0, 0), ui::rgb(255, 255, 255));
    answer_key(s, "pnie", 250, "NIE", ui::rgb(255, 255, 255), ui::rgb(0, 0, 0));

    ui::on_click("ptak", [](int, int button) {
        if (button == 1) ptak_Click();
    });
    ui::on_click("pnie", [](int, int button) {
        if (button == 1) pnie_Click();
    });
    // Enter answers TAK, Escape NIE.
    ui::on("frm16", ui::Ev::KeyDown, [](ui::Event& e) {
        if (e.shift & 6) return;
        if (e.key == 13)
            ptak_Click();
        else if (e.key == 27)
            pnie_Click();
        else
            return;
        e.key = 0;
    });
    s->hide();
}

namespace {

// The question's width and type size: 400 pixels and 26 points while the text fits above the
// keys, each word on a line of its own at the most; a longer one widens the window up to the
// main window's width (or the screen's), then takes a smaller type.
std::pair<int, int> question_layout(const std::string& shown)
{
    constexpr int kWidth = 400, kTextRoom = 300, kInner = 10, kSmallest = 12;
    QString t = QString::fromStdString(shown);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList words = t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    int widest = kWidth;
    if (QWidget* m = ui::main_window(); m && m->isVisible())
        widest = std::max(kWidth, m->width() - 20);
    else if (QRect area = screen_area(); !area.isEmpty())
        widest = std::max(kWidth, area.width() - 20);
    auto fits = [&](int w, int size) {
        QFontMetrics fm(ui::font_for(kFont, size, true));
        for (const QString& word : words)
            if (fm.horizontalAdvance(word) > w - kInner) return false;
        return fm.boundingRect(QRect(0, 0, w - kInner, 100000), Qt::AlignHCenter | Qt::TextWordWrap, t).height() <=
               kTextRoom;
    };
    int w = kWidth, size = 26;
    while (!fits(w, size)) {
        if (w < widest)
            w = std::min(widest, w + 40);
        else if (size > kSmallest)
            --size;
        else
            break;
    }
    return {w, size};
}

}  // namespace

void pytanie(const std::string& text)
{
    shown_messages().push_back({"pytanie", text, 0, 0, 400, 400});
    if (!have_display()) return;
    if (!ui::try_label("ptekst") || !ui::try_surface("frm16")) buduj_pytanie();
    const std::string shown = tekst_pytania(text);
    const auto [w, size] = question_layout(shown);
    ui::Label& t = ui::label("ptekst");
    t.caption = shown;
    t.w = w;
    t.font_size = size;
    ui::label("pnie").x = w - 150;
    ui::Surface& s = ui::surface("frm16");
    s.setFixedSize(w, 400);
    show_now(&s, true);
    ui::bring_to_front(&s);
}

void ptak_Click()
{
    komunikaty.odpowiedz_tak = 1;
    if (ui::Surface* s = ui::try_surface("frm16")) s->hide();
}

void pnie_Click()
{
    if (ui::Surface* s = ui::try_surface("frm16")) s->hide();
    if (komunikaty.tylko_odpowiedz) {
        komunikaty.odpowiedz_tak = 0;
        return;
    }
    komunikaty.koniec_zadany = true;
    if (g_end_hook) {
        g_end_hook();
    } else if (!ui::scripted()) {
        std::exit(0);
    }
}

bool czekaj_na_odpowiedz()
{
    if (ui::scripted()) {
        auto& q = ui::script().question_answers;
        if (q.empty()) {
            if (ui::Surface* s = ui::try_surface("frm16")) s->hide();
            return true;
        }
        bool yes = q.front();
        q.pop_front();
        if (yes)
            ptak_Click();
        else
            pnie_Click();
        return yes;
    }
    komunikaty.koniec_zadany = false;
    QPointer<ui::Surface> s = ui::try_surface("frm16");
    while (s && s->isVisible() && !komunikaty.koniec_zadany) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !komunikaty.koniec_zadany;
}

void set_program_end_for_tests(std::function<void()> hook) { g_end_hook = std::move(hook); }
bool end_requested() { return komunikaty.koniec_zadany; }

bool zapytaj(const std::string& text)
{
    komunikaty.odpowiedz_tak = 0;
    komunikaty.tylko_odpowiedz = true;
    pytanie(text);
    czekaj_na_odpowiedz();
    komunikaty.tylko_odpowiedz = false;
    return komunikaty.odpowiedz_tak == 1;
}
