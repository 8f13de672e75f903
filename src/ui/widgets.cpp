// Real Qt widgets for the controls whose behaviour is a widget's own.
#include <algorithm>
#include <QCalendarWidget>
#include <QLocale>
#include <QTextCharFormat>
#include <QKeyEvent>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/internal.h"

namespace ui {

namespace {

// Last step shared by the create functions. The widget arrives already parented and is registered
// under name and index before it shows. The explicit show() is needed because Qt keeps a child
// added to a visible parent hidden. The overlay is raised last, since a new child is stacked above
// its siblings and would cover it.
template <class T>
T* place(T* w, const std::string& name, int index, int x, int y, int wd, int h)
{
    w->setGeometry(x, y, wd, h);
    detail::register_widget(name, index, w);
    w->show();
    detail::raise_overlay(w->parentWidget());
    return w;
}

// For events that carry only name and index; button, key and the rest keep their zero defaults.
// The Event is local, so whatever a handler writes into it is dropped.
void fire_simple(Ev kind, const std::string& name, int index)
{
    Event e;
    e.name = name;
    e.index = index;
    detail::fire_safely(kind, e);
}

}  // namespace

TextBox::TextBox(const std::string& name, int index, QWidget* parent) : QLineEdit(parent), name_(name), index_(index)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!quiet_) fire_simple(Ev::Change, name_, index_);
    });
}

std::string TextBox::value() const { return text().toStdString(); }

void TextBox::set_value(const std::string& t)
{
    // setText() emits its signal before it returns, so the flag needs to stand only around this
    // call.
    quiet_ = true;
    setText(QString::fromStdString(t));
    quiet_ = false;
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    // A swallowed key and Enter never reach the box itself.
    const detail::KeyFired k = detail::fire_key(name_, index_, e, true);
    if (k.swallowed) return;
    if (k.ch == 13) {
        // An Enter no handler of the box took is the window's (its main key).
        if (!k.any) e->ignore();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    // The base class goes first, so the handler finds the box with its focus state already
    // updated.
    QLineEdit::focusInEvent(e);
    fire_simple(Ev::GotFocus, name_, index_);
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    fire_simple(Ev::LostFocus, name_, index_);
}

ScrollBar::ScrollBar(const std::string& name, int index, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), name_(name), index_(index)
{
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (!quiet_) fire_simple(Ev::Change, name_, index_);
    });
}

// Qt clamps v to the bar's range: with a maximum of 300, set_value(500) leaves 300. Narrowing the
// range directly can still move the value and fire Change, as quiet_ is false then.
void ScrollBar::set_value(int v)
{
    quiet_ = true;
    setValue(v);
    quiet_ = false;
}

UpDown::UpDown(const std::string& name, int index, QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (auto* b : {up, down}) {
        // Both buttons stretch and share the height equally: a control 48 pixels high gives 24 to
        // each.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Keeps the keyboard focus where it was, so pressing an arrow causes no LostFocus in a
        // text box being edited.
        b->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(b);
    }
    // name and index are captured by copy because the constructor's references are gone by the
    // time of a click.
    connect(up, &QToolButton::clicked, this, [name, index] { fire_simple(Ev::UpClick, name, index); });
    connect(down, &QToolButton::clicked, this, [name, index] { fire_simple(Ev::DownClick, name, index); });
}

TextBox* create_text_box(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h)
{
    return place(new TextBox(name, index, parent), name, index, x, y, w, h);
}

ScrollBar* create_scroll_bar(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h)
{
    return place(new ScrollBar(name, index, parent), name, index, x, y, w, h);
}

UpDown* create_up_down(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h)
{
    return place(new UpDown(name, index, parent), name, index, x, y, w, h);
}

QCalendarWidget* create_calendar(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h)
{
    auto* c = new QCalendarWidget(parent);
    // Month and day names in Polish whatever the system's locale.
    c->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    // Without week numbers, and a point smaller, the days' names ("niedz.") fit their columns.
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QTextCharFormat days = c->headerTextFormat();
    // The fonts here are sized in pixels (pointSizeF() is -1 then): a point is 96/72 of one.
    QFont small = c->font();
    if (small.pixelSize() > 0)
        small.setPixelSize(std::max(1, qRound(small.pixelSize() - 96.0 / 72.0)));
    else if (small.pointSizeF() > 1)
        small.setPointSizeF(small.pointSizeF() - 1);
    days.setFont(small);
    c->setHeaderTextFormat(days);
    QObject::connect(c, &QCalendarWidget::clicked, c, [name, index](QDate d) {
        Event e;
        e.name = name;
        e.index = index;
        e.date = core::make_day(d.year(), d.month(), d.day());
        detail::fire_safely(Ev::DateClick, e);
    });
    return place(c, name, index, x, y, w, h);
}

QListWidget* create_list_box(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h)
{
    auto* l = new QListWidget(parent);
    QObject::connect(l, &QListWidget::itemClicked, l, [name, index] {
        Event e;
        e.name = name;
        // This is the list's own index in its control array, not the clicked row; a handler has to
        // ask the list for the row.
        e.index = index;
        e.button = 1;
        detail::fire_safely(Ev::Click, e);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [name, index] { fire_simple(Ev::DblClick, name, index); });
    return place(l, name, index, x, y, w, h);
}

void set_widget_look(QWidget* w, const std::string& font, int size, bool bold, Rgb back, Rgb fore)
{
    w->setFont(font_for(font, size, bold));
    QPalette p = w->palette();
    // Widgets draw their background from different roles, text boxes and lists from Base, plain
    // ones from Window, so all three get the same colour.
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
        p.setColor(role, QColor(back.r, back.g, back.b));
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(role, QColor(fore.r, fore.g, fore.b));
    w->setPalette(p);
    // Without this a plain child widget would let its parent show through instead of painting the
    // Window colour.
    w->setAutoFillBackground(true);
}

}  // namespace ui
