/*
 * Builds the plain trees the change windows show and reads them back as text. line_tree makes the
 * widget, tree_group adds a heading to it and tree_line a row beneath that heading; tree_lines
 * walks the same two levels in display order. Parents passed to the Qt constructors own what is
 * created, so callers do not delete it.
 */
#include "changes/line_tree.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace changes {

namespace {

const char* const kFont = "arial";

QColor qcolor(ui::Rgb c) { return QColor(c.r, c.g, c.b); }

std::string line(const QTreeWidgetItem* it)
{
    std::string s;
    // Only empty cells at the end are cut, and the first cell is kept even when empty: A, empty,
    // B, empty gives "A |  | B".
    int last = it->columnCount() - 1;
    while (last > 0 && it->text(last).isEmpty()) --last;
    for (int i = 0; i <= last; ++i) s += (i ? " | " : "") + it->text(i).toStdString();
    return s;
}

}  // namespace

QTreeWidget* line_tree(ui::Surface* s, const char* name, int x, int y, int w, int h, int columns,
                       const std::vector<int>& widths, bool groups)
{
    auto* t = new QTreeWidget(s);
    t->setObjectName(QString::fromLatin1(name));
    t->setColumnCount(columns);
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    if (groups) {
        t->setUniformRowHeights(true);
        t->setIndentation(16);
    }
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setFont(ui::font_for(kFont, 10, false));
    t->setGeometry(x, y, w, h);
    t->header()->setStretchLastSection(!groups);
    for (size_t i = 0; i < widths.size(); ++i) t->setColumnWidth(int(i), widths[i]);
    return t;
}

QTreeWidgetItem* tree_group(QTreeWidget* t, const std::string& text, ui::Rgb colour)
{
    auto* g = new QTreeWidgetItem(t, QStringList{QString::fromStdString(text)});
    // Spanning and opening take effect only on an item already in a tree, which the constructor's
    // parent argument sees to.
    g->setFirstColumnSpanned(true);
    g->setFont(0, ui::font_for(kFont, 11, true));
    g->setForeground(0, qcolor(colour));
    g->setExpanded(true);
    return g;
}

QTreeWidgetItem* tree_line(QTreeWidgetItem* group, const std::vector<std::string>& cells, ui::Rgb colour)
{
    QStringList l;
    for (const std::string& c : cells) l << QString::fromStdString(c);
    auto* r = new QTreeWidgetItem(group, l);
    // The default colour stands for none given and leaves the row in the widget's own text colour.
    if (colour != ui::Rgb{})
        for (int i = 0; i < r->columnCount(); ++i) r->setForeground(i, qcolor(colour));
    return r;
}

std::string with_count(const std::string& title, size_t n) { return title + " (" + std::to_string(n) + ")"; }

std::vector<std::string> tree_lines(const QTreeWidget* t)
{
    std::vector<std::string> out;
    if (!t) return out;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = t->topLevelItem(i);
        out.push_back(line(g));
        for (int j = 0; j < g->childCount(); ++j) out.push_back("  " + line(g->child(j)));
    }
    return out;
}

}  // namespace changes
