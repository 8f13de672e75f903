#pragma once
// A table of windowless labels with a scroll bar, for the windows of the history: a header
// row, a fixed number of visible rows filled from the data on demand, one chosen row.
//
// Cells are labels named `name`, index row·16 + column (visible rows from 0); the header
// is `name`_n, the scroll bar `name`_p. A click on any cell of a row chooses that row.
#include <functional>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace changes {

struct Kolumna {
    std::string naglowek;
    int szerokosc = 0;  // pixels
    ui::Align wyrownanie = ui::Align::Left;
};

class Tabela {
public:
    Tabela() = default;
    // Creates the header, the cells and the scroll bar on the surface.
    void buduj(ui::Surface* s, const std::string& name, int x, int y, std::vector<Kolumna> kolumny, int wiersze,
               int wysokosc_wiersza = 24);

    // The data: how many rows and the texts of one row (asked only for rows shown).
    void ustaw(int liczba, std::function<std::vector<std::string>(int)> wiersz);
    int liczba() const { return liczba_; }
    int pierwszy() const { return pierwszy_; }
    int wybrany() const { return wybrany_; }

    // Scrolls so that row `first` is the top one (clamped).
    void przewin(int first);
    // Chooses a data row (-1: none) and shows it; tells `po_wyborze` when asked to.
    void wybierz(int row, bool powiadom = true);
    // Up, Down, Page Up and Page Down (key codes 38, 40, 33, 34) move the selection, a page being
    // `strona` rows; false for any other key.
    bool przesun_klawiszem(int key, int strona);
    // Shows or hides every control of the table.
    void widoczna(bool on);
    // Fills the visible cells again.
    void odswiez();

    std::function<void(int)> po_wyborze;
    // The background of a data row that is not chosen; unset: tlo.
    std::function<ui::Rgb(int)> tlo_wiersza;
    ui::Rgb tlo = ui::rgb(255, 255, 255);
    ui::Rgb tlo_wybranego = ui::rgb(255, 230, 150);
    ui::Rgb tlo_naglowka = ui::rgb(200, 200, 200);

private:
    void clicked(int index);
    void wheel(int delta);

    ui::Surface* s_ = nullptr;
    std::string name_;
    std::vector<Kolumna> kolumny_;
    int wiersze_ = 0;
    int liczba_ = 0;
    int pierwszy_ = 0;
    int wybrany_ = -1;
    bool widoczna_ = true;
    std::function<std::vector<std::string>(int)> wiersz_;
};

}  // namespace changes
