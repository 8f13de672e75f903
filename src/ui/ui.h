#pragma once
// The thin layer over Qt that the rest of the program uses.
//
// Windows and panels are surfaces (one QWidget each); almost every control on them is a
// windowless label: plain data, painted by its surface, addressed by name and index.
//
//   ui::Surface* w = ui::create_window("efrm1", 0, "Taryfik", 0, 0, 970, 700, ui::rgb(170,170,170));
//   ui::Surface* page = ui::create_surface(w, "ww", 3, 0, 0, 465, 5400, ui::rgb(170,170,170));
//   ui::Label& l = ui::create_label(w, "edata", 3, 142, 7, 435, 48, "- Wybierz kasę -");
//   l.back = ui::rgb(225,225,225); l.font_size = 18; l.align = ui::Align::Center;
//   ui::label("edata", 3).caption = "Smakosz / Kasa1";   // repaints at the next event-loop turn
//   static const ui::Name kNazwa("enazwa");               // hot paths: no text hashed per lookup
//   ui::label(kNazwa, 1005).back = ui::rgb(255, 150, 150);
//
//   ui::on_click("edata", [](int index, int button) { ... });            // fires on release
//   ui::on_mouse_down("enazwa", [](int index, int button, int shift, int x, int y) { ... });
//   ui::on_wheel("ww", [](int page, int shift, int delta, int x, int y) { ... });
//   ui::on("etc", ui::Ev::KeyPress, [](ui::Event& e) { if (e.key == 13) e.key = 0; });
//
//   int k = ui::popup("Zapisz|Pobierz|-|Wyślij");   // 0, 1, 3; negative when dismissed
//   ui::wait(1099);                                   // repaints, takes no input
//
// Tests (offscreen): scripting is on and the wait scale is 0 by default there, so nothing
// opens a real menu or dialog and nothing sleeps.
//   ui::reset_for_tests();                          // drops all controls, handlers, queues
//   ui::script().popup_answers.push_back(2);        // next popup answers 2
//   ui::script().file_answers.push_back("a.jpg");   // next file dialog; "" = cancelled
//   ui::click("edata", 3);                          // MouseDown, MouseUp, Click with button 1
//   EXPECT_EQ(ui::script().popups_shown.back()[0], "Zapisz");
//
// Positions of mouse events are twips (15 per pixel) relative to the control.
// Shift state bits: 1 Shift, 2 Ctrl, 4 Alt. Buttons: 1 left, 2 right, 4 middle.
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"

class QCalendarWidget;
class QFileDialog;
class QFontMetrics;
class QListWidget;

namespace ui {

constexpr int kTwips = 15;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb rgb(int r, int g, int b) { return Rgb{r, g, b}; }

enum class Align { Left, Center, Right };

class Surface;

// A windowless label. Change fields freely; the change shows at the next event-loop turn
// when the label was reached through create_label(), label() or find_label() in the same
// turn, or after touch() otherwise. Only what changed is painted again: a label reached but
// left as it was costs no paint, a changed one repaints its own rectangle (old and new).
struct Label {
    std::string name;
    int index = 0;
    int x = 0, y = 0, w = 0, h = 0;  // pixels on the owning surface
    std::string caption;             // plain text; CR LF, CR and LF each break a line
    Rgb back = rgb(240, 240, 240);
    Rgb fore = rgb(0, 0, 0);
    std::string font;   // as the program names it; empty: default font
    int font_size = 0;  // points; 0: default size
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool transparent = false;  // background not painted
    bool multiline = false;    // text from the top, wraps; otherwise centred vertically
    bool wrap = false;         // not multiline: a text too wide wraps, still centred vertically
    int text_w = 0;            // > 0: the caption keeps to this many pixels from the left,
                               // on one line (the row's other cells lie over the rest)
    Align align = Align::Left;
    int border = 0;  // border kind 0..2 (0 none, 1 thin, 2 thick)
    int edge = 0;    // edge code 0..15 (see the frame drawing in surface.cpp)
    bool visible = true;
    bool enabled = true;
    int value = 0;    // free integer for control arrays that need one
    std::string tag;  // free text tag

    Surface* surface = nullptr;  // owner; set by create_label
    int slot = -1;               // place in the owner's paint order (internal)
    int name_id = -1;            // the registry's id of the name (internal)
    int watch = -1;              // place in the list of labels to compare (internal)

    QRect rect() const { return QRect(x, y, w, h); }
    void touch();  // schedule a repaint of this label
    void show(bool on)
    {
        visible = on;
        touch();
    }  // show or hide, repainting its place
};

// A control name looked up once: lookups by Name hash no text. Names live for the whole run.
class Name {
public:
    explicit Name(std::string_view text);
    int id() const { return id_; }
    const std::string& text() const;

private:
    int id_;
};

// A window, viewport, page or panel that paints its labels in creation order.
class Surface : public QWidget {
public:
    Surface(const std::string& name, int index, QWidget* parent);
    ~Surface() override;

    const std::string& control_name() const { return name_; }
    int control_index() const { return index_; }
    void set_back(Rgb c);
    Rgb back() const { return back_; }

    // The labels in paint order (topmost last). Entries may be null (replaced or removed).
    const std::vector<Label*>& labels() const { return order_; }
    // Topmost visible label containing the point (pixels of this surface), or null.
    Label* label_at(QPoint p) const;

    // Overlays: see ui::overlay(). The mask follows the visible labels.
    bool is_overlay() const { return overlay_; }
    void refresh_mask();
    void refresh_mask_later();

    // Internal: used by the registry.
    void make_overlay();
    void adopt(Label* l);
    void release(Label* l);
    void compact();
    void clear_order();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // A surface draws no focus mark: taking or losing the focus paints nothing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    std::string name_;
    int index_;
    Rgb back_ = rgb(240, 240, 240);
    std::vector<Label*> order_;
    size_t dead_ = 0;
    std::string pressed_name_;
    int pressed_index_ = -1;
    bool pressed_on_surface_ = false;
    bool suppress_click_ = false;
    bool overlay_ = false;
    bool mask_pending_ = false;

    void expose_below(const QRegion& uncovered);
};

// The caption a single-line label shows in `width` pixels: unchanged when it fits; otherwise
// cut at its end with "…", and a number at its end (a price) kept whole while the text
// before it gives way. Each line of a caption with line breaks on its own.
QString fit_caption(const QString& text, const QFontMetrics& fm, int width);

// ---- Creating and finding controls ----------------------------------------------------

// A top-level window (hidden until shown; call show()). Replaces one of the same name+index.
Surface* create_window(const std::string& name, int index, const std::string& title, int x, int y, int w, int h,
                       Rgb back);
// A child surface without frame or title bar (viewport, page, panel).
Surface* create_surface(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h, Rgb back);
// The transparent layer over all other children of a window: labels on it lie above the
// window's child surfaces and widgets (viewport, panels), and only its visible labels take
// the mouse. Created on first use; used for popups and the message strip.
Surface* overlay(QWidget* parent);
// A control that is not there is a fault of the caller: find_*() and label() report it (see
// set_lookup_failure_handler()) and answer null (label(): a scratch label). try_*() answer
// null quietly, for controls that may be absent (a window not built yet).
Surface* find_surface(std::string_view name, int index = 0);
Surface* try_surface(std::string_view name, int index = 0);
Surface& surface(std::string_view name, int index = 0);  // reports, then throws std::out_of_range

// A label on a surface; an existing label of the same name+index is replaced and the
// replacement is painted on top (references to the old one now see the new one).
Label& create_label(Surface* s, const std::string& name, int index, int x, int y, int w, int h,
                    const std::string& caption = "");
Label* find_label(std::string_view name, int index = 0);
Label* find_label(Name name, int index = 0);
Label* try_label(std::string_view name, int index = 0);
Label* try_label(Name name, int index = 0);
// Shows or hides a label by name; a missing one is reported as by find_label, try_show is quiet.
void show(std::string_view name, int index, bool on);
void try_show(std::string_view name, int index, bool on);
Label& label(std::string_view name, int index = 0);
Label& label(Name name, int index = 0);
void remove_label(std::string_view name, int index = 0);
bool exists(std::string_view name, int index = 0);  // any control kind, quietly

// What a failed lookup does. Default: debug builds stop with the control's name; release
// builds write one line per control to the hook's log. Tests install a handler that fails
// the test with the name.
void set_lookup_failure_handler(std::function<void(const std::string&)> h);

// What the ui layer asks of the layers above it; app/wiring.cpp sets it.
struct UiHooks {
    std::function<void(const std::string&)> log;  // the program's debug log
    // What a click, right click and wheel do on a label (null or empty: nothing to say), asked
    // only when the pointer rests on it, so no label carries a text of its own.
    std::function<const char*(const Label&)> tooltip;
    // F1: the surface under the pointer, or the active window's, and its label there (or null).
    std::function<void(const Surface&, const Label*)> help;
};
UiHooks& ui_hooks();

// The tooltip a label shows: its name's own (on_tooltip), else the hook's; empty for none.
std::string tooltip_for(const Label& l);
// Makes F1 anywhere in the program call the help hook; call once after QApplication exists.
void install_help_key();
// What F1 does with the pointer at `global` (screen pixels): true when the hook was called.
bool help_at(QPoint global);

// Real widgets. Each is a child of the given parent at x, y, w, h, addressed by name+index.
class TextBox;
class ScrollBar;
class UpDown;
TextBox* create_text_box(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h);
ScrollBar* create_scroll_bar(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h);
UpDown* create_up_down(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h);
QCalendarWidget* create_calendar(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h);
QListWidget* create_list_box(QWidget* parent, const std::string& name, int index, int x, int y, int w, int h);
// Any widget by name (surfaces included), or null.
QWidget* find_widget(std::string_view name, int index = 0);
QWidget* try_widget(std::string_view name, int index = 0);
TextBox& text_box(std::string_view name, int index = 0);  // reports, then throws std::out_of_range
ScrollBar& scroll_bar(std::string_view name, int index = 0);
UpDown& up_down(std::string_view name, int index = 0);
QCalendarWidget& calendar(std::string_view name, int index = 0);
QListWidget& list_box(std::string_view name, int index = 0);

// Font, colours of a real widget (palette, no style sheets).
void set_widget_look(QWidget* w, const std::string& font, int size, bool bold, Rgb back, Rgb fore);

// Single-line text box. Events: KeyPress (key = character code, 13 Enter; set e.key = 0 to
// swallow it), KeyDown (key = key code, 13 Enter, 27 Esc, 37..40 arrows), Change (the
// operator's edits; set_text() is silent), GotFocus, LostFocus.
class TextBox : public QLineEdit {
public:
    TextBox(const std::string& name, int index, QWidget* parent);
    std::string value() const;             // UTF-8
    void set_value(const std::string& t);  // no Change event

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    std::string name_;
    int index_;
    bool quiet_ = false;
};

// Vertical scroll bar. Change fires when its value changes, except through set_value().
class ScrollBar : public QScrollBar {
public:
    ScrollBar(const std::string& name, int index, QWidget* parent);
    void set_value(int v);  // no Change event

private:
    std::string name_;
    int index_;
    bool quiet_ = false;
};

// Up-down control: two arrow buttons; events UpClick and DownClick.
class UpDown : public QWidget {
public:
    UpDown(const std::string& name, int index, QWidget* parent);
};

// ---- Events -----------------------------------------------------------------------------

enum class Ev {
    Click,
    DblClick,
    MouseDown,
    MouseUp,
    MouseWheel,
    KeyPress,
    KeyDown,
    Change,
    GotFocus,
    LostFocus,
    UpClick,
    DownClick,
    DateClick,
    Close
};

struct Event {
    std::string name;
    int index = 0;
    int button = 0;       // 1 left, 2 right, 4 middle
    int shift = 0;        // 1 Shift, 2 Ctrl, 4 Alt
    int x = 0, y = 0;     // twips relative to the control
    int delta = 0;        // wheel: 120 per notch, positive away from the operator
    int key = 0;          // KeyPress: character code; KeyDown: key code
    core::Day date = 0;   // DateClick
    bool cancel = false;  // Close: set to refuse closing
};

using Handler = std::function<void(Event&)>;

// One handler per control name and event; registering again replaces it, null removes it.
void on(const std::string& name, Ev kind, Handler h);
void on_click(const std::string& name, std::function<void(int index, int button)> f);
void on_dbl_click(const std::string& name, std::function<void(int index)> f);
void on_mouse_down(const std::string& name, std::function<void(int index, int button, int shift, int x, int y)> f);
void on_wheel(const std::string& name, std::function<void(int index, int shift, int delta, int x, int y)> f);
void on_key_press(const std::string& name, std::function<void(int index, int key)> f);
void on_key_down(const std::string& name, std::function<void(int index, int key, int shift)> f);
void on_change(const std::string& name, std::function<void(int index)> f);
void on_lost_focus(const std::string& name, std::function<void(int index)> f);
void on_up_click(const std::string& name, std::function<void(int index)> f);
void on_down_click(const std::string& name, std::function<void(int index)> f);
void on_date_click(const std::string& name, std::function<void(int index, core::Day day)> f);
bool has_handler(const std::string& name, Ev kind);
// The tooltip of the labels of a name, asked for when the pointer rests on one; an empty
// text shows none. tooltip_of answers what it would show.
void on_tooltip(const std::string& name, std::function<std::string(int index)> f);
std::string tooltip_of(std::string_view name, int index);

// Runs `then` once, at the first idle moment after w's next paint: work the first screen does
// not need waits for it. A named wait is made once: false when w already has one of that name.
bool after_paint(QWidget* w, std::function<void()> then, const char* name = nullptr);

// Runs the handler of e.name for the event (if any). Returns true when one ran.
bool fire(Ev kind, Event& e);
// True while a handler runs (closing the main window is refused then).
bool busy();

// Simulated operator actions, for tests and for the program's own forwarding.
void click(const std::string& name, int index = 0, int button = 1, int shift = 0, int x = 0, int y = 0);
void wheel(const std::string& name, int index, int shift, int delta, int x = 0, int y = 0);
void key_press(const std::string& name, int index, int key);

// ---- Platform services ------------------------------------------------------------------

// Entries of a popup text: split at every "|"; "-" alone is a separator line.
std::vector<std::string> popup_entries(const std::string& text);
// A popup menu at the pointer. Answers the entry index counted from 0 (separators counted),
// negative when dismissed.
int popup(const std::string& text);
int popup(const std::vector<std::string>& entries);

// Blocks for ms × wait scale, keeping windows painted; operator input is dropped meanwhile.
void wait(int ms);
// Keeps `w` up until the operator presses a key or a mouse button (that press is taken only
// to close it), then hides it; blocks meanwhile. Where waits take no time (tests) it hides
// `w` at once.
void hide_on_input(QWidget* w);
// Keeps the windows alive until the operator presses a key or a mouse button anywhere; that
// press does nothing else. At once when waits take no time (tests).
void wait_for_input();
// What a wait for input leaves among the scripted waits.
constexpr int kUntilInput = -1;
void set_wait_scale(double scale);
double wait_scale();
// Lets pending events run (painting included) without taking operator input.
void process_events();

// The open-file dialog as it is shown: in `folder`, or the nearest folder above it that exists
// (the missing part is not taken for a file name), `proposed` chosen, the kind of each file
// said in Polish.
std::unique_ptr<QFileDialog> make_open_file_dialog(const std::string& title, const std::string& folder,
                                                   const std::string& filter, const std::string& proposed);
// Open-file dialog; the chosen path, or "" when cancelled.
std::string open_file_dialog(const std::string& title, const std::string& folder, const std::string& filter,
                             const std::string& proposed = "");

// Raises a window above the others and activates it.
void bring_to_front(QWidget* w);
// Raises a child widget above its siblings; the window's overlay stays above it.
void raise_child(QWidget* w);

// State of Shift (1), Ctrl (2), Alt (4) now.
int shift_state();

// Font substitutions for the names the program uses, and the default font of controls that
// name none; call once after QApplication exists.
void register_fonts();
// The QFont for a program font name, size in points (pixel sized at 96 dpi), bold.
QFont font_for(const std::string& name, int points, bool bold);

// The window that strips and message windows belong to; default: surface "efrm1".
void set_main_window(QWidget* w);
QWidget* main_window();

// ---- Scripted forms for tests -----------------------------------------------------------

struct Script {
    bool on = false;                       // popups/dialogs/questions don't open
    std::deque<int> popup_answers;         // empty: dismissed (-1)
    std::deque<bool> question_answers;     // true "TAK"
    std::deque<std::string> file_answers;  // empty: cancelled
    std::deque<int> window_answers;        // button of the next window that waits for
                                           // one (0 first); empty or -1: Escape
    std::vector<std::vector<std::string>> popups_shown;
    std::vector<std::string> file_dialogs_shown;  // titles
    std::vector<int> waits;                       // ms asked for (kept only while on)
    int shift = -1;                               // >= 0 overrides shift_state()
};
Script& script();
bool scripted();

// Removes every control, window and handler and empties the script (scripting on,
// wait scale 0). For tests.
void reset_for_tests();

}  // namespace ui
