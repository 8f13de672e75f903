#pragma once
// The demo register opened in the real main window (offscreen), with the editing handlers
// connected and the price tag written into the test's own home folder.
#include "support/workdir.h"

#include <QFile>

#include "catalogue/reader.h"
#include "core/dates.h"
#include "editing/editing.h"
#include "base/registers.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/category.h"
#include "window/rows.h"
#include "window/filters.h"

class EditingTest : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        old_home_ = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(path()));
        core::set_today_for_tests(core::make_day(2026, 12, 16));
        std::string demo = std::string(SOURCE_DIR) + "/examples/demo/";
        for (const char* f : {"einit.inf", "produkty Smakosz_Kasa1.baz", "menu Smakosz_Kasa1.baz"})
            ASSERT_TRUE(QFile::copy(QString::fromStdString(demo + f), QString::fromUtf8(f))) << f;
        inicjuj_dane();
        czytaj_kasy();
        ustaw_kase(1);
        kat_ctx.tryb_grup = false;
        wczytaj_katalog();
        buduj_okno();
        podlacz_edycje();
        emeni_Click(2);
    }
    void TearDown() override
    {
        core::set_today_for_tests(0);
        qputenv("HOME", old_home_);
        WorkDir::TearDown();
    }

    // List position and control index of item i's row.
    static int pos(int i) { return item_position(i); }
    static int ctl(int i) { return row_control(item_position(i)); }
    // The first item listed on page p.
    static int first_item(int p) { return control_item(row_table.page_row_control[p][0]); }
    // The catalogue as the working files hold it.
    static Catalogue saved()
    {
        Catalogue keep = kat;
        wczytaj_katalog();
        Catalogue k = kat;
        kat = keep;
        return k;
    }

    QByteArray old_home_;
};
