// Makes the pictures of the operator's manual from a copy of the demo workspace: the main
// window and each change window the manual shows, as the window paints them. Ends with
// status 1 when a pictured window does not open.
//   make_screenshots <copy of the demo workspace> <picture folder>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <string>

#include "app/event_loop.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "app/wiring.h"
#include "base/history_service.h"
#include "catalogue/writer.h"
#include "changes/bulk_window.h"
#include "changes/carry_window.h"
#include "changes/history_window.h"
#include "changes/search_window.h"
#include "changes/tags_window.h"
#include "editing/row_clicks.h"
#include "editing/typed_price.h"
#include "server/export_review.h"
#include "ui/ui.h"
#include "window/category.h"
#include "window/rows.h"

namespace {

constexpr int kZestawy = 1, kZupy = 6;  // category buttons

QString g_out;
int g_failed = 0;

void save(QWidget* w, const char* file)
{
    if (!w) {
        std::fprintf(stderr, "make_screenshots: no window for %s\n", file);
        ++g_failed;
        return;
    }
    QApplication::processEvents();
    const QImage img = w->grab().toImage();
    if (img.isNull() || !img.save(g_out + "/" + file)) {
        std::fprintf(stderr, "make_screenshots: cannot write %s\n", file);
        ++g_failed;
    }
}

void save(const char* window, const char* file) { save(ui::try_surface(window), file); }

// The row at a list position chosen, as a click on its name does.
void choose(int position)
{
    const int c = row_control(position);
    if (c > 0) enazwa_MouseDown(c, 1, 0, 300, 100);
}

constexpr int kBuraczki = 18, kZurek = 20, kObiad = 1;  // demo items and set

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_screenshots <demo copy> <picture folder>\n");
        return 2;
    }
    const QString data = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    g_out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(g_out);
    zapewnij_aplikacje();
    podlacz_warstwy();
    // Scripted: windows that wait for the operator are built and painted without waiting.
    reset_program_state();
    if (!QDir::setCurrent(data)) return 2;
    if (!start_programu("", argv[0])) return 1;
    shell.kasa_do_otwarcia = 1;
    punkt_restartu();
    QWidget* main = ui::main_window();
    if (main) main->show();

    // A changed price, typed as the operator types it, so that the windows of changes have
    // something to show.
    emeni_Click(kZupy);
    for (int i : {kBuraczki, kZurek})
        if (size_t(i) < kat.items.size()) wpisz_cene_pozycji(i, int(kat.items[size_t(i)].price * 100 + 0.5) + 100);
    zapisz_katalog(WriteMode::Edit);
    QApplication::processEvents();
    emeni_Click(kZupy);
    choose(item_position(kZurek));
    save(main, "okno-glowne.png");

    emeni_Click(kZestawy);
    choose(slot_position(kObiad));
    save(main, "zestawy.png");
    emeni_Click(kZupy);

    szukaj_otworz();
    ui::text_box("eszukaj_tekst").setText(QStringLiteral("zupa"));
    save("eszukaj", "szukaj.png");
    szukaj_zamknij();

    drukuj_zmienione();
    save("ezmienione", "cenowki.png");

    historia_zmian();
    historia_wybierz(2);
    save("ehistoria", "historia.png");
    historia_zamknij();

    zmiana_cen_otworz(0);
    ui::text_box("zwartosc").setText(QStringLiteral("5"));
    save("ezmiana", "zmiana-cen.png");
    zmiana_cen_anuluj();

    ui::script().window_answers.push_back(-1);
    przejrzyj_przed_wyslaniem();
    save("eprzeglad", "przeglad.png");

    if (changes::przeniesienie_buduj())
        save("eprzenies", "przenies.png");
    else
        save(static_cast<QWidget*>(nullptr), "przenies.png");

    reset_program_state();
    return g_failed ? 1 : 0;
}
