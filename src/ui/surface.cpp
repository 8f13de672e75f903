// Surfaces: paint their labels and turn mouse and key events into label events.
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QToolTip>
#include <QWheelEvent>
#include <cstdint>
#include <vector>

#include "ui/internal.h"

namespace ui {

namespace {

QColor qcolor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Edge ring colours: outer ring and inner ring, light and dark side.
const QColor kOuterLight(255, 255, 255), kOuterDark(64, 64, 64);
const QColor kInnerLight(223, 223, 223), kInnerDark(128, 128, 128);

// One 1-pixel ring: raised (light top-left), sunken (dark top-left) or both (solid).
void draw_ring(QPainter& p, const QRect& r, bool raised, bool sunken, const QColor& light, const QColor& dark,
               const QColor& solid)
{
    if (!raised && !sunken) return;
    QColor tl = raised && sunken ? solid : raised ? light : dark;
    QColor br = raised && sunken ? solid : raised ? dark : light;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
}

// ---- labels compared at the end of the turn ----

struct Watched {
    Label* label;  // null: dropped since
    // Look of the label when it was first watched; 0 and not compared for a forced entry.
    uint64_t hash;
    // Where the label stood when first watched, so that place can be repainted after a move.
    QRect rect;
    bool was_visible;
    bool forced;  // touched while not watched: repainted whatever it holds
};

// A label's watch field is its index in this list. Entries are therefore not erased one by one,
// which would shift the others: a dropped label leaves a null pointer behind.
std::vector<Watched> g_watched;
// Holds bare surface pointers, so a surface has to take its entries out before it dies.
std::vector<std::pair<Surface*, QRect>> g_uncovered;  // where removed labels stood
// True while a flush is queued, so a turn that changes many labels queues just one.
bool g_flush_posted = false;

// The running value is folded in with shifts, so the order of the mixed values matters and two
// swapped fields give another hash.
uint64_t mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t text_hash(uint64_t h, const std::string& t)
{
    for (unsigned char c : t) h = (h ^ c) * 0x100000001b3ull;
    return mix(h, t.size());
}

// What the paint of a label depends on, besides its rectangle.
uint64_t paint_hash(const Label& l)
{
    uint64_t h = text_hash(0xcbf29ce484222325ull, l.caption);
    h = text_hash(h, l.font);
    auto colour = [](Rgb c) { return uint64_t(c.r & 0xff) << 16 | uint64_t(c.g & 0xff) << 8 | uint64_t(c.b & 0xff); };
    h = mix(h, colour(l.back) << 24 | colour(l.fore));
    h = mix(h, uint64_t(uint32_t(l.font_size)) << 32 | uint32_t(l.text_w));
    h = mix(h, uint64_t(l.bold) | uint64_t(l.underline) << 1 | uint64_t(l.italic) << 7 | uint64_t(l.transparent) << 2 |
                   uint64_t(l.multiline) << 3 | uint64_t(l.wrap) << 4 | uint64_t(l.visible) << 5 |
                   uint64_t(l.enabled) << 6 | uint64_t(int(l.align)) << 8 | uint64_t(l.border & 0xff) << 16 |
                   uint64_t(l.edge & 0xff) << 24);
    return h;
}

void repaint_later(Surface* s, const QRect& r);

void post_flush()
{
    if (g_flush_posted || !qApp) return;
    g_flush_posted = true;
    QMetaObject::invokeMethod(
        qApp, [] { detail::flush_watched(); }, Qt::QueuedConnection);
}

void repaint_later(Surface* s, const QRect& r)
{
    if (r.isEmpty()) return;
    if (!qApp) {
        s->update(r);
        return;
    }
    g_uncovered.emplace_back(s, r);
    post_flush();
}

void add(Label* l, bool forced)
{
    // A surface not on screen paints whole when it shows: nothing to compare for it. An
    // overlay is hidden while nothing on it is visible, so a label on it may be what shows it.
    if (!l->surface->isVisible()) {
        if (l->surface->is_overlay()) l->surface->refresh_mask_later();
        return;
    }
    l->watch = int(g_watched.size());
    // A touched label may have been hidden just before: its place is painted either way.
    g_watched.push_back(Watched{l, forced ? 0 : paint_hash(*l), l->rect(), forced || l->visible, forced});
    post_flush();
}

// Rectangles to repaint, gathered per surface: many become their bounding rectangle, so
// a rebuild of thousands of labels does not grow a region label by label.
struct Pending {
    Surface* surface;
    QRect bound;
    std::vector<QRect> rects;
};
constexpr size_t kMaxRects = 16;

void collect(std::vector<Pending>& out, Surface* s, const QRect& r)
{
    if (r.isEmpty()) return;
    Pending* p = nullptr;
    if (!out.empty() && out.back().surface == s) p = &out.back();
    for (size_t i = 0; !p && i < out.size(); ++i)
        if (out[i].surface == s) p = &out[i];
    if (!p) p = &out.emplace_back(Pending{s, QRect(), {}});
    p->bound |= r;
    if (p->rects.size() <= kMaxRects) p->rects.push_back(r);
}

}  // namespace

void Label::touch()
{
    if (!surface || watch >= 0) return;  // a watched label is compared at the end of the turn
    if (!qApp) {
        surface->update(rect());
        return;
    }
    add(this, true);
}

namespace detail {

void watch(Label* l)
{
    if (!l->surface || l->watch >= 0 || !qApp) return;
    add(l, false);
}

void unwatch(Label* l)
{
    // The entry must still point to this label; a stale index must not drop another label's entry.
    if (l->watch >= 0 && size_t(l->watch) < g_watched.size() && g_watched[size_t(l->watch)].label == l)
        g_watched[size_t(l->watch)].label = nullptr;
    l->watch = -1;
}

void unwatch_all()
{
    for (Watched& w : g_watched)
        if (w.label) w.label->watch = -1;
    g_watched.clear();
    g_uncovered.clear();
}

void flush_watched()
{
    g_flush_posted = false;
    std::vector<Watched> list;
    list.swap(g_watched);
    std::vector<Pending> pending;
    for (const auto& [s, r] : g_uncovered) collect(pending, s, r);
    g_uncovered.clear();
    for (const Watched& w : list) {
        Label* l = w.label;
        if (!l) continue;
        l->watch = -1;
        Surface* s = l->surface;
        if (!s) continue;
        if (!w.forced && l->rect() == w.rect && paint_hash(*l) == w.hash) continue;
        if (w.was_visible) collect(pending, s, w.rect);
        if (l->visible && w.rect != l->rect())
            collect(pending, s, l->rect());
        else if (l->visible && !w.was_visible)
            collect(pending, s, l->rect());
        if (s->is_overlay()) s->refresh_mask_later();
    }
    for (const Pending& p : pending) {
        if (p.rects.size() > kMaxRects) {
            p.surface->update(p.bound);
        } else {
            for (const QRect& r : p.rects) p.surface->update(r);
        }
    }
}

// Border kind: 0 none, 1 a thin dark line, 2 a thick black line.
// Edge code, four bits: 1 outer ring raised, 2 outer ring sunken, 4 inner ring raised,
// 8 inner ring sunken; a ring both raised and sunken is drawn solid (black outside, white
// inside), so 15 is a strong double outline that marks an active button.
// Rings keep their places whether or not the other is drawn, so every code looks different.
QRect draw_frame(QPainter& p, QRect r, int border, int edge)
{
    // The returned rectangle is what the frame leaves for the text. Border 1 takes one pixel on
    // each side, border 2 two, and a nonzero edge code two more: border 1 with edge 5 leaves the
    // text three pixels in from each side.
    if (border == 1) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(40, 40, 40));
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(40, 40, 40));
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), QColor(40, 40, 40));
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), QColor(40, 40, 40));
        r.adjust(1, 1, -1, -1);
    } else if (border >= 2) {
        QColor c(0, 0, 0);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 2), c);
        // bottom() is the last row inside, so a line two pixels thick starts one row above it; the
        // right side does the same.
        p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), c);
        p.fillRect(QRect(r.left(), r.top(), 2, r.height()), c);
        p.fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), c);
        r.adjust(2, 2, -2, -2);
    }
    edge &= 15;
    if (edge) {
        draw_ring(p, r, edge & 1, edge & 2, kOuterLight, kOuterDark, QColor(0, 0, 0));
        r.adjust(1, 1, -1, -1);
        draw_ring(p, r, edge & 4, edge & 8, kInnerLight, kInnerDark, QColor(255, 255, 255));
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

QString display_text(const std::string& caption)
{
    QString s = QString::fromStdString(caption);
    if (s.contains(QLatin1Char('\r'))) {
        // Pairs go first, otherwise the second replacement would turn one line end into two.
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return s;
}

// The bits add up: Shift with Alt gives 5.
int shift_bits(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int button_code(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int key_code(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // 65..90
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;  // 48..57
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: return k & 0xffff;
    }
}

int char_code(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    QString t = e->text();
    if (t.isEmpty()) return 0;
    return t.at(0).unicode();
}

KeyFired fire_key(const std::string& name, int index, const QKeyEvent* e, bool stop_when_swallowed)
{
    KeyFired k;
    Event down;
    down.name = name;
    down.index = index;
    down.key = key_code(e->key());
    down.shift = shift_bits(e->modifiers());
    k.any = fire_safely(Ev::KeyDown, down);
    k.swallowed = down.key == 0;
    if (k.swallowed && stop_when_swallowed) return k;
    k.ch = char_code(e);
    if (k.ch) {
        Event press;
        press.name = name;
        press.index = index;
        press.key = k.ch;
        k.any = fire_safely(Ev::KeyPress, press) || k.any;
        k.swallowed = k.swallowed || press.key == 0;
    }
    return k;
}

}  // namespace detail

QString fit_caption(const QString& text, const QFontMetrics& fm, int width)
{
    if (text.contains(QLatin1Char('\n'))) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) line = fit_caption(line, fm, width);
        return lines.join(QLatin1Char('\n'));
    }
    if (fm.horizontalAdvance(text) <= width) return text;
    // Blanks around the text give way first.
    const QString trimmed = text.trimmed();
    if (trimmed.size() != text.size() && fm.horizontalAdvance(trimmed) <= width) return trimmed;
    // A number at the end (a price, with or without "zł.") stays whole; the text before it
    // gives way.
    static const QRegularExpression number(QStringLiteral("(?:^|\\s+)-?\\d+(?:[.,]\\d+)?(?:\\s*zł\\.?)?\\s*$"));
    QRegularExpressionMatch m = number.match(text);
    if (m.hasMatch()) {
        if (m.capturedStart() == 0) return text;  // a number alone is never shortened
        QString tail = text.mid(m.capturedStart());
        int room = width - fm.horizontalAdvance(tail);
        if (room <= fm.horizontalAdvance(QChar(0x2026))) return tail.trimmed();
        return fm.elidedText(text.left(m.capturedStart()), Qt::ElideRight, room) + tail;
    }
    return fm.elidedText(text, Qt::ElideRight, width);
}

Surface::Surface(const std::string& name, int index, QWidget* parent) : QWidget(parent), name_(name), index_(index)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

Surface::~Surface()
{
    // A queued flush would otherwise call update() through a pointer to a destroyed surface.
    std::erase_if(g_uncovered, [this](const auto& u) { return u.first == this; });
    detail::forget_labels(this);
    detail::forget_widget(name_, index_, this);
}

// An overlay paints no background, so it may no longer claim to be opaque; without focus it leaves
// the keyboard to the widgets under it.
void Surface::make_overlay()
{
    overlay_ = true;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
}

void Surface::refresh_mask()
{
    mask_pending_ = false;
    if (!overlay_) return;
    QRegion r;
    for (const Label* l : order_)
        if (l && l->visible && l->w > 0 && l->h > 0) r += QRect(l->x, l->y, l->w, l->h);
    QRegion covered = isVisible() ? (mask().isEmpty() ? QRegion(rect()) : mask()) : QRegion();
    if (r.isEmpty()) {
        hide();
    } else {
        if (parentWidget()) setGeometry(parentWidget()->rect());
        setMask(r);
        show();
        raise();
    }
    expose_below(covered - r);
}

// Qt repaints the window where an overlay's mask shrinks, but not the widgets inside the
// window there (the list viewport, its pages, the scroll bar), which then keep showing what
// the overlay drew. Each of them is told to paint that part again.
void Surface::expose_below(const QRegion& uncovered)
{
    QWidget* parent = parentWidget();
    if (!parent || uncovered.isEmpty()) return;
    QRegion in_parent = uncovered.translated(pos());
    parent->update(in_parent);
    const QList<QWidget*> below = parent->findChildren<QWidget*>();
    for (QWidget* w : below) {
        if (w == this || isAncestorOf(w) || w->isWindow() || !w->isVisible()) continue;
        QRegion local = in_parent.translated(-w->mapTo(parent, QPoint(0, 0))) & w->rect();
        if (!local.isEmpty()) w->update(local);
    }
}

void Surface::refresh_mask_later()
{
    if (mask_pending_) return;
    mask_pending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { refresh_mask(); }, Qt::QueuedConnection);
}

void Surface::set_back(Rgb c)
{
    back_ = c;
    update();
}

// The slot is the label's place in the paint order; a later label is painted over an earlier one.
void Surface::adopt(Label* l)
{
    l->surface = this;
    l->slot = int(order_.size());
    order_.push_back(l);
}

void Surface::release(Label* l)
{
    if (l->slot >= 0 && size_t(l->slot) < order_.size() && order_[l->slot] == l) {
        order_[l->slot] = nullptr;
        ++dead_;
    }
    // Where it was painted: where it stood when first reached this turn, and where it stands.
    if (l->watch >= 0 && size_t(l->watch) < g_watched.size() && g_watched[size_t(l->watch)].label == l) {
        const Watched& w = g_watched[size_t(l->watch)];
        if (w.was_visible) repaint_later(this, w.rect);
    }
    detail::unwatch(l);
    if (l->visible) repaint_later(this, l->rect());
    l->surface = nullptr;
    l->slot = -1;
    if (overlay_) refresh_mask_later();
    if (dead_ > 64 && dead_ * 2 > order_.size()) compact();
}

void Surface::compact()
{
    // Labels move forward without changing their relative order, so what covers what stays the
    // same, and each slot is rewritten to match.
    size_t j = 0;
    for (Label* l : order_)
        if (l) {
            l->slot = int(j);
            order_[j++] = l;
        }
    order_.resize(j);
    dead_ = 0;
}

// Leaves the labels' own surface and slot fields as they were.
void Surface::clear_order()
{
    order_.clear();
    dead_ = 0;
}

Label* Surface::label_at(QPoint p) const
{
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Label* l = *it;
        if (l && l->visible && p.x() >= l->x && p.y() >= l->y && p.x() < l->x + l->w && p.y() < l->y + l->h) return l;
    }
    return nullptr;
}

void Surface::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect dirty = e->rect();
    if (!overlay_) p.fillRect(dirty, qcolor(back_));
    for (const Label* l : order_) {
        if (!l || !l->visible || l->w <= 0 || l->h <= 0) continue;
        QRect r(l->x, l->y, l->w, l->h);
        if (!r.intersects(dirty)) continue;
        if (!l->transparent) p.fillRect(r, qcolor(l->back));
        QRect inner = detail::draw_frame(p, r, l->border, l->edge);
        if (l->caption.empty()) continue;
        p.save();
        p.setClipRect(r);
        p.setFont(font_for(l->font, l->font_size, l->bold));
        if (l->underline || l->italic) {
            QFont f = p.font();
            f.setUnderline(l->underline);
            f.setItalic(l->italic);
            p.setFont(f);
        }
        QColor fore = qcolor(l->fore);
        if (!l->enabled) {
            QColor b = qcolor(l->back);
            fore = QColor((fore.red() + b.red() * 2) / 3, (fore.green() + b.green() * 2) / 3,
                          (fore.blue() + b.blue() * 2) / 3);
        }
        p.setPen(fore);
        int flags = l->align == Align::Center  ? Qt::AlignHCenter
                    : l->align == Align::Right ? Qt::AlignRight
                                               : Qt::AlignLeft;
        inner.adjust(1, 0, -1, 0);
        if (l->text_w > 0) inner.setRight(std::min(inner.right(), r.left() + l->text_w - 2));
        QString text = detail::display_text(l->caption);
        if (l->multiline && l->text_w == 0) {
            flags |= Qt::AlignTop;
            if (p.fontMetrics().boundingRect(inner, flags | Qt::TextWordWrap, text).height() <= inner.height()) {
                flags |= Qt::TextWordWrap;
            } else {
                // Wrapped it would not fit: its own lines, in a slightly smaller type when
                // that makes them fit, cut at their end otherwise.
                QFont f = p.font();
                const int px = f.pixelSize();
                for (int smaller = px - 1; px > 0 && smaller >= px * 4 / 5; --smaller) {
                    bool fits = true;
                    for (const QString& line : text.split(QLatin1Char('\n')))
                        fits = fits && p.fontMetrics().horizontalAdvance(line) <= inner.width();
                    if (fits) break;
                    f.setPixelSize(smaller);
                    p.setFont(f);
                }
                text = fit_caption(text, p.fontMetrics(), inner.width());
            }
        } else if (l->wrap) {
            flags |= Qt::AlignVCenter | Qt::TextWordWrap;
        } else {
            flags |= l->multiline ? Qt::AlignTop : Qt::AlignVCenter;
            text = fit_caption(text, p.fontMetrics(), inner.width());
        }
        p.drawText(inner, flags, text);
        p.restore();
    }
}

void Surface::mousePressEvent(QMouseEvent* e)
{
    QPoint pos = e->position().toPoint();
    Label* l = label_at(pos);
    Event ev;
    ev.button = detail::button_code(e->button());
    ev.shift = detail::shift_bits(e->modifiers());
    if (l) {
        if (!l->enabled) {
            // Leaves no press on record, so the release that follows does nothing.
            pressed_index_ = -1;
            pressed_on_surface_ = false;
            return;
        }
        // The name and index are kept, not the pointer, because a handler may remove the label
        // before the button is released.
        pressed_name_ = l->name;
        pressed_index_ = l->index;
        pressed_on_surface_ = false;
        ev.name = l->name;
        ev.index = l->index;
        ev.x = (pos.x() - l->x) * kTwips;
        ev.y = (pos.y() - l->y) * kTwips;
    } else {
        pressed_name_ = name_;
        pressed_index_ = index_;
        pressed_on_surface_ = true;
        ev.name = name_;
        ev.index = index_;
        ev.x = pos.x() * kTwips;
        ev.y = pos.y() * kTwips;
    }
    // Comes last, so the press is fully on record if the handler lets other events in.
    detail::fire_safely(Ev::MouseDown, ev);
}

void Surface::mouseDoubleClickEvent(QMouseEvent* e)
{
    QPoint pos = e->position().toPoint();
    Label* l = label_at(pos);
    std::string name = l ? l->name : name_;
    if (l && !l->enabled) return;
    if (!has_handler(name, Ev::DblClick)) {
        mousePressEvent(e);  // a quick second click counts as a click
        return;
    }
    mousePressEvent(e);
    Event ev;
    ev.name = name;
    ev.index = l ? l->index : index_;
    detail::fire_safely(Ev::DblClick, ev);
    suppress_click_ = true;
}

void Surface::mouseReleaseEvent(QMouseEvent* e)
{
    if (pressed_index_ < 0 && !pressed_on_surface_) return;
    QPoint pos = e->position().toPoint();
    Event ev;
    ev.name = pressed_name_;
    ev.index = pressed_index_;
    ev.button = detail::button_code(e->button());
    ev.shift = detail::shift_bits(e->modifiers());
    bool over = false;
    Label* target = pressed_on_surface_ ? nullptr : try_label(pressed_name_, pressed_index_);
    if (pressed_on_surface_) {
        ev.x = pos.x() * kTwips;
        ev.y = pos.y() * kTwips;
        over = rect().contains(pos) && !label_at(pos);
    } else if (target) {
        ev.x = (pos.x() - target->x) * kTwips;
        ev.y = (pos.y() - target->y) * kTwips;
        over = label_at(pos) == target;
    }
    pressed_index_ = -1;
    pressed_on_surface_ = false;
    Event up = ev;
    detail::fire_safely(Ev::MouseUp, up);
    if (over && !suppress_click_) {
        Event c = ev;
        detail::fire_safely(Ev::Click, c);
    }
    suppress_click_ = false;
}

void Surface::wheelEvent(QWheelEvent* e)
{
    QPoint pos = e->position().toPoint();
    QPoint d = e->angleDelta();
    // Qt turns Alt+wheel into a sideways turn; the program wants the turn itself.
    int delta = d.y() != 0 ? d.y() : d.x();
    Event ev;
    ev.shift = detail::shift_bits(e->modifiers());
    ev.delta = delta;
    Label* l = label_at(pos);
    if (l && has_handler(l->name, Ev::MouseWheel)) {
        ev.name = l->name;
        ev.index = l->index;
        ev.x = (pos.x() - l->x) * kTwips;
        ev.y = (pos.y() - l->y) * kTwips;
    } else {
        // This surface, or the nearest surface below it that takes the wheel.
        QWidget* at = this;
        QPoint p = pos;
        Surface* s = nullptr;
        while (at) {
            s = dynamic_cast<Surface*>(at);
            if (s && has_handler(s->name_, Ev::MouseWheel)) break;
            s = nullptr;
            p = at->mapToParent(p);
            at = at->isWindow() ? nullptr : at->parentWidget();
        }
        if (!s) {
            e->ignore();
            return;
        }
        ev.name = s->name_;
        ev.index = s->index_;
        ev.x = p.x() * kTwips;
        ev.y = p.y() * kTwips;
    }
    detail::fire_safely(Ev::MouseWheel, ev);
    e->accept();
}

void Surface::keyPressEvent(QKeyEvent* e)
{
    if (!detail::fire_key(name_, index_, e, false).any) e->ignore();
}

void Surface::closeEvent(QCloseEvent* e)
{
    // The input filter does not stop close events, so they are refused here while a handler or a
    // wait is still running and may yet use the window.
    if (busy() || detail::waiting()) {
        e->ignore();
        return;
    }
    Event ev;
    ev.name = name_;
    ev.index = index_;
    // The handler can keep the window open by setting cancel in the event.
    detail::fire_safely(Ev::Close, ev);
    if (ev.cancel)
        e->ignore();
    else
        e->accept();
}

bool Surface::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const Label* l = label_at(help->pos());
    const std::string text = l ? tooltip_for(*l) : std::string();
    if (text.empty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(help->globalPos(), QString::fromStdString(text), this, l->rect());
    }
    return true;
}

std::string tooltip_for(const Label& l)
{
    std::string text = tooltip_of(l.name, l.index);
    if (text.empty())
        if (auto& f = ui_hooks().tooltip)
            if (const char* t = f(l)) text = t;
    return text;
}

bool help_at(QPoint global)
{
    auto& f = ui_hooks().help;
    if (!f) return false;
    const Surface* s = nullptr;
    QWidget* under = QApplication::widgetAt(global);
    // Some platforms answer only for a window that has been activated; look among them all then.
    const auto tops = QApplication::topLevelWidgets();
    for (auto it = tops.rbegin(); !under && it != tops.rend(); ++it) {
        QWidget* t = *it;
        if (!t->isVisible() || !t->geometry().contains(global)) continue;
        under = t->childAt(t->mapFromGlobal(global));
        if (!under) under = t;
    }
    for (QWidget* w = under; w && !s; w = w->parentWidget()) s = dynamic_cast<const Surface*>(w);
    if (s && s->is_overlay()) {
        // The overlay takes the pointer only over its own labels; below them lies the window.
        const Label* l = s->label_at(s->mapFromGlobal(global));
        if (!l) s = dynamic_cast<const Surface*>(s->parentWidget());
    }
    // A window of its own (a change window) answers for itself when the pointer is elsewhere.
    const auto* active = dynamic_cast<const Surface*>(QApplication::activeWindow());
    if (active && (!s || s->window() != active)) {
        f(*active, nullptr);
        return true;
    }
    if (!s) return false;
    f(*s, s->label_at(s->mapFromGlobal(global)));
    return true;
}

namespace {

class HelpKey : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1)
            return QObject::eventFilter(o, e);
        // Each widget up the chain sees the same key; take it once, where it was sent first.
        if (!o->isWidgetType() || detail::waiting()) return false;
        return help_at(QCursor::pos());
    }
};

}  // namespace

void install_help_key()
{
    static HelpKey* filter = nullptr;
    if (filter || !qApp) return;
    filter = new HelpKey;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace ui
