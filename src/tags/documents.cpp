/*
 * Keeps two live copies of the current tag, a scaled preview shown in a widget and a full-size
 * print document, and applies each command to the preview first. A document only collects pieces;
 * its QTextDocument is built from them when it is painted, so saving as RTF needs no layout.
 * Printing opens the default printer, paints one document per page in a single job and returns the
 * reason of a failure as text, empty when none is known. The documents, the widget and the panel
 * pointer share one state, which is dropped when the application ends.
 */
#include "tags/documents.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

#include "catalogue/catalogue.h"
#include "core/files.h"
#include "core/platform.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "tags/rtf.h"
#include "ui/ui.h"

namespace tags {

namespace {

// Layout device: 96 dots per inch whatever the screen says, so that 790 x 1123 is A4.
QPaintDevice* layout_device()
{
    // 3780 dots per metre times 0.0254 is 96.01 dots per inch. The image is static because every
    // document's layout keeps a pointer to it.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        return img;
    }();
    return &device;
}

// The widget holds a plain pointer to this document, so the document has to outlive it or the
// widget must be replaced.
TagDocument& preview_document()
{
    TagsState& st = state();
    if (!st.preview)
        st.preview = std::make_unique<TagDocument>(kPreviewScale, kPreviewWidth, kPreviewHeight, QColor(0, 255, 0));
    return *st.preview;
}

// Creates the document on demand, so a text command or "plik" finds one even when no "start" came
// before.
TagDocument& print_doc()
{
    TagsState& st = state();
    if (!st.print) st.print = std::make_unique<TagDocument>(1.0, kPageWidth, kPageHeight, QColor(255, 255, 255));
    return *st.print;
}

void show_preview_widget()
{
    TagsState& st = state();
    // The old widget goes even when nothing can replace it; deleting a null pointer does nothing.
    delete st.aamini.data();
    if (!st.panel || !st.preview) return;
    st.aamini = new TagPreview(st.panel, st.preview.get());
    st.aamini->setGeometry(0, 1, kPreviewWidth, kPreviewHeight);
    st.aamini->show();
}

void start_preview()
{
    TagsState& st = state();
    if (st.panel) {
        const auto& anchor = tag_hooks().panel_anchor;
        QPoint at = anchor ? anchor() : QPoint(0, 0);
        st.panel->setGeometry(at.x(), at.y() + 18, kPreviewWidth, kPanelHeight);
        // It lies over the side panel, which editing mode needs: printing mode shows it.
        if (kat_ctx.tryb_widoku == ViewMode::Printing) {
            st.panel->show();
            ui::raise_child(st.panel);  // over the side panel and the boxes created after it
        }
    }
    // The preview and its widget are kept from one tag to the next: emptied, not made again.
    if (st.preview) st.preview->clear();
    preview_document();
    // The widget is kept only while it shows the current document. On the first tag there is none,
    // so one is made.
    if (st.aamini && st.aamini->document() == st.preview.get())
        st.aamini->update();
    else
        show_preview_widget();
}

// Unknown names count as text here, but command_pieces gives nothing for them.
bool is_text_command(const std::string& c) { return c != "start" && c != "plik" && c != "wydruk"; }

void append_command(TagDocument& doc, const std::string& c, const std::string& f, const std::string& s)
{
    for (const Piece& p : command_pieces(c, f, s)) dopisz_tekst(doc, p);
}

}  // namespace

TagDocument::TagDocument(double scale, int width, int height, QColor background)
    : scale_(scale), size_(width, height), background_(background)
{
}

namespace {
void insert_piece(QTextCursor& c, const Piece& piece, double scale)
{
    c.movePosition(QTextCursor::End);
    QTextBlockFormat bf = c.blockFormat();
    bf.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(bf);
    QTextCharFormat cf;
    cf.setFontFamilies(QStringList{"Arial"});
    // The limits apply before the scale: a gap of size 0 becomes 1 point and then 1 * scale.
    cf.setFontPointSize(document_size(piece.size) * scale);
    cf.setFontWeight(piece.bold ? QFont::Bold : QFont::Normal);
    cf.setFontUnderline(piece.underline);
    // an empty line takes its height from the block's own format
    if (c.block().length() == 1) c.setBlockCharFormat(cf);
    QString text = QString::fromStdString(piece.text);
    // Line breaks inside the text are removed so that `line_end` alone decides where a line
    // closes.
    text.remove(QChar('\r'));
    text.remove(QChar('\n'));
    c.insertText(text, cf);
    // The new line starts with this piece's formats, and the next piece replaces them with its
    // own.
    if (piece.line_end) c.insertBlock(bf, cf);
}
}  // namespace

// Builds the text late and in steps: `laid_out_` counts the pieces already inserted, so with 5
// laid out and 7 held a call adds just the last two. This works because pieces are appended or
// cleared together; a change to an earlier piece would not show.
QTextDocument& TagDocument::text()
{
    if (!text_) {
        text_ = std::make_unique<QTextDocument>();
        text_->setUndoRedoEnabled(false);
        // Set before any text goes in, so that lines are measured at 96 dots per inch whatever
        // device the document is later painted on.
        text_->documentLayout()->setPaintDevice(layout_device());
        text_->setDocumentMargin(0);
        text_->setTextWidth(size_.width());
        text_->setDefaultFont(QFont("arial"));
        laid_out_ = 0;
    }
    if (laid_out_ < pieces_.size()) {
        QTextCursor c(text_.get());
        // The edit block groups the insertions, so the layout is worked out once at the end rather
        // than after each piece.
        c.beginEditBlock();
        for (; laid_out_ < pieces_.size(); ++laid_out_) insert_piece(c, pieces_[laid_out_], scale_);
        c.endEditBlock();
    }
    return *text_;
}

void TagDocument::clear()
{
    pieces_.clear();
    // The text has to go together with the pieces, since text() only appends and would keep the
    // old tag.
    text_.reset();
    laid_out_ = 0;
}

void TagDocument::paint(QPainter& painter)
{
    QRectF area(0, 0, size_.width(), size_.height());
    painter.save();
    painter.fillRect(area, background_);
    // Text beyond the page area is cut off here; it does not run on to another page. The save and
    // restore around it give the caller its own clip back.
    painter.setClipRect(area);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.clip = area;
    text().documentLayout()->draw(&painter, ctx);
    painter.restore();
}

void append_piece(TagDocument& doc, const Piece& piece)
{
    // An odd size is only logged and the piece is stored as it is; document_size limits it at
    // layout. Size 0 passes without a log entry because every gap uses it.
    if (piece.size < 0 || piece.size > kMaxTagSize)
        zapisz_debug("cenówka: rozmiar " + std::to_string(piece.size) + " poza zakresem, tekst \"" + piece.text + "\"");
    doc.pieces_.push_back(piece);
}

TagPreview::TagPreview(QWidget* parent, TagDocument* document) : QWidget(parent), document_(document)
{
    setObjectName("aamini");
    setFixedSize(kPreviewWidth, kPreviewHeight);
}

void TagPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (document_) document_->paint(p);
}

// The preview is only looked at: clicks change nothing.
void TagPreview::mousePressEvent(QMouseEvent* e) { e->accept(); }
void TagPreview::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void TagPreview::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

TagsState& state()
{
    static TagsState s;
    // A static initialiser runs once, so the clean-up is registered once however often state() is
    // called.
    static bool cleanup = [] {
        // the documents go with the application, not after it
        qAddPostRoutine(drop_tag_documents);
        return true;
    }();
    (void)cleanup;
    return s;
}

// A panel set after a tag was composed gets the widget at once; before the first tag,
// start_preview makes it. A null panel takes the widget away.
void set_tag_panel(QWidget* efrm2)
{
    TagsState& st = state();
    st.panel = efrm2;
    if (st.preview) show_preview_widget();
}

TagHooks& tag_hooks()
{
    static TagHooks hooks;
    return hooks;
}

namespace {

// What the printing system said about the last job it was given, when it refused it. Qt's
// print engine hands the job to libcups and drops the answer; libcups keeps it per thread.
std::string refusal_of_last_job()
{
    void* cups = platform::loaded_library("libcups.so.2");
    if (!cups) return {};
    auto last_error = reinterpret_cast<int (*)()>(platform::library_symbol(cups, "cupsLastError"));
    auto last_text = reinterpret_cast<const char* (*)()>(platform::library_symbol(cups, "cupsLastErrorString"));
    std::string why;
    constexpr int kFirstError = 0x0400;    // IPP status codes below are successes
    constexpr int kNotAccepting = 0x0506;  // client-error-not-accepting-jobs
    // Either symbol may be missing. An empty result therefore means that no refusal was reported
    // or that it could not be asked for.
    if (last_error && last_error() >= kFirstError) {
        if (last_error() == kNotAccepting)
            why = "drukarka nie przyjmuje zadań";
        else
            why = std::string("system drukowania odrzucił zadanie") +
                  (last_text && last_text() ? std::string(" (") + last_text() + ")" : std::string());
    }
    // The library is released only after its message has been copied into `why`.
    platform::close_library(cups);
    return why;
}

}  // namespace

std::string print_document(TagDocument& document) { return print_documents({&document}); }

// Gives null and fills `why` when there is no default printer or it reports an error; otherwise
// the caller owns the printer and gets its name for later messages.
std::unique_ptr<QPrinter> a4_printer(const char* doc_name, std::string& name, std::string& why)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        why = "brak drukarki";
        return nullptr;
    }
    name = info.printerName().toStdString();
    if (info.state() == QPrinter::Error) {
        why = "drukarka " + name + " jest zatrzymana";
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(doc_name);
    // With the full page the origin is the corner of the paper, so the printer's margins do not
    // shift the tag.
    printer->setFullPage(true);
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

std::string print_documents(const std::vector<TagDocument*>& pages)
{
    std::string name, why;
    auto job = a4_printer("Text", name, why);
    if (!job) return why;
    QPrinter& printer = *job;
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        // Documents are laid out at 96 dots per inch: on a 1200 dpi printer the factor is 12.5,
        // and 790 units become 9875 dots.
        painter.scale(printer.logicalDpiX() / 96.0, printer.logicalDpiY() / 96.0);
        for (size_t i = 0; i < pages.size() && printed; ++i) {
            // begin() has already opened the first page, so a new one is asked for only from the
            // second document on.
            if (i > 0) printed = printer.newPage();
            if (printed) pages[i]->paint(painter);
        }
        // end() stands first so that the painter is closed even after newPage() failed.
        printed = painter.end() && printed;
    }
    // Asked only after end(), when the job has been handed over.
    why = printed ? refusal_of_last_job() : "drukarka " + name + " nie przyjęła wydruku";
    if (!why.empty()) zapisz_debug("cenówka: " + why);
    return why;
}

bool tag_composed()
{
    const TagsState& st = state();
    // A document that was started but has no pieces yet does not count as composed.
    return st.print && !st.print->pieces().empty();
}

bool save_document(const TagDocument& document, const std::string& path)
{
    // Made again with every tag composed, so it is not forced to the disk.
    if (core::write_file_atomic_unsynced(path, rtf_document(document.pieces()))) return true;
    zapisz_debug("cenówka: nie można zapisać pliku " + path);
    return false;
}

std::unique_ptr<TagDocument> print_page(const Pieces& pieces)
{
    auto d = std::make_unique<TagDocument>(1.0, kPageWidth, kPageHeight, QColor(255, 255, 255));
    for (const Piece& p : pieces) dopisz_tekst(*d, p);
    return d;
}

std::string print_tags(const std::vector<Pieces>& pages)
{
    // `docs` owns the pages and `ptrs` only points at them, so `docs` must live until printing
    // returns. Growing the vector moves the owners, not the documents, and the pointers stay
    // valid.
    std::vector<std::unique_ptr<TagDocument>> docs;
    std::vector<TagDocument*> ptrs;
    for (const Pieces& p : pages) {
        docs.push_back(print_page(p));
        ptrs.push_back(docs.back().get());
    }
    return print_documents(ptrs);
}

bool save_pages(const std::vector<Pieces>& pages, const std::string& path)
{
    if (core::write_file_atomic(path, rtf_pages(pages))) return true;
    zapisz_debug("cenówka: nie można zapisać pliku " + path);
    return false;
}

void drop_tag_documents()
{
    TagsState& st = state();
    // The widget goes first because it points at the preview document. The panel is not owned here
    // and is only forgotten.
    delete st.aamini.data();
    st.preview.reset();
    st.print.reset();
    st.panel = nullptr;
}

int fitting_size(std::string_view text, int size, bool bold)
{
    // Font metrics need a running QGuiApplication. Callers see the size unchanged and treat the
    // text as fitting.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return size;
    const QString line = QString::fromUtf8(text.data(), int(text.size()));
    auto fits = [&](double points, int width) {
        QFont font("arial");
        font.setPointSizeF(points);
        font.setBold(bold);
        // a little room for the layout's rounding
        return QFontMetricsF(font, layout_device()).horizontalAdvance(line) <= width * 0.97;
    };
    // Both documents are checked because a scaled font need not shrink in exact proportion. From
    // 30 the sizes 30 to 21 are measured, and 20 is returned without measuring.
    for (int s = size; s > kSmallestFoldSize; --s)
        if (fits(s, kPageWidth) && fits(s * kPreviewScale, kPreviewWidth)) return s;
    // The minimum keeps a size that was already below 20 from being raised: 15 stays 15.
    return std::min(size, kSmallestFoldSize);
}

}  // namespace tags

void dopisz_tekst(tags::TagDocument& document, const tags::Piece& piece) { tags::append_piece(document, piece); }

void podglad_polecenie(const std::string& command, const std::string& first, const std::string& second)
{
    if (command == "start") {
        tags::start_preview();
        return;
    }
    if (!tags::is_text_command(command)) return;
    tags::append_command(tags::preview_document(), command, first, second);
    // Without a panel there is no widget, yet the preview document still collects its pieces.
    if (tags::state().aamini) tags::state().aamini->update();
}

void cenowka_polecenie(const std::string& command, const std::string& first, const std::string& second)
{
    podglad_polecenie(command, first, second);
    tags::TagsState& st = tags::state();
    if (command == "start") {
        // The print document is made anew, which ends any pointer to the old one; the preview is
        // emptied in place because its widget points at it.
        st.print.reset();
        tags::print_doc();
    } else if (command == "plik") {
        tags::save_document(tags::print_doc(), first);
    } else if (command == "wydruk") {
        // This check also guarantees that `st.print` is not null where it is dereferenced below.
        if (!tags::tag_composed()) {
            komunikat_wynik("Wybierz produkt lub zestaw.");
            return;
        }
        std::string why = tags::print_document(*st.print);
        if (!why.empty()) komunikat_wynik("Nie można drukować: " + why);
    } else {
        tags::append_command(tags::print_doc(), command, first, second);
    }
}
