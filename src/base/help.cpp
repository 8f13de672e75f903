/*
 * Shows the operator's manual in a window of its own and supplies the tooltips of the program's
 * controls. Both work from constant tables keyed by control name: rozdzial_pomocy turns a label,
 * or the surfaces around it, into a manual section, which pokaz_pomoc opens as an anchor of
 * index.html, while podpowiedz picks a text by name and index and falls back on naming patterns.
 * The window is built on the first request, deletes itself when closed and is built again on the
 * next; the global pointers to its widgets are valid only in between.
 */
#include "base/help.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

#include <cstring>
#include <string_view>

#include "base/messages.h"

namespace {

// A QPointer turns null by itself when the window is deleted on closing, and pokaz_pomoc relies on
// that to know it must build a new one.
QPointer<QWidget> g_okno;
// This and the two pointers below belong to the window as child widgets. They are set in
// buduj_okno and cleared by its destroyed handler; szukaj_dalej uses them unchecked, so it may run
// only while the window exists.
QTextBrowser* g_tekst = nullptr;
QLineEdit* g_szukaj = nullptr;
QLabel* g_wynik = nullptr;
// The section last asked for, exactly as passed: an empty request stays empty here though the
// window then opens at "poczatek". It is recorded even when no manual is found.
std::string g_rozdzial;

// The next match of the search box after the cursor, from the top again after the last.
void szukaj_dalej(bool wstecz)
{
    const QString co = g_szukaj->text();
    if (co.isEmpty()) return;
    const QTextDocument::FindFlags f = wstecz ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // The search starts at the cursor and selects what it finds, so repeated calls step from match
    // to match. A hit also clears an earlier "Nie znaleziono."
    if (g_tekst->find(co, f)) {
        g_wynik->clear();
        return;
    }
    // Nothing ahead: go to the opposite end and try once more. Searching forward from the last of
    // three matches, the first find fails, the cursor jumps to the start and the second find
    // selects match one. Only when that fails too is the word reported missing. textCursor()
    // returns a copy, which is why it has to be set back.
    QTextCursor c = g_tekst->textCursor();
    c.movePosition(wstecz ? QTextCursor::End : QTextCursor::Start);
    g_tekst->setTextCursor(c);
    g_wynik->setText(g_tekst->find(co, f) ? QString() : QStringLiteral("Nie znaleziono."));
}

// Builds the window without showing it. The search and contents handlers capture nothing and go
// through the globals; w is their context object, so those connections end with the window.
void buduj_okno()
{
    auto* w = new QWidget(nullptr, Qt::Window);
    // Closing frees the window and its children instead of hiding it, so the search text and
    // reading position are not kept for the next opening.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(QStringLiteral("pomoc"));
    w->setWindowTitle(QStringLiteral("Podręcznik operatora"));
    w->resize(820, 760);

    auto* pasek = new QHBoxLayout;
    auto* spis = new QPushButton(QStringLiteral("Spis treści"), w);
    auto* napis = new QLabel(QStringLiteral("Szukaj:"), w);
    g_szukaj = new QLineEdit(w);
    g_szukaj->setObjectName(QStringLiteral("pomoc_szukaj"));
    g_szukaj->setPlaceholderText(QStringLiteral("słowo z podręcznika, Enter: następne"));
    auto* dalej = new QPushButton(QStringLiteral("Następne"), w);
    g_wynik = new QLabel(w);
    pasek->addWidget(spis);
    pasek->addSpacing(12);
    pasek->addWidget(napis);
    pasek->addWidget(g_szukaj, 1);
    pasek->addWidget(dalej);
    pasek->addWidget(g_wynik);

    g_tekst = new QTextBrowser(w);
    g_tekst->setObjectName(QStringLiteral("pomoc_tekst"));
    g_tekst->setOpenExternalLinks(false);
    g_tekst->setOpenLinks(true);

    auto* uklad = new QVBoxLayout(w);
    uklad->addLayout(pasek);
    uklad->addWidget(g_tekst, 1);

    QObject::connect(g_szukaj, &QLineEdit::returnPressed, w, [] { szukaj_dalej(false); });
    QObject::connect(dalej, &QPushButton::clicked, w, [] { szukaj_dalej(false); });
    QObject::connect(spis, &QPushButton::clicked, w, [] { g_tekst->scrollToAnchor(QStringLiteral("spis")); });
    auto* znajdz = new QAction(w);
    znajdz->setShortcut(QKeySequence::Find);
    QObject::connect(znajdz, &QAction::triggered, w, [] {
        g_szukaj->setFocus();
        g_szukaj->selectAll();
    });
    w->addAction(znajdz);
    auto* zamknij = new QAction(w);
    zamknij->setShortcut(Qt::Key_Escape);
    QObject::connect(zamknij, &QAction::triggered, w, &QWidget::close);
    w->addAction(zamknij);
    // Without this the three raw pointers would dangle after closing; g_okno needs no line here
    // because it resets itself.
    QObject::connect(w, &QObject::destroyed, [] {
        g_tekst = nullptr;
        g_szukaj = nullptr;
        g_wynik = nullptr;
    });
    g_okno = w;
}

// ---- Tooltips ---------------------------------------------------------------------------

constexpr const char* kWybierzWiersz = "Kliknij, aby wybrać pozycję i pokazać ją w panelu z prawej. "
                                       "Prawy klik: menu pozycji. Kółko: przewija listę.";
constexpr const char* kCenaWiersza = "Kliknij, aby wybrać pozycję. Ctrl+kółko: ±0,10 zł (krok z przycisku kroku), "
                                     "Shift+kółko: ±0,01 zł. Prawy klik: menu pozycji.";
constexpr const char* kNowaCena = "Kliknij, aby wpisać nową cenę. Ctrl+kółko: ±0,10 zł, Shift+kółko: ±0,01 zł";

// One tooltip. In kTips the name is a control's name, in kKeys the caption shown on a key. The
// texts are string literals, so podpowiedz can hand out the bare pointer for the life of the
// program.
struct Tip {
    const char* name;
    int index;  // -1: every index
    const char* text;
};

// The main window: header, category column, list header, list cells, side panel, filters.
const Tip kTips[] = {
    {"edata", 1, "Kiedy ostatnio zmieniono cennik tej kasy."},
    {"edata", 2, "Kiedy cennik tej kasy wysłano ostatnio na serwer."},
    {"edata", 3, "Kliknij, aby wybrać kasę (firma / kasa). Prawy klik: dodaj nową kasę."},
    {"edata", 4,
     "Data, od której obowiązują nowe ceny tej kasy (jedna na kasę). Kliknij datę poniżej, aby ją zmienić."},
    {"edata", 5, "Kliknij, aby wybrać w kalendarzu datę nowych cen tej kasy."},
    {"edata", 6,
     "Kliknij, aby otworzyć menu operacji: zapis, pobranie, eksport do kasy, zatwierdzenie, status, "
     "historia, arkusz, inne kasy, Pomoc."},
    {"edata", 7, "Kliknij, aby wydrukować cenówkę pokazanej pozycji."},
    {"edata", 8, "Kliknij, aby otworzyć promocje tej kasy: ich ceny i harmonogram."},
    {"edata", 99, "Kliknij, aby zatwierdzić nowe ceny."},
    {"edrukzm", -1, "Kliknij, aby wydrukować cenówki wszystkich pozycji ze zmienioną ceną."},
    {"enajnizsza", -1, "Kliknij, aby włączyć lub wyłączyć na cenówce wiersz z najniższą ceną z 30 dni."},
    {"emeni", -1,
     "Kliknij, aby pokazać tę kategorię na liście. Prawy klik: menu kategorii. "
     "Kółko nad listą: przewija."},
    {"eszukajp", 0, "Kliknij, aby znaleźć pozycję po nazwie, nazwie paragonowej, nazwie cenówki lub numerze (Ctrl+F)."},
    {"eszukajp", 1, "Kliknij, aby zobaczyć wszystkie pozycje kasy, także te bez wiersza na liście."},
    {"etn", 0, "Nazwa produktu. Kliknij w wierszu, aby go wybrać; prawy klik: menu pozycji."},
    {"etn", 1, "Cena bieżąca, którą kasa bierze teraz. Ctrl+kółko w wierszu: ±0,10 zł, Shift+kółko: ±0,01 zł."},
    {"etn", 2, kNowaCena},
    {"etn", 3, "Typ sprzedaży (szt., 1/2, waga, max). Ctrl+klik w wierszu: wybierz inny."},
    {"etn", 4, "Cena porcji mini. Ctrl+kółko w wierszu: ±0,10 zł, Shift+kółko: ±0,01 zł."},
    {"etn", 5, "Cena porcji maxi. Ctrl+kółko w wierszu: ±0,10 zł, Shift+kółko: ±0,01 zł."},
    {"etn", 10, "Nazwa zestawu. Kliknij w wierszu, aby pokazać jego składniki w panelu."},
    {"etn", 11, "Cena zestawu. Ctrl+kółko w wierszu: ±0,10 zł, Shift+kółko: ±0,01 zł."},
    {"etn", 12, "Cena promocyjna zestawu. Ctrl+kółko w wierszu: ±0,10 zł, Shift+kółko: ±0,01 zł."},
    {"etn", 13, "Rabat zestawu: kwota, o którą zestaw jest tańszy od sumy składników."},
    {"etn", 14, "Opcja Min/Max: czy w zestawie można wybrać porcję mini lub maxi."},
    {"etn", 15, "Czy zestaw jest w promocji."},
    {"enazwa", -1, kWybierzWiersz},
    {"enazwb", -1, kWybierzWiersz},
    {"efirma", -1, "Klawisz menu kasy, pod którym jest pozycja. "},
    {"ecena", -1, kCenaWiersza},
    {"enowacena", -1, kNowaCena},
    {"erabat", -1, kCenaWiersza},
    {"erodzaj", -1, "Typ sprzedaży. Ctrl+klik: wybierz szt., 1/2, waga lub max."},
    {"ecenamap", -1, kCenaWiersza},
    {"ecenamaq", -1, kCenaWiersza},
    {"ecenamax", -1, kCenaWiersza},
    {"ecenamay", -1, kCenaWiersza},
    {"ecenamaz", -1, kCenaWiersza},
    {"filtr1", -1, "Kliknij, aby pokazać lub ukryć podceny."},
    {"filtr2", -1,
     "Grupa cenowa: kliknij, aby włączyć lub wyłączyć zmianę całej grupy naraz. "
     "Prawy klik: nowa grupa, usuwanie grup, Zmiana cen..."},
    {"filtr3", -1,
     "Krok ceny dla Ctrl+kliku i kółka (np. 1.00). Kliknij, aby włączyć zmianę kliknięciem. "
     "Prawy klik: Edycja kroku."},
    {"filtr4", -1, "Filtr: kliknij, aby pokazać tylko jedno menu kasy albo znów wszystkie produkty."},
    {"end_druk", -1, "Tryb edycji cen (wybrany)."},
    {"end_druk2", -1, "Kliknij, aby przejść do drukowania cenówek."},
    {"promc", -1, "Promo: kliknij, aby włączyć lub wyłączyć promocję tej pozycji (z grupą: całej grupy)."},
    {"promd", -1, "O-O: kliknij, aby powiązać cenę tego zestawu z innym zestawem (czerwony: powiązany)."},
    {"kroklabel", -1, "Kółko: zmienia krok ceny. Kliknij X, aby zamknąć."},
    {"kroklabel_c", -1, "Kliknij, aby zamknąć wybór kroku ceny."},
    {"estatus", -1, "Status ostatniej operacji na serwerze. Kliknij X, aby zamknąć."},
    {"etb", -1, "Kliknij, aby zmienić to pole."},
    {"promL", -1, "Kliknij, aby zmienić ustawienia promocji. Prawy klik: menu."},
    {"promx", -1, "Kliknij, aby zmienić pozycję promocji. Prawy klik: usuń z promocji."},
    {"eserwerkey", -1, "Kliknij, aby zapisać ustawienia serwera lub zamknąć okno bez zmian."},
    {"eserwerszyfr", 0, "Kliknij, aby łączyć się z serwerem bez szyfrowania."},
    {"eserwerszyfr", 1, "Kliknij, aby szyfrować połączenie z serwerem (TLS na zwykłym porcie)."},
    {"eserwerszyfr", 2, "Kliknij, aby szyfrować połączenie z serwerem na jego osobnym porcie TLS."},
    {"eserwerklucz", -1, "Kliknij, aby zaufać nowemu kluczowi serwera (tylko gdy wiesz, że serwer go zmienił)."},
    {"hprzywroc", -1, "Kliknij, aby przywrócić wybraną wersję cennika (można to później cofnąć)."},
    {"hzamknij", -1, "Kliknij lub Esc, aby zamknąć historię."},
    {"edrukcennik", -1, "Kliknij, aby wydrukować cennik dla klientów albo zapisać go jako PDF na pulpicie."},
    {"hcprzywroc", -1, "Kliknij, aby przywrócić wybraną cenę tej pozycji (można to cofnąć)."},
    {"hczamknij", -1, "Kliknij lub Esc, aby zamknąć historię ceny."},
    {"hstrona", -1, "Kliknij, aby przejść do tej zakładki historii."},
    {"zrodzaj", -1, "Kliknij, aby wybrać, czy cena zmienia się o kwotę, czy o procent."},
    {"zkierunek", -1, "Kliknij, aby wybrać podwyżkę lub obniżkę."},
    {"zzakres", -1, "Kliknij, aby wybrać, których pozycji dotyczy zmiana."},
    {"zgrupa", -1, "Kliknij, aby wybrać grupę cenową do zmiany."},
    {"zcel", -1, "Kliknij, aby wybrać, czy zmienia się cena bieżąca, czy nowa cena."},
    {"zzaokr", -1, "Kliknij, aby wybrać zaokrąglenie nowych cen."},
    {"zzastosuj", -1, "Kliknij, aby zmienić ceny wszystkich wybranych pozycji (można to cofnąć)."},
    {"zanuluj", -1, "Kliknij lub Esc, aby zamknąć okno bez zmian."},
    {"powiazanie", -1, "Kliknij, aby połączyć cenę zestawu z innym zestawem, rozłączyć ją albo wybrać ten zestaw."},
    {"enz_rodzaj", -1, "Kliknij, aby wybrać, jak liczy się cena zestawu (własna, z rabatem od składników...)."},
    {"enz_menu", -1, "Kliknij, aby wybrać menu kasy, w którym zestaw dostanie pierwsze wolne miejsce."},
    {"enz_sklad", -1, "Kliknij, aby wybrać składnik; kółko przewija listę."},
    {"ptak", -1, "Kliknij, aby odpowiedzieć TAK."},
    {"pnie", -1, "Kliknij, aby odpowiedzieć NIE."},
    {"eprzenies_kasa", -1, "Kliknij, aby zaznaczyć lub odznaczyć tę kasę."},
    {"eprzenies_co", -1, "Kliknij, aby zaznaczyć lub odznaczyć, co przenieść."},
};

// The keys of the change windows, by their caption.
const Tip kKeys[] = {
    {"Zamknij", -1, "Kliknij lub Esc, aby zamknąć okno."},
    {"Anuluj", -1, "Kliknij lub Esc, aby zamknąć okno bez zmian."},
    {"Przejdź", -1, "Kliknij lub Enter, aby przejść do wiersza wybranej pozycji na liście."},
    {"Szukaj...", -1, "Kliknij, aby szukać pozycji po nazwie lub numerze."},
    {"Wszystkie pozycje", -1, "Kliknij, aby zobaczyć wszystkie pozycje kasy."},
    {"Wyślij do kasy", -1, "Kliknij lub Enter, aby wysłać pokazane zmiany do kasy."},
    {"Drukuj", -1, "Kliknij, aby wydrukować zaznaczone cenówki."},
    {"Zapisz", -1, "Kliknij, aby zapisać zaznaczone cenówki do pliku."},
    {"Zmienione od ...", -1, "Kliknij, aby wybrać datę, od której liczą się zmiany."},
    {"Odznacz wszystkie", -1, "Kliknij, aby odznaczyć wszystkie cenówki."},
    {"Zaznacz wszystkie", -1, "Kliknij, aby zaznaczyć wszystkie cenówki."},
    {"Dodaj pozycję...", -1, "Kliknij, aby dodać do listy pozycję znalezioną wyszukiwaniem."},
    {"Zastosuj", -1, "Kliknij, aby przenieść zaznaczone zmiany do zaznaczonych kas."},
    {"Zostaw moją", -1, "Kliknij, aby zostawić wartość z tego komputera."},
    {"Weź z serwera", -1, "Kliknij, aby wziąć wartość zapisaną przez inny komputer."},
    {"Scal", -1, "Kliknij, aby połączyć zmiany obu komputerów."},
    {"Wyślij mimo to", -1, "Kliknij, aby wysłać swoją wersję, zastępując zmiany innego komputera."},
    {"Dodaj składnik...", -1, "Kliknij, aby wyszukać i dodać składnik zestawu."},
    {"Usuń składnik", -1, "Kliknij, aby usunąć wybrany składnik z zestawu."},
    {"Uzupełnij", -1, "Kliknij, aby wpisać brakujące porcje przed drukiem cennika."},
    {"Drukuj mimo to", -1, "Kliknij, aby wydrukować cennik bez brakujących porcji."},
    {"Przywróć tę wersję", -1, "Kliknij, aby przywrócić wybraną wersję cennika."},
};

// The first fitting entry wins, so for one name the entries with a definite index must stand
// before an entry with -1. For "edata" and 7 the rows 1 to 6 fail on the index and row 7 is
// returned; "promx" matches its single -1 row whatever the index. The result is nullptr when
// nothing fits.
const char* z_tabeli(const Tip* b, const Tip* e, std::string_view name, int index)
{
    for (const Tip* t = b; t != e; ++t)
        if (name == t->name && (t->index < 0 || t->index == index)) return t->text;
    return nullptr;
}

bool konczy_sie(std::string_view s, std::string_view end)
{
    // The length is compared first because the sizes are unsigned: for "ab" and "_lista", 2 - 6
    // would wrap to a huge offset and substr would throw.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

struct Rozdzial {
    const char* name;
    const char* section;
};

// Controls and windows to the sections that explain them.
const Rozdzial kRozdzialy[] = {
    {"edata", "naglowek"},
    {"emeni", "kategorie"},
    {"eszukajp", "szukaj"},
    {"etn", "lista"},
    {"ww", "lista"},
    {"efrm3", "lista"},
    {"enazwa", "lista"},
    {"enazwb", "lista"},
    {"ecena", "ceny"},
    {"enowacena", "ceny"},
    {"erabat", "zestawy"},
    {"erodzaj", "lista"},
    {"ecenamap", "ceny"},
    {"ecenamaq", "ceny"},
    {"ecenamax", "ceny"},
    {"ecenamay", "ceny"},
    {"ecenamaz", "ceny"},
    {"efirma", "klawisze-menu"},
    {"eedit", "panel"},
    {"etb", "panel"},
    {"filtr1", "grupy"},
    {"filtr2", "grupy"},
    {"filtr3", "ceny"},
    {"filtr4", "lista"},
    {"kroklabel", "ceny"},
    {"end_druk", "cenowki"},
    {"end_druk2", "cenowki"},
    {"edrukzm", "cenowki"},
    {"enajnizsza", "cenowki"},
    {"edrukcennik", "cennik"},
    {"promc", "promocje"},
    {"promd", "zestawy"},
    {"promL", "promocje"},
    {"promx", "promocje"},
    {"estatus", "serwer"},
    {"eprzeglad", "przeglad"},
    {"epodsumowanie", "przeglad"},
    {"eszukaj", "szukaj"},
    {"ewszystkie", "szukaj"},
    {"ezmienione", "cenowki"},
    {"eprzenies", "wiele-kas"},
    {"ekonflikt", "wiele-komputerow"},
    {"ehistoria", "historia"},
    {"ehistceny", "historia"},
    {"hprzywroc", "historia"},
    {"hcprzywroc", "historia"},
    {"ezmiana", "zmiana-cen"},
    {"enowyzestaw", "nowy-zestaw"},
    {"ebrakporcji", "cennik"},
    {"epodgladcennika", "cennik"},
    {"powiazanie", "zestawy"},
    {"eserwer", "ustawienia"},
    {"eserwerkey", "ustawienia"},
    {"eserwerszyfr", "ustawienia"},
    {"eserwerklucz", "ustawienia"},
};

}  // namespace

// Returns the first of three candidates that is an existing file: in the folder named by the
// environment variable, in podrecznik beside the executable, then in the shared documentation
// folder. A variable pointing to a folder without index.html does not stop the search. Empty when
// none exists.
std::string plik_podrecznika()
{
    const QString bin = QCoreApplication::applicationDirPath();
    // Names a folder, not the page. Unset and empty are treated alike and give an empty candidate,
    // which the loop skips.
    const QString inny = qEnvironmentVariable("TARYFIK_PODRECZNIK");
    for (const QString& p : {inny.isEmpty() ? QString() : inny + QStringLiteral("/index.html"),
                             bin + QStringLiteral("/podrecznik/index.html"),
                             bin + QStringLiteral("/../share/doc/taryfik/podrecznik/index.html")}) {
        QFileInfo f(p);
        // The canonical path drops ".." and symbolic links: for a program in /usr/bin the third
        // candidate comes out as /usr/share/doc/taryfik/podrecznik/index.html when no links are
        // involved.
        if (!p.isEmpty() && f.isFile()) return f.canonicalFilePath().toStdString();
    }
    return {};
}

// The file is looked for before a window is built, so without a manual the operator gets only the
// message, and a help window already open stays as it is.
void pokaz_pomoc(const std::string& rozdzial)
{
    g_rozdzial = rozdzial;
    const std::string plik = plik_podrecznika();
    if (plik.empty()) {
        komunikat_wynik("Nie znaleziono podręcznika operatora. Powinien być w folderze programu (podrecznik) "
                        "albo w /usr/share/doc/taryfik/podrecznik.");
        return;
    }
    if (!g_okno) buduj_okno();
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(plik));
    // The same file again only moves to the anchor.
    url.setFragment(QString::fromStdString(rozdzial.empty() ? std::string("poczatek") : rozdzial));
    g_tekst->setSource(url);
    g_okno->show();
    // Only the raising is left out in scripted runs; the window is still shown and can be reached
    // through okno_pomocy.
    if (!ui::scripted()) ui::bring_to_front(g_okno);
}

// Goes from the most specific answer to the least: the index of an "edata" label, the label's name
// in kRozdzialy, then the names of the surface and its ancestors. A null label starts at the
// surface. The result may be empty, which pokaz_pomoc takes as the manual's beginning.
std::string rozdzial_pomocy(const ui::Surface& s, const ui::Label* l)
{
    auto szukaj = [](std::string_view name) -> const char* {
        for (const Rozdzial& r : kRozdzialy)
            if (name == r.name) return r.section;
        return nullptr;
    };
    if (l) {
        // kRozdzialy has a single row for "edata" and knows no index, so these cells must be
        // settled before the lookup: index 7 gives "cenowki", while index 1 passes all five tests
        // and gets "naglowek".
        if (l->name == "edata" && (l->index == 4 || l->index == 5)) return "nowe-ceny";
        if (l->name == "edata" && l->index == 6) return "serwer";
        if (l->name == "edata" && l->index == 7) return "cenowki";
        if (l->name == "edata" && l->index == 8) return "promocje";
        if (l->name == "edata" && l->index == 3) return "kasy";
        if (const char* r = szukaj(l->name)) return r;
    }
    // The nearest surface with an entry wins, so a label unknown to the table gets the section of
    // the window it lies in. Parents that are not a Surface are stepped over and do not end the
    // walk.
    for (const QWidget* w = &s; w; w = w->parentWidget())
        if (const auto* p = dynamic_cast<const ui::Surface*>(w))
            if (const char* r = szukaj(p->control_name())) return r;
    return {};
}

// The order of the tests is the priority: a name in kTips, the numbered side panel, key captions,
// then name patterns. A control that would also fit a later pattern keeps its own text from the
// table, as "eserwerkey" does. The result is nullptr when no rule gives a text.
const char* podpowiedz(const ui::Label& l)
{
    if (const char* t = z_tabeli(std::begin(kTips), std::end(kTips), l.name, l.index)) return t;
    // Each way through this block returns, so a side panel label never reaches the name patterns
    // below.
    if (l.name == "eedit") {
        using namespace std::string_view_literals;
        if (l.index >= 3 && l.index < 51)
            return "Kliknij wartość, aby ją zmienić (nazwy, zdjęcie, waga, VAT, promocja, grupa). "
                   "Prawy klik: menu pola.";
        // Components start at index 52; 51 itself drops to the general text at the end of the
        // block.
        if (l.index > 51) return "Składnik: kliknij, aby go zmienić. Prawy klik: zmień, dodaj lub usuń składnik.";
        if (l.index == 1 || l.index == 50) return nullptr;  // the panel's backgrounds
        return "Panel wybranej pozycji: kliknij wartość pola, aby ją zmienić.";
    }
    // A key of a change window: what its caption says.
    if (konczy_sie(l.name, "key"))
        if (const char* t = z_tabeli(std::begin(kKeys), std::end(kKeys), l.caption, -1)) return t;
    // Headings are recognised by the ending alone, so a new control whose name ends in "_n" gets
    // this text unless kTips lists it.
    if (konczy_sie(l.name, "_n")) return "Kliknij, aby posortować według tej kolumny; drugi klik: odwrotnie.";
    // A row of a table: the table has its scroll bar beside it.
    if (ui::try_widget(l.name + "_p"))
        return "Kliknij, aby wybrać wiersz i zobaczyć jego szczegóły. Kółko: przewija tabelę.";
    if (konczy_sie(l.name, "_lista"))
        return "Kliknij, aby wybrać wiersz; podwójny klik lub Enter: przejdź do niego. Kółko: przewija.";
    return nullptr;
}

// The five sections named first are those rozdzial_pomocy returns from its own tests; a new one
// added there must be added here too. The rest is copied from kRozdzialy row by row, so the list
// has repeats, such as "lista".
std::vector<std::string> rozdzialy_pomocy()
{
    std::vector<std::string> out = {"nowe-ceny", "serwer", "cenowki", "promocje", "kasy"};
    for (const Rozdzial& r : kRozdzialy) out.push_back(r.section);
    return out;
}

// Null before the first opening and again after the window is closed. The window deletes itself,
// so a caller must not keep the plain pointer.
QWidget* okno_pomocy() { return g_okno; }
const std::string& ostatni_rozdzial_pomocy() { return g_rozdzial; }
