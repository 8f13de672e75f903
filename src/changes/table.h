#pragma once
// The table of the change windows, made of windowless labels with a scroll bar. Two looks:
// - a list (build): a header row, cells with a pixel between them, one chosen row that a
//   click, the wheel and the keys move; its rows filled from the data on demand;
// - a tree (build_tree): no header and no choice, headings over the whole row with their
//   lines below them indented, on a white framed ground; the scroll bar shows when the rows
//   do not fit.
//
// Cells are labels named `name`, index row·16 + column (visible rows from 0); the header
// is `name`_n, the scroll bar `name`_p, a tree's ground `name`_t.
#include <functional>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace changes {

struct Column {
    std::string title;
    int width = 0;  // pixels
    ui::Align align = ui::Align::Left;
};

// A row of a tree: a heading, or a line under the heading before it. A heading, or a line
// of one cell, spans the row.
struct TreeRow {
    std::vector<std::string> cells;
    bool heading = false;
    ui::Rgb fore{};
    bool small = false;  // a line of column captions: smaller, slanted
};

class Table {
public:
    Table() = default;
    // A list: the header, `rows` visible rows and the scroll bar on the surface.
    void build(ui::Surface* s, const std::string& name, int x, int y, std::vector<Column> columns, int rows,
               int row_height = 24);
    // A tree filling the rectangle; its columns start `widths` wide, the last reaching the edge.
    void build_tree(ui::Surface* s, const std::string& name, int x, int y, int w, int h, std::vector<int> widths);

    // A list's data: how many rows and the texts of one row (asked only for rows shown).
    void set_rows(int count, std::function<std::vector<std::string>(int)> row);
    // A tree's rows, shown from the top.
    void set_tree(std::vector<TreeRow> rows);
    int count() const { return count_; }
    int first() const { return first_; }
    int chosen() const { return chosen_; }

    // Widens each column to its longest cell and, while the table's width lets all of them,
    // towards its `least` width; when the texts do not fit, the widest columns share the room.
    void fit_columns(const std::vector<int>& least);

    // Scrolls so that row `first` is the top one (clamped).
    void scroll_to(int first);
    // Chooses a data row (-1: none) and shows it; tells `on_choose` when asked to.
    void choose(int row, bool notify = true);
    // Up, Down, Page Up and Page Down (key codes 38, 40, 33, 34) move the choice, a page being
    // `page` rows; false for any other key.
    bool move_by_key(int key, int page);
    // Shows or hides every control of the table.
    void show(bool on);
    // Fills the visible cells again.
    void refresh();

    // A tree's rows as text: each row's cells joined by " | ", empty cells at its end left out;
    // a heading's lines follow it indented by two blanks.
    std::vector<std::string> lines() const;

    std::function<void(int)> on_choose;
    // The background of a data row that is not chosen; unset: back.
    std::function<ui::Rgb(int)> row_back;
    ui::Rgb back = ui::rgb(255, 255, 255);
    ui::Rgb chosen_back = ui::rgb(255, 230, 150);
    ui::Rgb header_back = ui::rgb(200, 200, 200);

private:
    void create_cells(int x, int y, int width, int row_height, int gap);
    void create_bar(int x, int y, int h);
    void clicked(int index);
    void wheel(int delta);
    void fill_list_row(int r, int row);
    void fill_tree_row(int r, int row);

    ui::Surface* surface_ = nullptr;
    std::string name_;
    std::vector<Column> columns_;
    bool tree_ = false;
    int x_ = 0, width_ = 0;  // a tree's cells: where they start and the room they share
    int rows_ = 0;
    int count_ = 0;
    int first_ = 0;
    int chosen_ = -1;
    bool shown_ = true;
    std::function<std::vector<std::string>(int)> row_;
    std::vector<TreeRow> tree_rows_;
    std::vector<char> indented_;  // a line under a heading
};

// "title (n)", the heading of a group of n lines.
std::string with_count(const std::string& title, size_t n);

}  // namespace changes
