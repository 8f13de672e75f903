// Controls by name and index, and the handlers of their events.
#include <QApplication>
#include <QCalendarWidget>
#include <QListWidget>
#include <QPointer>
#include <cstdio>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "ui/internal.h"

namespace ui {

namespace {

// Control indices below this are kept in arrays per name; others in a map.
constexpr int kDenseIndices = 16384;
// The arrays come in blocks made as indices are first used, never moved or grown: the list's
// rows number from page·1000, so a page's rows take one or two blocks, not everything below.
constexpr int kBlock = 256;
using LabelBlock = std::array<std::unique_ptr<Label>, kBlock>;

// One entry serves all indices of a name: the labels are owned here, one slot per index, while
// handlers and the tooltip function belong to the name and get the index as an argument.
struct NameEntry {
    std::string text;
    std::vector<std::unique_ptr<LabelBlock>> dense;
    // Holds negative indices and those from 16384 up. Rehashing an unordered_map does not move its
    // elements, so a slot's address stays valid while other indices are added.
    std::unordered_map<int, std::unique_ptr<Label>> sparse;
    std::map<Ev, Handler> handlers;
    std::function<std::string(int)> tooltip;
};

// With is_transparent here and std::equal_to<> in the map, find() takes a string_view directly and
// a lookup builds no std::string.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

struct WidgetKey {
    int id;
    int index;
    bool operator==(const WidgetKey&) const = default;
};
struct WidgetKeyHash {
    // The index goes through unsigned first, so a negative one is not sign-extended over the upper
    // bits of a 64-bit size_t.
    size_t operator()(const WidgetKey& k) const { return size_t(k.id) * 1000003u + size_t(unsigned(k.index)); }
};

struct Registry {
    // Appending to a deque leaves references to its elements valid, so an entry or a text()
    // reference survives the interning of further names.
    std::deque<NameEntry> names;  // by name id; ids stay valid for the whole run
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> ids;
    // A QPointer turns null when its widget is deleted, so an entry can outlive its widget; each
    // reader has to allow for a null here.
    std::unordered_map<WidgetKey, QPointer<QWidget>, WidgetKeyHash> widgets;
    // Depth of running fire() calls; it goes above 1 when a handler fires another event.
    int busy = 0;
};

// The registry is built on first use, so a Name constructed during static initialization already
// finds it.
Registry& reg()
{
    static Registry r;
    return r;
}

// The id of a name, or -1 when no control or handler ever had it.
int id_of(std::string_view name)
{
    auto& ids = reg().ids;
    auto it = ids.find(name);
    return it == ids.end() ? -1 : it->second;
}

// The id is the position in `names`: the first name gets 0, the next 1. Entries are only ever
// appended, which is what lets ids be stored in labels and Name objects.
int intern(std::string_view name)
{
    auto& r = reg();
    if (auto it = r.ids.find(name); it != r.ids.end()) return it->second;
    int id = int(r.names.size());
    r.names.emplace_back().text = std::string(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

// The owning place of a label; null when there is none and `make` is false.
std::unique_ptr<Label>* label_place(int id, int index, bool make)
{
    if (id < 0) return nullptr;
    NameEntry& e = reg().names[size_t(id)];
    if (index >= 0 && index < kDenseIndices) {
        // Index 5003 falls in block 19 (19 * 256 = 4864) at offset 139.
        const size_t block = size_t(index) / kBlock;
        if (block >= e.dense.size() || !e.dense[block]) {
            if (!make) return nullptr;
            // All 64 block pointers are made at once, but they stay null until an index in their
            // block is used; only the block needed now is allocated.
            if (block >= e.dense.size()) e.dense.resize(kDenseIndices / kBlock);
            e.dense[block] = std::make_unique<LabelBlock>();
        }
        return &(*e.dense[block])[size_t(index) % kBlock];
    }
    // operator[] adds an empty slot when the index is new; the caller has to fill it. Without
    // `make` the map is left as it was.
    if (make) return &e.sparse[index];
    auto it = e.sparse.find(index);
    return it == e.sparse.end() ? nullptr : &it->second;
}

Label* label_at_key(int id, int index)
{
    auto* p = label_place(id, index, false);
    return p ? p->get() : nullptr;
}

// Deletes a label that is no longer on any surface.
void erase_label(Label* l)
{
    // Must come before the reset, or the watch list would keep a pointer to a deleted label.
    detail::unwatch(l);
    // The slot is emptied only if it still owns this very label. The label is not taken off its
    // surface here, so callers do that first.
    if (auto* p = label_place(l->name_id, l->index, false); p && p->get() == l) p->reset();
}

QWidget* widget_at_key(int id, int index)
{
    if (id < 0) return nullptr;
    auto& ws = reg().widgets;
    auto it = ws.find(WidgetKey{id, index});
    return it == ws.end() ? nullptr : it->second.data();
}

std::string describe(std::string_view name, int index) { return std::string(name) + "(" + std::to_string(index) + ")"; }

// Hides a widget, drops it and everything on it from the registry, deletes it later.
void retire(QWidget* w)
{
    if (!w) return;
    auto& ws = reg().widgets;
    for (auto it = ws.begin(); it != ws.end();) {
        QWidget* x = it->second.data();
        // Entries whose widget is already gone are dropped in the same pass. A null x is caught
        // first, so isAncestorOf() gets only live widgets.
        if (!x || x == w || w->isAncestorOf(x)) {
            if (auto* s = dynamic_cast<Surface*>(x)) detail::forget_labels(s);
            it = ws.erase(it);
        } else {
            ++it;
        }
    }
    w->hide();
    // The deletion waits for the event loop, so a control can be replaced from inside one of its
    // own event handlers without being destroyed under the running call.
    w->deleteLater();
}

// What a failed lookup does: see set_lookup_failure_handler().
std::function<void(const std::string&)>& failure_handler()
{
    static std::function<void(const std::string&)> h;
    return h;
}

// An installed failure handler takes precedence over both build variants. Without one a debug
// build stops at qFatal, while a release build logs and returns, so callers still have to deal
// with the missing control.
void report_missing(std::string_view kind, std::string_view name, int index)
{
    std::string what = "no " + std::string(kind) + " " + describe(name, index);
    if (failure_handler()) {
        failure_handler()(what);
        return;
    }
#ifndef NDEBUG
    qFatal("%s", what.c_str());
#else
    // Release: one line per control, so a loop over missing rows does not flood the log.
    static std::unordered_map<std::string, int, TextHash, std::equal_to<>> told;
    // The key is the whole message, so the same name with another index, or looked up as another
    // kind, gets a line of its own.
    if (told.emplace(what, 1).second)
        if (auto& log = ui_hooks().log) log(what);
#endif
}

}  // namespace

// Interning registers the name even if no control has it yet, so id_ is a valid position in
// `names`. Lookups through a Name then skip hashing the text.
Name::Name(std::string_view text) : id_(intern(text)) {}

const std::string& Name::text() const { return reg().names[size_t(id_)].text; }

void set_lookup_failure_handler(std::function<void(const std::string&)> h) { failure_handler() = std::move(h); }

UiHooks& ui_hooks()
{
    static UiHooks hooks;
    return hooks;
}

// ---- registry ----------------------------------------------------------------------

namespace detail {

void register_widget(const std::string& name, int index, QWidget* w)
{
    const int id = intern(name);
    WidgetKey k{id, index};
    auto& ws = reg().widgets;
    auto it = ws.find(k);
    // Registering the same widget again must not retire it, hence the comparison with w.
    if (it != ws.end() && it->second && it->second.data() != w) retire(it->second.data());
    // A name and index stand for either a label or a widget, so a label holding this key gives
    // way; it leaves its surface before it is deleted.
    if (Label* l = label_at_key(id, index)) {
        if (l->surface) l->surface->release(l);
        erase_label(l);
    }
    // The map is searched afresh because retire() may have erased the entry that `it` pointed to.
    reg().widgets[k] = w;
}

void forget_widget(const std::string& name, int index, QWidget* w)
{
    auto& ws = reg().widgets;
    auto it = ws.find(WidgetKey{id_of(name), index});
    // A retired widget can be destroyed after its successor has taken the key. Checking for w, or
    // for a dead pointer, keeps that late call from removing the successor.
    if (it != ws.end() && (!it->second || it->second.data() == w)) ws.erase(it);
}

void forget_labels(Surface* s)
{
    for (Label* l : s->labels())
        if (l) {
            // Every label is detached and deleted during the walk; the surface's own list is
            // cleared only afterwards, so it does not change while being iterated.
            l->surface = nullptr;
            erase_label(l);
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
    // A handler that threw still counts as having run, so false means only that no handler was
    // registered.
    return true;
}

}  // namespace detail

Surface* create_window(const std::string& name, int index, const std::string& title, int x, int y, int w, int h,
                       Rgb back)
{
    auto* s = new Surface(name, index, nullptr);
    s->setWindowTitle(QString::fromStdString(title));
    s->setGeometry(x, y, w, h);
    s->set_back(back);
    // Retires an earlier window of the same name and index together with the controls on it. The
    // new window is not shown here, unlike in create_surface().
    detail::register_widget(name, index, s);
    return s;
}

Surface* create_surface(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h, Rgb back)
{
    auto* s = new Surface(name, index, parent);
    s->setGeometry(x, y, w, h);
    s->set_back(back);
    detail::register_widget(name, index, s);
    s->show();
    // Qt puts a new child above its siblings, so the overlay has to be raised again to stay on
    // top.
    detail::raise_overlay(parent);
    return s;
}

namespace {
// A surface gives a name that is the same when it is re-created, such as "overlay:menu:2"; other
// widgets are told apart by address. Either name can come back for a different parent, which is
// why the users of this name also compare parentWidget().
std::string overlay_name(QWidget* parent)
{
    if (auto* s = dynamic_cast<Surface*>(parent))
        return "overlay:" + s->control_name() + ":" + std::to_string(s->control_index());
    return "overlay:" + std::to_string(reinterpret_cast<uintptr_t>(parent));
}
}  // namespace

Surface* overlay(QWidget* parent)
{
    if (!parent) return nullptr;
    std::string name = overlay_name(parent);
    if (auto* s = dynamic_cast<Surface*>(widget_at_key(id_of(name), 0)); s && s->parentWidget() == parent) return s;
    auto* s = new Surface(name, 0, parent);
    s->make_overlay();
    // Takes the parent's size at this moment; nothing here follows a later resize.
    s->setGeometry(parent->rect());
    detail::register_widget(name, 0, s);
    s->hide();  // shown while it holds a visible label
    return s;
}

void raise_child(QWidget* w)
{
    if (!w) return;
    w->raise();
    detail::raise_overlay(w->parentWidget());
}

namespace detail {
void raise_overlay(QWidget* parent)
{
    if (!parent) return;
    if (auto* s = dynamic_cast<Surface*>(widget_at_key(id_of(overlay_name(parent)), 0));
        s && s->parentWidget() == parent && s->isVisible())
        s->raise();
}
}  // namespace detail

QWidget* try_widget(std::string_view name, int index) { return widget_at_key(id_of(name), index); }

QWidget* find_widget(std::string_view name, int index)
{
    QWidget* w = try_widget(name, index);
    if (!w) report_missing("control", name, index);
    return w;
}

Surface* try_surface(std::string_view name, int index) { return dynamic_cast<Surface*>(try_widget(name, index)); }

Surface* find_surface(std::string_view name, int index)
{
    Surface* s = try_surface(name, index);
    if (!s) report_missing("surface", name, index);
    return s;
}

namespace {
// A reference cannot be null, so after the report a missing control ends in an exception. A
// control of another type than T counts as missing too.
template <class T>
T& widget_as(std::string_view name, int index)
{
    if (auto* t = dynamic_cast<T*>(try_widget(name, index))) return *t;
    report_missing("control", name, index);
    throw std::out_of_range("no control " + describe(name, index));
}
}  // namespace

Surface& surface(std::string_view name, int index) { return widget_as<Surface>(name, index); }
TextBox& text_box(std::string_view name, int index) { return widget_as<TextBox>(name, index); }
ScrollBar& scroll_bar(std::string_view name, int index) { return widget_as<ScrollBar>(name, index); }
UpDown& up_down(std::string_view name, int index) { return widget_as<UpDown>(name, index); }
QCalendarWidget& calendar(std::string_view name, int index) { return widget_as<QCalendarWidget>(name, index); }
QListWidget& list_box(std::string_view name, int index) { return widget_as<QListWidget>(name, index); }

// An existing label is reset in place and keeps its address, so pointers to it stay valid but now
// see the new contents. With a null surface the label is registered without being placed on one.
Label& create_label(Surface* s, const std::string& name, int index, int x, int y, int w, int h,
                    const std::string& caption)
{
    const int id = intern(name);
    auto* place = label_place(id, index, true);
    Label* l = place->get();
    if (l) {
        if (l->surface) l->surface->release(l);
        detail::unwatch(l);
        *l = Label{};
    } else {
        if (auto wit = reg().widgets.find(WidgetKey{id, index}); wit != reg().widgets.end()) {
            retire(wit->second.data());
            // Erased by key, since retire() may have invalidated `wit`. The call is still needed
            // after it: for a widget already destroyed retire() gets null and returns without
            // touching the map.
            reg().widgets.erase(WidgetKey{id, index});
            place = label_place(id, index, true);  // retire() may have dropped labels of this name
        }
        *place = std::make_unique<Label>();
        l = place->get();
    }
    l->name = name;
    // name_id and index are how erase_label() finds the owning slot again, so they must match the
    // key used above.
    l->name_id = id;
    l->index = index;
    l->x = x;
    l->y = y;
    l->w = w;
    l->h = h;
    l->caption = caption;
    if (s) s->adopt(l);
    l->touch();
    return *l;
}

Label* try_label(Name name, int index)
{
    Label* l = label_at_key(name.id(), index);
    // The watch starts before the pointer is handed out, so the state compared against is the one
    // before the caller's writes.
    if (l) detail::watch(l);
    return l;
}

Label* try_label(std::string_view name, int index)
{
    // id_of() does not intern, so probing for an unknown name adds nothing to the registry.
    Label* l = label_at_key(id_of(name), index);
    if (l) detail::watch(l);
    return l;
}

Label* find_label(Name name, int index)
{
    Label* l = try_label(name, index);
    if (!l) report_missing("label", name.text(), index);
    return l;
}

Label* find_label(std::string_view name, int index)
{
    Label* l = try_label(name, index);
    if (!l) report_missing("label", name, index);
    return l;
}

void show(std::string_view name, int index, bool on)
{
    if (Label* l = find_label(name, index)) l->show(on);
}

void try_show(std::string_view name, int index, bool on)
{
    if (Label* l = try_label(name, index)) l->show(on);
}

namespace {
Label& scratch_label()
{
    // Writes to a missing label go here (after the failure was reported).
    static Label scratch;
    // Cleared on each call, so values written for one missing label do not show up for the next.
    // All callers share this object; a reference kept from an earlier miss is reset as well.
    scratch = Label{};
    return scratch;
}
}  // namespace

Label& label(Name name, int index)
{
    Label* l = find_label(name, index);
    return l ? *l : scratch_label();
}

Label& label(std::string_view name, int index)
{
    Label* l = find_label(name, index);
    return l ? *l : scratch_label();
}

void remove_label(std::string_view name, int index)
{
    auto* place = label_place(id_of(name), index, false);
    if (!place || !*place) return;
    Label* l = place->get();
    // The surface lets go of the label first, because erase_label() destroys the object.
    if (l->surface) l->surface->release(l);
    erase_label(l);
}

bool exists(std::string_view name, int index)
{
    const int id = id_of(name);
    // Uses the raw lookups, so asking neither reports a missing control nor puts a label on watch.
    return label_at_key(id, index) || widget_at_key(id, index);
}

// ---- events ---------------------------------------------------------------------------

void on(const std::string& name, Ev kind, Handler h)
{
    // One handler per name and event kind: a later call replaces the earlier one, and an empty
    // handler removes it.
    auto& m = reg().names[size_t(intern(name))].handlers;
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
void on_wheel(const std::string& name, std::function<void(int, int, int, int, int)> f)
{
    on(name, Ev::MouseWheel, [f](Event& e) { f(e.index, e.shift, e.delta, e.x, e.y); });
}
void on_key_press(const std::string& name, std::function<void(int, int)> f)
{
    // The key is passed by value, so a handler set this way cannot swallow it; that takes on() and
    // setting e.key to 0.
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

namespace {
// The pointer leads into the handler map and is good only until that handler is replaced or
// removed; fire() therefore copies before calling.
const Handler* handler_of(std::string_view name, Ev kind)
{
    const int id = id_of(name);
    if (id < 0) return nullptr;
    auto& m = reg().names[size_t(id)].handlers;
    auto h = m.find(kind);
    return h == m.end() ? nullptr : &h->second;
}
}  // namespace

bool has_handler(const std::string& name, Ev kind) { return handler_of(name, kind) != nullptr; }

void on_tooltip(const std::string& name, std::function<std::string(int index)> f)
{
    reg().names[size_t(intern(name))].tooltip = std::move(f);
}

std::string tooltip_of(std::string_view name, int index)
{
    const int id = id_of(name);
    if (id < 0) return {};
    const auto& f = reg().names[size_t(id)].tooltip;
    return f ? f(index) : std::string();
}

// The result tells whether a handler was registered and ran, not what it did. Changes the handler
// makes to `e` are visible to the caller, and exceptions pass through; fire_safely() is the
// variant that stops them.
bool fire(Ev kind, Event& e)
{
    const Handler* h = handler_of(e.name, kind);
    if (!h) return false;
    Handler copy = *h;  // the handler may replace itself
    struct Busy {
        Busy() { ++reg().busy; }
        // Running in a destructor, the decrement also happens when the handler throws, so busy()
        // does not stay true.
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
    // Copied after MouseDown has run, so that handler's changes to the event carry on into MouseUp
    // and Click, while those made by MouseUp stay in `u`.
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
    // Fires KeyPress alone, with no KeyDown before it, and drops whatever the handler leaves in
    // e.key.
    Event e{.name = name, .index = index, .key = key};
    fire(Ev::KeyPress, e);
}

void reset_for_tests()
{
    auto& r = reg();
    // Top-level widgets are collected before the map is cleared; their children go with them
    // through Qt's ownership. The QPointers turn null if deleting one window takes another along,
    // and deleting null does nothing.
    std::vector<QPointer<QWidget>> tops;
    for (auto& [k, w] : r.widgets)
        if (w && !w->parentWidget()) tops.push_back(w);
    for (auto& [k, w] : r.widgets)
        if (auto* s = dynamic_cast<Surface*>(w.data())) detail::forget_labels(s);
    r.widgets.clear();
    detail::unwatch_all();
    // The entries are emptied but not removed, so ids held by existing Name objects still fit.
    for (NameEntry& e : r.names) {
        e.dense.clear();
        e.dense.shrink_to_fit();
        e.sparse.clear();
        e.handlers.clear();
        e.tooltip = nullptr;
    }
    // Deleted at once rather than through deleteLater(), so nothing waits for an event loop. The
    // registry is already empty by now, and a forget_widget() call from a destructor finds no
    // entry.
    for (auto& w : tops) delete w.data();
    script() = Script{};
    script().on = true;
    set_wait_scale(0);
    set_main_window(nullptr);
}

}  // namespace ui
