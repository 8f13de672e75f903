#pragma once
// A register with a few products and sets on disk, the list rows recorded, and the controls
// of the side panel that the sets code works on.
#include "support/workdir.h"

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "editing/editing.h"
#include "editing/side_panel.h"
#include "sets/composition.h"
#include "sets/details.h"
#include "base/registers.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"
#include "window/filters.h"

class SetsTest : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        kat_ctx.biezaca_kasa = 1;
        kat_ctx.firma = "F";
        kat_ctx.kasa = "K";
        kat_ctx.plik_produkty = "produkty F_K.baz";
        kat_ctx.plik_menu = "menu F_K.baz";
        ks.folder_kasy = path() + "/F/K/";

        item(12, "Kotlet", 15.00);
        item(40, "Ziemniaki", 4.00);
        item(7, "Surówka", 3.50);
        item(50, "Kompot", 2.00);
        item(60, "Zupa", 6.00);
        item(70, "Sernik", 9.00);  // only in a set of menu 4: not listed under the first filter
        set(101, "Obiad", {12, 40, 7});
        set(102, "", {50, 60});
        set(404, "Wieczór", {12, 40});
        set(403, "Deser", {70, 50});
        kat.menu_names[0] = "Sala";
        kat.menu_names[1] = "Obiady";
        kat.menu_names[2] = "Na wynos";
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        wczytaj_katalog();

        buduj_okno();
        podlacz_edycje();
        connect_detail_handlers();
        main_ = okno_glowne();
    }
    void TearDown() override { WorkDir::TearDown(); }

    static void item(int i, const std::string& name, double price)
    {
        CatalogueItem& it = kat.items[i];
        it.name = name;
        it.price = price;
        it.vat = "A";
        it.receipt_name = name;
        it.category = 0;
        if (i > kat.highest_item) kat.highest_item = i;
    }
    static void set(int code, const std::string& name, std::initializer_list<int> items)
    {
        MenuSlot& s = kat.slots[code];
        s.value = 1;
        s.name = name;
        int k = 0;
        for (int v : items) s.items[k++] = v;
    }

    // As the operator does it: a click on the category button of the line's page, then a
    // left click on the line.
    static void open_set(int code) { open_line(slot_page(code), row_control(slot_position(code))); }
    static void open_item(int i) { open_line(item_page(i), row_control(item_position(i))); }
    static void open_line(int page, int control)
    {
        ASSERT_GT(control, 0);
        ui::click("emeni", page);
        ASSERT_EQ(lista.tryb_listy, page);
        ui::click("enazwa", control);
    }

    static std::string caption(const std::string& name, int index) { return ui::label(name, index).caption; }
    static void set_caption(const std::string& name, int index, const std::string& text)
    {
        ui::label(name, index).caption = text;
    }

    // Reads the files back into a fresh catalogue.
    static Catalogue saved()
    {
        Catalogue k;
        std::string p = get("produkty F_K.baz"), m = get("menu F_K.baz");
        std::string_view pv = p, mv = m;
        read_catalogue(&pv, &mv, k, ReadEnv{});
        return k;
    }

    ui::Surface* main_ = nullptr;
};
