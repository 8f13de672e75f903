#pragma once
// "Historia ceny": one product's or set's price and pending price over the versions of the
// register, as a list of the changes and a step chart beside it.
//
// An item is followed by its number and name: going back from now, its line of history
// ends at the first version where the number is missing or carries another name.
#include <ctime>
#include <string>
#include <vector>

#include <QPolygonF>
#include <QRectF>
#include <QWidget>

#include "changes/table.h"
#include "history/diff.h"
#include "history/store.h"

struct PunktCeny {
    std::string czas;         // of the version, "YYYY-MM-DD HH:MM:SS"
    long long cena = 0;       // grosze
    long long nowa_cena = 0;  // grosze, 0: none
    bool operator==(const PunktCeny&) const = default;
};

// Follows one item through the versions, fed newest first.
class LiniaCeny {
public:
    LiniaCeny(bool set, int number, std::string name) : set_(set), number_(number), name_(std::move(name)) {}
    // The next older version; false when the line has ended before it (the version is not
    // taken). Once ended it stays ended.
    bool dodaj(const std::string& czas, const history::Snapshot& s);
    // The same with the item as that version holds it (null: not there).
    bool dodaj(const std::string& czas, const history::Entry* e);
    // The same state as the last version fed (equal files), with its own time.
    bool powtorz(const std::string& czas);
    // The versions where the price or the pending price changed, oldest first (the oldest
    // of the line always).
    std::vector<PunktCeny> zmiany() const;

private:
    bool set_;
    int number_;
    std::string name_;
    bool ended_ = false;
    std::vector<PunktCeny> seen_;  // newest first
};

// The item's line of history in the register's versions (conversions left out): from the
// prices recorded per version when the register has them all, else from the versions' files.
core::Value<std::vector<PunktCeny>> zmiany_ceny(history::Store& store, const std::string& firma,
                                                const std::string& kasa, bool set, int number, const std::string& name);
// The same, always read from every version's files.
core::Value<std::vector<PunktCeny>> zmiany_ceny_z_wersji(history::Store& store, const std::string& firma,
                                                         const std::string& kasa, bool set, int number,
                                                         const std::string& name);

// "YYYY-MM-DD HH:MM:SS" (local time) as a time; -1 when unreadable.
std::time_t czas_z_tekstu(const std::string& czas);

// The step line of the price over time in the area: from the oldest point's time to `koniec`,
// prices from `najnizsza` (bottom) to `najwyzsza` (top). Points oldest first.
QPolygonF linia_wykresu(const std::vector<PunktCeny>& punkty, std::time_t koniec, const QRectF& obszar,
                        long long najnizsza, long long najwyzsza);
// The same with the points' times already read (one a point).
QPolygonF linia_wykresu(const std::vector<PunktCeny>& punkty, const std::vector<std::time_t>& czasy,
                        std::time_t koniec, const QRectF& obszar, long long najnizsza, long long najwyzsza);

// The chart beside the list: the price as a step line, the pending price dashed where set.
class WykresCeny : public QWidget {
public:
    explicit WykresCeny(QWidget* parent) : QWidget(parent) {}
    void ustaw(std::vector<PunktCeny> punkty, std::time_t koniec);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<PunktCeny> punkty_;  // oldest first
    std::vector<std::time_t> czasy_;  // of the points
    std::time_t koniec_ = 0;
};

struct PriceHistoryState {
    bool zestaw = false;  // a set's slot, else an item
    int numer = 0;
    std::string nazwa;
    std::vector<PunktCeny> zmiany;  // oldest first
    changes::Table tabela;
    WykresCeny* wykres = nullptr;
    std::string firma, kasa;  // the register it was opened for
};
extern PriceHistoryState historia_ceny_okno;

// Opens the window for a product (item number) or a set (its slot code) of the current register.
void historia_ceny(bool set, int number);
void historia_ceny_zamknij();
// "Przywróć tę cenę": after a question, the chosen line's price and pending price (a set's
// price) become the item's again, as an edit Ctrl+Z takes back; saved, its row redrawn.
void historia_ceny_przywroc();
