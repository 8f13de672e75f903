#pragma once
// The read-only trees of the change windows: groups under a bold heading with their lines
// below, no header, no selection, no focus; and the lines read back as text.
#include <string>
#include <vector>

#include "ui/ui.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace changes {

// A tree on the surface with `columns` columns, the first ones `widths` wide. With groups,
// rows have one height and a group's lines are indented; without, a flat list whose last
// column reaches the edge.
QTreeWidget* line_tree(ui::Surface* s, const char* name, int x, int y, int w, int h, int columns,
                       const std::vector<int>& widths, bool groups = true);

// A group heading over the whole row, bold, open.
QTreeWidgetItem* tree_group(QTreeWidget* t, const std::string& text, ui::Rgb colour = {});

// A line of the group; each of its cells in the colour when one is given.
QTreeWidgetItem* tree_line(QTreeWidgetItem* group, const std::vector<std::string>& cells, ui::Rgb colour = {});

// Widens each column to its longest cell, each at least its `least` width, as far as the
// tree's width lets all of them; when it does not, the widest ones share the room left.
void fit_columns(QTreeWidget* t, const std::vector<int>& least);

// "title (n)", the heading of a group of n lines.
std::string with_count(const std::string& title, size_t n);

// Each row as its cells joined by " | ", empty cells at its end left out; a group's lines
// follow it indented by two blanks.
std::vector<std::string> tree_lines(const QTreeWidget* t);

}  // namespace changes
