#include "changes/table.h"

#include <algorithm>

namespace changes {

namespace {

constexpr int kCols = 16;  // cell index: row * kCols + column
constexpr int kBarWidth = 16;

// A blank inside the cell's edge, on the side the text keeps to.
std::string padded(const std::string& text, ui::Align a)
{
    if (text.empty()) return text;
    if (a == ui::Align::Left) return " " + text;
    if (a == ui::Align::Right) return text + " ";
    return text;
}

}  // namespace

void Tabela::buduj(ui::Surface* s, const std::string& name, int x, int y, std::vector<Kolumna> kolumny, int wiersze,
                   int wysokosc_wiersza)
{
    s_ = s;
    name_ = name;
    kolumny_ = std::move(kolumny);
    wiersze_ = wiersze;
    liczba_ = 0;
    pierwszy_ = 0;
    wybrany_ = -1;
    widoczna_ = true;
    int cx = x;
    for (int c = 0; c < int(kolumny_.size()); ++c) {
        const Kolumna& k = kolumny_[c];
        ui::Label& h = ui::create_label(s, name_ + "_n", c, cx, y, k.szerokosc - 1, wysokosc_wiersza,
                                        padded(k.naglowek, k.wyrownanie));
        h.font = "arial";
        h.font_size = 9;
        h.bold = true;
        h.back = tlo_naglowka;
        h.align = k.wyrownanie;
        for (int r = 0; r < wiersze_; ++r) {
            ui::Label& l = ui::create_label(s, name_, r * kCols + c, cx, y + (r + 1) * wysokosc_wiersza,
                                            k.szerokosc - 1, wysokosc_wiersza - 1);
            l.font = "arial";
            l.font_size = 9;
            l.back = tlo;
            l.align = k.wyrownanie;
        }
        cx += k.szerokosc;
    }
    ui::ScrollBar* bar =
        ui::create_scroll_bar(s, name_ + "_p", 0, cx, y + wysokosc_wiersza, kBarWidth, wiersze_ * wysokosc_wiersza - 1);
    bar->setMinimum(0);
    bar->setMaximum(0);
    bar->setSingleStep(1);
    bar->setPageStep(std::max(1, wiersze_ - 1));
    ui::on_click(name_, [this](int index, int button) {
        if (button == 1) clicked(index);
    });
    ui::on_wheel(name_, [this](int, int, int delta, int, int) { wheel(delta); });
    ui::on_change(name_ + "_p", [this](int) {
        if (auto* b = dynamic_cast<ui::ScrollBar*>(ui::find_widget(name_ + "_p"))) {
            pierwszy_ = b->value();
            odswiez();
        }
    });
}

void Tabela::ustaw(int liczba, std::function<std::vector<std::string>(int)> wiersz)
{
    liczba_ = std::max(0, liczba);
    wiersz_ = std::move(wiersz);
    wybrany_ = -1;
    pierwszy_ = 0;
    if (auto* b = dynamic_cast<ui::ScrollBar*>(ui::find_widget(name_ + "_p"))) {
        b->setMaximum(std::max(0, liczba_ - wiersze_));
        b->set_value(0);
    }
    odswiez();
}

void Tabela::przewin(int first)
{
    pierwszy_ = std::clamp(first, 0, std::max(0, liczba_ - wiersze_));
    if (auto* b = dynamic_cast<ui::ScrollBar*>(ui::find_widget(name_ + "_p"))) b->set_value(pierwszy_);
    odswiez();
}

bool Tabela::przesun_klawiszem(int key, int strona)
{
    const int last = liczba_ - 1;
    switch (key) {
    case 38:
        if (wybrany_ > 0) wybierz(wybrany_ - 1, false);
        return true;
    case 40:
        if (wybrany_ < last) wybierz(wybrany_ + 1, false);
        return true;
    case 33:
        if (last >= 0) wybierz(std::max(0, wybrany_ - strona), false);
        return true;
    case 34:
        if (last >= 0) wybierz(std::min(last, wybrany_ + strona), false);
        return true;
    default: return false;
    }
}

void Tabela::wybierz(int row, bool powiadom)
{
    wybrany_ = row >= 0 && row < liczba_ ? row : -1;
    if (wybrany_ >= 0 && (wybrany_ < pierwszy_ || wybrany_ >= pierwszy_ + wiersze_))
        przewin(wybrany_ - wiersze_ / 2);
    else
        odswiez();
    if (powiadom && wybrany_ >= 0 && po_wyborze) po_wyborze(wybrany_);
}

void Tabela::widoczna(bool on)
{
    widoczna_ = on;
    for (int c = 0; c < int(kolumny_.size()); ++c) ui::show(name_ + "_n", c, on);
    if (QWidget* b = ui::find_widget(name_ + "_p")) b->setVisible(on);
    odswiez();
}

void Tabela::odswiez()
{
    for (int r = 0; r < wiersze_; ++r) {
        const int row = pierwszy_ + r;
        std::vector<std::string> texts;
        if (widoczna_ && row < liczba_ && wiersz_) texts = wiersz_(row);
        // A row of one text is a note: its first cell spans the row.
        const bool note = texts.size() == 1 && kolumny_.size() > 1;
        int row_width = 0;
        for (const Kolumna& k : kolumny_) row_width += k.szerokosc;
        for (int c = 0; c < int(kolumny_.size()); ++c) {
            ui::Label* l = ui::find_label(name_, r * kCols + c);
            if (!l) continue;
            l->visible = widoczna_ && !(note && c > 0);
            l->w = (note && c == 0 ? row_width : kolumny_[c].szerokosc) - 1;
            l->caption = c < int(texts.size()) ? padded(texts[c], kolumny_[c].wyrownanie) : std::string();
            l->back = row == wybrany_ ? tlo_wybranego : tlo_wiersza && row < liczba_ ? tlo_wiersza(row) : tlo;
            l->bold = row == wybrany_;
            l->value = row < liczba_ ? row : -1;
            l->touch();
        }
    }
}

void Tabela::clicked(int index)
{
    const int row = pierwszy_ + index / kCols;
    if (index < 0 || row >= liczba_) return;
    wybierz(row);
}

void Tabela::wheel(int delta)
{
    // Three rows a notch, as lists scroll.
    przewin(pierwszy_ - delta / 40);
}

}  // namespace changes
