/*
 * Shows a long list through a fixed grid of labels: first_ is the data row at the top, and
 * scrolling changes that number and refills the same labels. A list gets its texts from a row
 * function, a tree from its stored rows; cells, bar and wheel are shared. A build method must run
 * before the data is set, because it makes the labels and registers handlers that capture the
 * object, which must then stay at its address. New data clears the choice and returns to the top,
 * and scrolling, choosing and showing end in a refresh.
 */
#include "changes/table.h"

#include <QFontMetrics>
#include <algorithm>

namespace changes {

namespace {

// Holds for at most 16 columns: row 2, column 3 is 35, but a column 16 would take the index of the
// next row's first cell.
constexpr int kCols = 16;  // cell index: row * kCols + column
constexpr int kBarWidth = 16;
constexpr int kTreeRowHeight = 17;
constexpr int kIndent = 16;  // a heading's lines
constexpr int kPadding = 8;  // the cell's margins and a little air
constexpr int kMargin = 2;   // a tree cell's text from its column's edge
const char* const kFont = "arial";
const ui::Rgb kFrame = ui::rgb(184, 184, 184);

// A blank inside the cell's edge, on the side the text keeps to.
std::string padded(const std::string& text, ui::Align a)
{
    if (text.empty()) return text;
    if (a == ui::Align::Left) return " " + text;
    if (a == ui::Align::Right) return text + " ";
    return text;
}

bool spans(const TreeRow& r) { return r.heading || r.cells.size() == 1; }

// The type of a tree row: headings larger and bold, column captions smaller.
int tree_size(const TreeRow& r) { return r.heading ? 11 : r.small ? 9 : 10; }

std::string joined(const std::vector<std::string>& cells)
{
    // Empty cells are dropped only at the end, and the first cell is kept: "a", "", "b", ""
    // becomes "a |  | b".
    size_t last = cells.size();
    while (last > 1 && cells[last - 1].empty()) --last;
    std::string s;
    for (size_t i = 0; i < last; ++i) s += (i ? " | " : "") + cells[i];
    return s;
}

// Looked up by name at each use instead of being stored, so callers test the result for null.
ui::ScrollBar* bar_of(const std::string& name) { return dynamic_cast<ui::ScrollBar*>(ui::try_widget(name + "_p")); }

}  // namespace

void Table::build(ui::Surface* s, const std::string& name, int x, int y, std::vector<Column> columns, int rows,
                  int row_height)
{
    surface_ = s;
    name_ = name;
    columns_ = std::move(columns);
    tree_ = false;
    rows_ = rows;
    count_ = 0;
    first_ = 0;
    chosen_ = -1;
    shown_ = true;
    int cx = x;
    for (int c = 0; c < int(columns_.size()); ++c) {
        const Column& k = columns_[c];
        ui::Label& h = ui::create_label(s, name_ + "_n", c, cx, y, k.width - 1, row_height, padded(k.title, k.align));
        h.font = kFont;
        h.font_size = 9;
        h.bold = true;
        h.back = header_back;
        h.align = k.align;
        cx += k.width;
    }
    create_cells(x, y + row_height, 0, row_height, 1);
    // One pixel shorter than the rows, to end level with the last cell, which leaves its own gap
    // below.
    create_bar(cx, y + row_height, rows_ * row_height - 1);
    ui::on_click(name_, [this](int index, int button) {
        if (button == 1) clicked(index);
    });
}

void Table::build_tree(ui::Surface* s, const std::string& name, int x, int y, int w, int h, std::vector<int> widths)
{
    surface_ = s;
    name_ = name;
    columns_.clear();
    for (int width : widths) columns_.push_back(Column{"", width});
    tree_ = true;
    // The frame takes a pixel above and below, and only whole rows are made: a height of 306 gives
    // 304 / 17 = 17 rows.
    rows_ = std::max(1, (h - 2) / kTreeRowHeight);
    count_ = 0;
    first_ = 0;
    chosen_ = -1;
    shown_ = true;
    tree_rows_.clear();
    // A light line round the white ground, as the other lists of the windows have.
    ui::create_label(s, name_ + "_t", 0, x, y, w, h).back = kFrame;
    ui::create_label(s, name_ + "_t", 1, x + 1, y + 1, w - 2, h - 2).back = back;
    x_ = x + 1;
    width_ = w - 2;
    create_cells(x_, y + 1, width_, kTreeRowHeight, 0);
    create_bar(x + w - 1 - kBarWidth, y + 1, h - 2);
    // Reads the stored rows and not the label, so a text cut by its column shows whole. With
    // first_ at 10, index 35 is data row 12, column 3.
    ui::on_tooltip(name_, [this](int index) -> std::string {
        const int row = first_ + index / kCols, c = index % kCols;
        if (row >= count_ || c >= int(tree_rows_[size_t(row)].cells.size())) return "";
        return tree_rows_[size_t(row)].cells[size_t(c)];
    });
}

void Table::create_cells(int x, int y, int width, int row_height, int gap)
{
    int cx = x;
    for (int c = 0; c < int(columns_.size()); ++c) {
        const Column& k = columns_[c];
        // When a width is given, the last column takes what the others leave, whatever its own
        // width says: 200, 130 and 0 in 734 pixels give it 404.
        const int w = c + 1 == int(columns_.size()) && width > 0 ? x + width - cx : k.width;
        for (int r = 0; r < rows_; ++r) {
            ui::Label& l =
                ui::create_label(surface_, name_, r * kCols + c, cx, y + r * row_height, w - gap, row_height - gap);
            l.font = kFont;
            l.font_size = tree_ ? 10 : 9;
            l.back = back;
            l.align = k.align;
        }
        cx += k.width;
    }
}

void Table::create_bar(int x, int y, int h)
{
    ui::ScrollBar* bar = ui::create_scroll_bar(surface_, name_ + "_p", 0, x, y, kBarWidth, h);
    bar->setMinimum(0);
    bar->setMaximum(0);
    bar->setSingleStep(1);
    // Paging with the bar keeps one row of the previous view; a table of one row still moves by 1.
    bar->setPageStep(std::max(1, rows_ - 1));
    if (tree_) bar->setVisible(false);
    ui::on_wheel(name_, [this](int, int, int delta, int, int) { wheel(delta); });
    ui::on_change(name_ + "_p", [this](int) {
        if (auto* b = bar_of(name_)) {
            first_ = b->value();
            refresh();
        }
    });
}

void Table::set_rows(int count, std::function<std::vector<std::string>(int)> row)
{
    count_ = std::max(0, count);
    row_ = std::move(row);
    // The choice and the position belong to the old data, so they are reset before the refresh;
    // on_choose is not told.
    chosen_ = -1;
    first_ = 0;
    if (auto* b = bar_of(name_)) {
        // The highest top row that still fills the view: 40 rows with 15 visible give 25, and a
        // count that fits gives 0.
        b->setMaximum(std::max(0, count_ - rows_));
        b->set_value(0);
        if (tree_) b->setVisible(shown_ && count_ > rows_);
    }
    refresh();
}

void Table::set_tree(std::vector<TreeRow> rows)
{
    tree_rows_ = std::move(rows);
    indented_.assign(tree_rows_.size(), 0);
    // Once set it stays set: lines before the first heading keep the left edge, all later lines
    // are indented.
    bool under_heading = false;
    for (size_t i = 0; i < tree_rows_.size(); ++i) {
        indented_[i] = under_heading && !tree_rows_[i].heading;
        under_heading = under_heading || tree_rows_[i].heading;
    }
    // No row function is needed, as fill_tree_row reads tree_rows_. The indents must be ready by
    // now, because set_rows refreshes.
    set_rows(int(tree_rows_.size()), nullptr);
}

// Measures the stored tree rows, so it has to follow set_tree. Headings and one-cell lines are
// left out, since they are not bound to a column's width.
void Table::fit_columns(const std::vector<int>& least)
{
    const int n = int(columns_.size());
    if (n == 0) return;
    std::vector<int> need(size_t(n), 0);
    for (size_t i = 0; i < tree_rows_.size(); ++i) {
        const TreeRow& r = tree_rows_[i];
        if (spans(r)) continue;
        const QFontMetrics fm(ui::font_for(kFont, tree_size(r), false));
        for (int c = 0; c < n && c < int(r.cells.size()); ++c) {
            const int indent = c == 0 && indented_[i] ? kIndent : 0;
            const int w = fm.horizontalAdvance(QString::fromStdString(r.cells[size_t(c)])) + kPadding + indent;
            need[size_t(c)] = std::max(need[size_t(c)], w);
        }
    }
    // Room for the bar is kept even when it is hidden, so the widths do not depend on the number
    // of rows.
    const int room = width_ - kBarWidth;
    int spare = room;
    for (int w : need) spare -= w;
    if (spare >= 0) {
        // Every text fits: the room left widens the columns towards their `least` widths.
        for (int c = 0; c < n; ++c) {
            // Columns are served from the left. With needs of 50 and 80, least widths of 100 each
            // and 60 to spare, the first gains 50 and the second the remaining 10. The spare room
            // never drops below 0, which std::clamp needs.
            const int more = c < int(least.size()) ? std::clamp(least[size_t(c)] - need[size_t(c)], 0, spare) : 0;
            columns_[size_t(c)].width = need[size_t(c)] + more;
            spare -= more;
        }
        refresh();
        return;
    }
    // The sum grows with the cap, which is what allows the search by halves below.
    auto total = [&](int cap) {
        int sum = 0;
        for (int w : need) sum += std::min(w, cap);
        return sum;
    };
    // The widest columns give up room first: the largest cap that lets all columns fit.
    int lo = 0, hi = *std::max_element(need.begin(), need.end());
    while (lo < hi) {
        // Rounded up so that lo = mid makes progress; rounded down, the loop would not end at hi =
        // lo + 1. Needs of 40, 100 and 300 in a room of 300 give a cap of 160.
        const int mid = (lo + hi + 1) / 2;
        if (total(mid) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    for (int c = 0; c < n; ++c) columns_[size_t(c)].width = std::min(need[size_t(c)], std::max(lo, 1));
    refresh();
}

void Table::scroll_to(int first)
{
    // Callers rely on this clamp: choose and wheel pass values that may be negative or past the
    // end.
    first_ = std::clamp(first, 0, std::max(0, count_ - rows_));
    if (auto* b = bar_of(name_)) b->set_value(first_);
    refresh();
}

bool Table::move_by_key(int key, int page)
{
    // This is -1 for an empty table, and then no key chooses anything. With rows but no choice
    // yet, Up does nothing and Down takes row 0.
    const int last = count_ - 1;
    switch (key) {
    case 38:
        if (chosen_ > 0) choose(chosen_ - 1, false);
        return true;
    case 40:
        if (chosen_ < last) choose(chosen_ + 1, false);
        return true;
    case 33:
        if (last >= 0) choose(std::max(0, chosen_ - page), false);
        return true;
    case 34:
        if (last >= 0) choose(std::min(last, chosen_ + page), false);
        return true;
    default: return false;
    }
}

void Table::choose(int row, bool notify)
{
    chosen_ = row >= 0 && row < count_ ? row : -1;
    if (chosen_ >= 0 && (chosen_ < first_ || chosen_ >= first_ + rows_))
        scroll_to(chosen_ - rows_ / 2);
    else
        refresh();
    // Told last, when the view already shows the choice; clearing the choice is not reported.
    if (notify && chosen_ >= 0 && on_choose) on_choose(chosen_);
}

void Table::show(bool on)
{
    // Remembered, so that new rows or a refresh do not bring back the cells, or a tree's bar,
    // while the table is hidden.
    shown_ = on;
    if (!tree_)
        for (int c = 0; c < int(columns_.size()); ++c) ui::show(name_ + "_n", c, on);
    for (int i = 0; i < 2; ++i)
        if (ui::Label* g = ui::try_label(name_ + "_t", i)) g->show(on);
    if (QWidget* b = bar_of(name_)) b->setVisible(on && (!tree_ || count_ > rows_));
    refresh();
}

void Table::refresh()
{
    for (int r = 0; r < rows_; ++r) {
        if (tree_)
            fill_tree_row(r, first_ + r);
        else
            fill_list_row(r, first_ + r);
    }
}

void Table::fill_list_row(int r, int row)
{
    std::vector<std::string> texts;
    if (shown_ && row < count_ && row_) texts = row_(row);
    // A row of one text is a note: its first cell spans the row.
    const bool note = texts.size() == 1 && columns_.size() > 1;
    int row_width = 0;
    for (const Column& k : columns_) row_width += k.width;
    for (int c = 0; c < int(columns_.size()); ++c) {
        ui::Label* l = ui::find_label(name_, r * kCols + c);
        if (!l) continue;
        l->visible = shown_ && !(note && c > 0);
        l->w = (note && c == 0 ? row_width : columns_[c].width) - 1;
        l->caption = c < int(texts.size()) ? padded(texts[c], columns_[c].align) : std::string();
        // The choice wins over row_back, and row_back is asked only for rows that exist.
        l->back = row == chosen_ ? chosen_back : row_back && row < count_ ? row_back(row) : back;
        l->bold = row == chosen_;
        // Gives handlers the data row behind a cell without knowing the scroll position; -1 marks
        // a cell past the end.
        l->value = row < count_ ? row : -1;
        l->touch();
    }
}

void Table::fill_tree_row(int r, int row)
{
    const TreeRow* t = shown_ && row < count_ ? &tree_rows_[size_t(row)] : nullptr;
    const int indent = t && indented_[size_t(row)] ? kIndent : 0;
    const int right = x_ + width_ - (count_ > rows_ ? kBarWidth : 0);
    int cx = x_;
    for (int c = 0; c < int(columns_.size()); ++c) {
        ui::Label* l = ui::find_label(name_, r * kCols + c);
        if (!l) continue;
        // A spanning row treats its first cell as the last one, so it runs to the right edge while
        // the others are hidden.
        const bool last = c + 1 == int(columns_.size()) || (t && spans(*t));
        const int from = cx + kMargin + (c == 0 ? indent : 0);
        // Placed again at each fill, because fit_columns may have changed the widths since the
        // labels were made.
        l->x = from;
        // Cut at the right edge; a column starting beyond it gets width 0 and is hidden by the
        // next line.
        l->w = std::max(0, (last ? right : std::min(right, cx + columns_[c].width)) - from);
        l->visible = t && (c == 0 || !spans(*t)) && l->w > 0;
        l->caption = t && c < int(t->cells.size()) ? t->cells[size_t(c)] : std::string();
        l->fore = t ? t->fore : ui::Rgb{};
        l->font_size = t ? tree_size(*t) : 10;
        l->bold = t && t->heading;
        l->italic = t && t->small;
        l->value = t ? row : -1;
        l->touch();
        cx += columns_[c].width;
    }
}

std::vector<std::string> Table::lines() const
{
    std::vector<std::string> out;
    for (size_t i = 0; i < tree_rows_.size(); ++i)
        out.push_back((indented_[i] ? "  " : "") + joined(tree_rows_[i].cells));
    return out;
}

void Table::clicked(int index)
{
    const int row = first_ + index / kCols;
    if (index < 0 || row >= count_) return;
    choose(row);
}

// A usual notch is 120, so 120 / 40 moves the view 3 rows up; the division drops any remainder.
void Table::wheel(int delta)
{
    // Three rows a notch, as lists scroll.
    scroll_to(first_ - delta / 40);
}

std::string with_count(const std::string& title, size_t n) { return title + " (" + std::to_string(n) + ")"; }

}  // namespace changes
