/*
 * Builds and reads back the plain two-level trees of the change windows on top of QTreeWidget. A
 * caller makes the tree with line_tree, adds headings with tree_group and hangs lines on them with
 * tree_line; fit_columns comes after that, as it measures the cells already present. Items are
 * created with their parent, which owns them, so the returned pointers are not to be deleted
 * separately by habit.
 */
#include "changes/line_tree.h"

#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <QTreeWidget>

namespace changes {

namespace {

const char* const kFont = "arial";

QColor qcolor(ui::Rgb c) { return QColor(c.r, c.g, c.b); }

std::string line(const QTreeWidgetItem* it)
{
    std::string s;
    int last = it->columnCount() - 1;
    while (last > 0 && it->text(last).isEmpty()) --last;
    // Blank cells in the middle keep their separator and only those at the end are dropped: "A",
    // "", "B", "" reads "A |  | B". The first cell is kept even when empty.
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
    // Spanning and expanding work only on an item that already belongs to a tree, which the
    // constructor above saw to.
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
    // A colour equal to the default Rgb counts as none, and the tree's own text colour stays.
    if (colour != ui::Rgb{})
        for (int i = 0; i < r->columnCount(); ++i) r->setForeground(i, qcolor(colour));
    return r;
}

void fit_columns(QTreeWidget* t, const std::vector<int>& least)
{
    // At least one column is needed, as the largest width is taken from this list further down.
    const int n = t->columnCount();
    constexpr int kPadding = 12;  // the cell's margins and a little air
    std::vector<int> need(size_t(n), 0);
    for (int c = 0; c < n && c < int(least.size()); ++c) need[size_t(c)] = least[size_t(c)];
    auto measure = [&](const QTreeWidgetItem* it, int indent) {
        // A heading runs over the whole row, so its length must not widen the first column.
        if (it->isFirstColumnSpanned()) return;
        for (int c = 0; c < n; ++c) {
            const QFontMetrics fm(it->font(c));
            const int w = fm.horizontalAdvance(it->text(c)) + kPadding + (c == 0 ? indent : 0);
            need[size_t(c)] = std::max(need[size_t(c)], w);
        }
    };
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = t->topLevelItem(i);
        measure(g, 0);
        for (int j = 0; j < g->childCount(); ++j) measure(g->child(j), t->indentation());
    }
    // Room for the vertical scroll bar is set aside even when it is not showing, so its appearance
    // does not cover the last column.
    const int bar = t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
    const int room = t->width() - 2 * t->frameWidth() - bar;
    auto total = [&](int cap) {
        int sum = 0;
        for (int w : need) sum += std::min(w, cap);
        return sum;
    };
    // The widest columns give up room first: the largest cap that lets all columns fit.
    int lo = 0, hi = *std::max_element(need.begin(), need.end());
    // Halving search for the cap. Needs of 50, 100 and 300 in a room of 300 give 150: the first
    // two keep their width and the third gets the rest. mid is rounded up because lo = mid would
    // otherwise repeat forever once hi is lo + 1.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (total(mid) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    for (int c = 0; c < n; ++c) t->setColumnWidth(c, std::min(need[size_t(c)], std::max(lo, 1)));
}

std::string with_count(const std::string& title, size_t n) { return title + " (" + std::to_string(n) + ")"; }

std::vector<std::string> tree_lines(const QTreeWidget* t)
{
    std::vector<std::string> out;
    // A tree not built yet reads as no lines.
    if (!t) return out;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = t->topLevelItem(i);
        out.push_back(line(g));
        for (int j = 0; j < g->childCount(); ++j) out.push_back("  " + line(g->child(j)));
    }
    return out;
}

}  // namespace changes
