#pragma once
// The updater's only window: "info", 600 x 90, one label filling it.
#include <QString>
#include <QWidget>

namespace odnowik {

// Registers the font names the program uses; safe to call more than once.
void register_fonts();

class InfoWindow : public QWidget {
    Q_OBJECT
public:
    InfoWindow();
    void set_text(const QString& text);
    QString text() const { return text_; }
    QFont label_font() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
};

}  // namespace odnowik
