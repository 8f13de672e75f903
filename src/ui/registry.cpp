// Controls by name and index, and the handlers of their events.
#include <QApplication>
#include <QCalendarWidget>
#include <QListWidget>
#include <QPointer>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "ui/internal.h"

namespace ui {

namespace {

struct Key {
    std::string name;
    int index;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<std::string>()(k.name) * 31 + size_t(k.index); }
};

struct Registry {
    std::unordered_map<Key, std::unique_ptr<Label>, KeyHash> labels;
    std::unordered_map<Key, QPointer<QWidget>, KeyHash> widgets;
    std::unordered_map<std::string, std::map<Ev, Handler>> handlers;
    int busy = 0;
};

Registry& reg()
{
    static Registry r;
    return r;
}

std::string describe(const std::string& name, int index)
{
    return name + "(" + std::to_string(index) + ")";
}

// Hides a widget, drops it and everything on it from the registry, deletes it later.
void retire(QWidget* w)
{
    if (!w)
        return;
    auto& ws = reg().widgets;
    for (auto it = ws.begin(); it != ws.end();) {
        QWidget* x = it->second.data();
        if (!x || x == w || w->isAncestorOf(x)) {
            if (auto* s = dynamic_cast<Surface*>(x))
                detail::forget_labels(s);
            it = ws.erase(it);
        } else {
            ++it;
        }
    }
    w->hide();
    w->deleteLater();
}

}  // namespace

void Label::touch()
{
    if (!surface)
        return;
    surface->update();
    if (surface->is_overlay())
        surface->refresh_mask_later();
}

// ---- registry ----------------------------------------------------------------------

namespace detail {

void register_widget(const std::string& name, int index, QWidget* w)
{
    Key k{name, index};
    auto& ws = reg().widgets;
    auto it = ws.find(k);
    if (it != ws.end() && it->second && it->second.data() != w)
        retire(it->second.data());
    if (auto lit = reg().labels.find(k); lit != reg().labels.end()) {
        if (lit->second->surface)
            lit->second->surface->release(lit->second.get());
        reg().labels.erase(lit);
    }
    reg().widgets[k] = w;
}

void forget_widget(const std::string& name, int index, QWidget* w)
{
    auto& ws = reg().widgets;
    auto it = ws.find(Key{name, index});
    if (it != ws.end() && (!it->second || it->second.data() == w))
        ws.erase(it);
}

void forget_labels(Surface* s)
{
    for (Label* l : s->labels())
        if (l) {
            l->surface = nullptr;
            reg().labels.erase(Key{l->name, l->index});  // deletes l
        }
    s->clear_order();
}

bool fire_safely(Ev kind, Event& e)
{
    try {
        return fire(kind, e);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "handler %s failed: %s\n", describe(e.name, e.index).c_str(), ex.what());
    } catch (...) {
        std::fprintf(stderr, "handler %s failed\n", describe(e.name, e.index).c_str());
    }
    return true;
}

}  // namespace detail

Surface* create_window(const std::string& name, int index, const std::string& title,
                       int x, int y, int w, int h, Rgb back)
{
    auto* s = new Surface(name, index, nullptr);
    s->setWindowTitle(QString::fromStdString(title));
    s->setGeometry(x, y, w, h);
    s->set_back(back);
    detail::register_widget(name, index, s);
    return s;
}

Surface* create_surface(QWidget* parent, const std::string& name, int index,
                        int x, int y, int w, int h, Rgb back)
{
    auto* s = new Surface(name, index, parent);
    s->setGeometry(x, y, w, h);
    s->set_back(back);
    detail::register_widget(name, index, s);
    s->show();
    detail::raise_overlay(parent);
    return s;
}

namespace {
std::string overlay_name(QWidget* parent)
{
    if (auto* s = dynamic_cast<Surface*>(parent))
        return "overlay:" + s->control_name() + ":" + std::to_string(s->control_index());
    return "overlay:" + std::to_string(reinterpret_cast<uintptr_t>(parent));
}
}  // namespace

Surface* overlay(QWidget* parent)
{
    if (!parent)
        return nullptr;
    std::string name = overlay_name(parent);
    if (auto* s = find_surface(name, 0); s && s->parentWidget() == parent)
        return s;
    auto* s = new Surface(name, 0, parent);
    s->make_overlay();
    s->setGeometry(parent->rect());
    detail::register_widget(name, 0, s);
    s->hide();  // shown while it holds a visible label
    return s;
}

namespace detail {
void raise_overlay(QWidget* parent)
{
    if (!parent)
        return;
    if (auto* s = find_surface(overlay_name(parent), 0); s && s->parentWidget() == parent && s->isVisible())
        s->raise();
}
}  // namespace detail

QWidget* find_widget(const std::string& name, int index)
{
    auto& ws = reg().widgets;
    auto it = ws.find(Key{name, index});
    return it == ws.end() ? nullptr : it->second.data();
}

Surface* find_surface(const std::string& name, int index)
{
    return dynamic_cast<Surface*>(find_widget(name, index));
}

namespace {
template <class T>
T& widget_as(const std::string& name, int index)
{
    if (auto* t = dynamic_cast<T*>(find_widget(name, index)))
        return *t;
    throw std::out_of_range("no control " + describe(name, index));
}
}  // namespace

Surface& surface(const std::string& name, int index) { return widget_as<Surface>(name, index); }
TextBox& text_box(const std::string& name, int index) { return widget_as<TextBox>(name, index); }
ScrollBar& scroll_bar(const std::string& name, int index) { return widget_as<ScrollBar>(name, index); }
UpDown& up_down(const std::string& name, int index) { return widget_as<UpDown>(name, index); }
QCalendarWidget& calendar(const std::string& name, int index) { return widget_as<QCalendarWidget>(name, index); }
QListWidget& list_box(const std::string& name, int index) { return widget_as<QListWidget>(name, index); }

Label& create_label(Surface* s, const std::string& name, int index,
                    int x, int y, int w, int h, const std::string& caption)
{
    Key k{name, index};
    auto& ls = reg().labels;
    Label* l;
    auto it = ls.find(k);
    if (it != ls.end()) {
        l = it->second.get();
        if (l->surface)
            l->surface->release(l);
        *l = Label{};
    } else {
        if (auto wit = reg().widgets.find(k); wit != reg().widgets.end()) {
            retire(wit->second.data());
            reg().widgets.erase(k);
        }
        auto owned = std::make_unique<Label>();
        l = owned.get();
        ls.emplace(k, std::move(owned));
    }
    l->name = name;
    l->index = index;
    l->x = x;
    l->y = y;
    l->w = w;
    l->h = h;
    l->caption = caption;
    if (s)
        s->adopt(l);
    l->touch();
    return *l;
}

Label* find_label(const std::string& name, int index)
{
    auto& ls = reg().labels;
    auto it = ls.find(Key{name, index});
    if (it == ls.end())
        return nullptr;
    it->second->touch();
    return it->second.get();
}

Label& label(const std::string& name, int index)
{
    if (Label* l = find_label(name, index))
        return *l;
    throw std::out_of_range("no label " + describe(name, index));
}

void remove_label(const std::string& name, int index)
{
    auto& ls = reg().labels;
    auto it = ls.find(Key{name, index});
    if (it == ls.end())
        return;
    if (it->second->surface) {
        it->second->touch();
        it->second->surface->release(it->second.get());
    }
    ls.erase(it);
}

bool exists(const std::string& name, int index)
{
    return reg().labels.count(Key{name, index}) || find_widget(name, index);
}

// ---- events ---------------------------------------------------------------------------

void on(const std::string& name, Ev kind, Handler h)
{
    auto& m = reg().handlers[name];
    if (h)
        m[kind] = std::move(h);
    else
        m.erase(kind);
}

void on_click(const std::string& name, std::function<void(int, int)> f)
{
    on(name, Ev::Click, [f](Event& e) { f(e.index, e.button); });
}
void on_dbl_click(const std::string& name, std::function<void(int)> f)
{
    on(name, Ev::DblClick, [f](Event& e) { f(e.index); });
}
void on_mouse_down(const std::string& name, std::function<void(int, int, int, int, int)> f)
{
    on(name, Ev::MouseDown, [f](Event& e) { f(e.index, e.button, e.shift, e.x, e.y); });
}
void on_mouse_up(const std::string& name, std::function<void(int, int, int, int, int)> f)
{
    on(name, Ev::MouseUp, [f](Event& e) { f(e.index, e.button, e.shift, e.x, e.y); });
}
void on_wheel(const std::string& name, std::function<void(int, int, int, int, int)> f)
{
    on(name, Ev::MouseWheel, [f](Event& e) { f(e.index, e.shift, e.delta, e.x, e.y); });
}
void on_key_press(const std::string& name, std::function<void(int, int)> f)
{
    on(name, Ev::KeyPress, [f](Event& e) { f(e.index, e.key); });
}
void on_key_down(const std::string& name, std::function<void(int, int, int)> f)
{
    on(name, Ev::KeyDown, [f](Event& e) { f(e.index, e.key, e.shift); });
}
void on_change(const std::string& name, std::function<void(int)> f)
{
    on(name, Ev::Change, [f](Event& e) { f(e.index); });
}
void on_lost_focus(const std::string& name, std::function<void(int)> f)
{
    on(name, Ev::LostFocus, [f](Event& e) { f(e.index); });
}
void on_up_click(const std::string& name, std::function<void(int)> f)
{
    on(name, Ev::UpClick, [f](Event& e) { f(e.index); });
}
void on_down_click(const std::string& name, std::function<void(int)> f)
{
    on(name, Ev::DownClick, [f](Event& e) { f(e.index); });
}
void on_date_click(const std::string& name, std::function<void(int, core::Day)> f)
{
    on(name, Ev::DateClick, [f](Event& e) { f(e.index, e.date); });
}

bool has_handler(const std::string& name, Ev kind)
{
    auto it = reg().handlers.find(name);
    return it != reg().handlers.end() && it->second.count(kind);
}

bool fire(Ev kind, Event& e)
{
    auto it = reg().handlers.find(e.name);
    if (it == reg().handlers.end())
        return false;
    auto h = it->second.find(kind);
    if (h == it->second.end())
        return false;
    Handler copy = h->second;  // the handler may replace itself
    struct Busy {
        Busy() { ++reg().busy; }
        ~Busy() { --reg().busy; }
    } busy_guard;
    copy(e);
    return true;
}

bool busy() { return reg().busy > 0; }

void click(const std::string& name, int index, int button, int shift, int x, int y)
{
    Event e{.name = name, .index = index, .button = button, .shift = shift, .x = x, .y = y};
    fire(Ev::MouseDown, e);
    Event u = e;
    fire(Ev::MouseUp, u);
    Event c = e;
    fire(Ev::Click, c);
}

void wheel(const std::string& name, int index, int shift, int delta, int x, int y)
{
    Event e{.name = name, .index = index, .shift = shift, .x = x, .y = y, .delta = delta};
    fire(Ev::MouseWheel, e);
}

void key_press(const std::string& name, int index, int key)
{
    Event e{.name = name, .index = index, .key = key};
    fire(Ev::KeyPress, e);
}

void reset_for_tests()
{
    auto& r = reg();
    std::vector<QPointer<QWidget>> tops;
    for (auto& [k, w] : r.widgets)
        if (w && !w->parentWidget())
            tops.push_back(w);
    for (auto& [k, w] : r.widgets)
        if (auto* s = dynamic_cast<Surface*>(w.data()))
            detail::forget_labels(s);
    r.widgets.clear();
    r.labels.clear();
    r.handlers.clear();
    for (auto& w : tops)
        delete w.data();
    script() = Script{};
    script().on = true;
    set_wait_scale(0);
    set_main_window(nullptr);
}

}  // namespace ui
