#pragma once
// The two tag documents: the preview `aamini` shown in the price-tag panel `efrm2`, and the
// print document `aa` (an A4 page at 96 dpi) that is saved as RTF and printed, never shown.
#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tags/composition.h"

class QPainter;
class QPrinter;

namespace tags {

constexpr double kPreviewScale = 0.38;
constexpr int kPageWidth = 790;  // A4 at 96 pixels per inch
constexpr int kPageHeight = 1123;
constexpr int kPreviewWidth = 300;  // the page times 0.38
constexpr int kPreviewHeight = 427;
constexpr int kPanelHeight = 397;  // the panel shows the upper part of the preview

// A tag document: the pieces it received and their rich text, laid out at 96 dpi. The rich
// text is built when it is first asked for (painting, printing), with every piece received so
// far in one edit and one layout; the print document of a tag that is only saved never is.
class TagDocument {
public:
    TagDocument(double scale, int width, int height, QColor background);
    double scale() const { return scale_; }
    QSize size() const { return size_; }
    QColor background() const { return background_; }
    const Pieces& pieces() const { return pieces_; }
    QTextDocument& text();
    // Empty again, as newly made.
    void clear();
    // Paints the background and the text into the document's rectangle at the painter's origin.
    void paint(QPainter& painter);

private:
    friend void append_piece(TagDocument&, const Piece&);
    double scale_;
    QSize size_;
    QColor background_;
    Pieces pieces_;
    std::unique_ptr<QTextDocument> text_;
    size_t laid_out_ = 0;  // pieces already in text_
};

void append_piece(TagDocument& document, const Piece& piece);

// The preview widget: paints its document; a click on it does nothing.
class TagPreview : public QWidget {
public:
    TagPreview(QWidget* parent, TagDocument* document);
    TagDocument* document() const { return document_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TagDocument* document_;
};

struct TagsState {
    std::unique_ptr<TagDocument> preview;  // aamini's content
    std::unique_ptr<TagDocument> print;    // aa
    QPointer<QWidget> panel;               // efrm2
    QPointer<TagPreview> aamini;
};
TagsState& state();

// The panel the preview lives in; "start" on the preview places it 18 pixels below the
// hook's anchor and shows it.
void set_tag_panel(QWidget* efrm2);

// What the tags ask of the window above them; app/wiring.cpp sets it.
struct TagHooks {
    std::function<QPoint()> panel_anchor;  // top-left of eedit(0) in the panel's parent
};
TagHooks& tag_hooks();

// Draws the print document onto the default printer as one full A4 page, job "Text", no
// dialog. Empty when printed; otherwise the reason, in the operator's words (also logged).
std::string print_document(TagDocument& document);
// The same for several documents: one job, one page each, in order.
std::string print_documents(const std::vector<TagDocument*>& pages);
// The default printer made ready for full A4 portrait pages of job `doc_name`, with its name;
// null with the reason in the operator's words when there is none or it is stopped.
std::unique_ptr<QPrinter> a4_printer(const char* doc_name, std::string& name, std::string& why);

// True when the print document holds a tag composed since its last "start".
bool tag_composed();

// Saves the document as RTF, replacing the file atomically; false when it cannot be written.
bool save_document(const TagDocument& document, const std::string& path);
// A print page holding the pieces, as the print document would after a tag's commands.
std::unique_ptr<TagDocument> print_page(const Pieces& pieces);
// Prints the tags as one job, a page each; empty when printed, else the reason.
std::string print_tags(const std::vector<Pieces>& pages);

// Several tags as one RTF file, one page each.
bool save_pages(const std::vector<Pieces>& pages, const std::string& path);

// Drops both documents and the preview widget (tests, and when the application ends).
void drop_tag_documents();

}  // namespace tags

// Appends one piece at the end of a document: centred, Arial, its size times the document's scale.
void dopisz_tekst(tags::TagDocument& document, const tags::Piece& piece);
