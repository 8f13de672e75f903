// Writes the demo workspace: the catalogue of register "Kasa1" of company "Smakosz" and
// its einit.inf, through the program's own writer, and a small picture for each photo link.
// With --opisy, only the portions, allergens and compositions of the demo's items, into the
// history file of a workspace made from it (the demo ships without one).
//   make_demo <folder>
//   make_demo --opisy <workspace>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/group_sync.h"
#include "catalogue/writer.h"
#include "history/store.h"
#include "core/dates.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"

namespace {

// Builds a fixed demo in the global kat, then hands it to one of two outputs. fill_demo clears kat
// and fills it through add, photo, group and slot, which write straight into it by number, so an
// item has to be added before the calls that refine it. In the plain mode main points kat_ctx at
// the target files, saves the catalogue, then einit.inf, then the pictures, whose names it reads
// back from the items. In the other mode kat is not saved; write_descriptions only takes the item
// names from it.
enum Category { Mieso, Garmazer, Dodatki, Surowki, Zupy, Napoje, Pozostale };

// The two prices use different units: item 1 costs 24.90 złoty now and has 2690 grosze, so 26.90,
// pending. A new_price of 0 means none is pending. The defaults let a row stop after its sale
// mode.
struct Product {
    int number;
    const char* name;
    int category;
    double price;  // złoty
    int sale_mode;
    int new_price = 0;  // grosze
    const char* vat = "8%";
    std::vector<int> linked = {};
};

// Has to run before photo, group and the single overrides in fill_demo, because it empties
// photo_link and assigns tag_name and the prices afresh.
void add(const Product& p)
{
    CatalogueItem& it = kat.items[p.number];
    it.name = p.name;
    it.photo_link = "";
    it.price = p.price;
    it.price_text = core::money_text(p.price);
    // Links keep their order from index 0: item 1 gets 11, then 16. A row must not list more than
    // linked_items can hold.
    for (size_t k = 0; k < p.linked.size(); ++k) it.linked_items[k] = p.linked[k];
    it.vat = p.vat;
    it.receipt_name = p.name;
    it.category = p.category;
    it.tag_name = p.name;
    it.sale_mode = p.sale_mode;
    // fill_demo sets option fields of items 34 and 35 by hand after this call, so those values
    // stand.
    rodzaj_na_opcje(it, p.sale_mode);
    it.new_price = p.new_price;
    if (p.sale_mode == kSaleWaga) it.weight = "100";
    // Keeps the largest number seen, so the rows may come in any order.
    if (p.number > kat.highest_item) kat.highest_item = p.number;
}

// Takes a bare file name; main puts the folder in front of it when it writes the picture.
void photo(int n, const char* file) { kat.items[n].photo_link = file; }

// The group record is completed before the loop, because item_takes_group is handed it for each
// member. The members must already have been added. new_price is in grosze, with 0 for no pending
// price.
void group(int g, const char* name, int new_price, int sale_mode, std::vector<int> members)
{
    PriceGroup& pg = kat.groups[g];
    pg.group_number = g;
    pg.name = name;
    pg.new_price = new_price;
    pg.sale_mode = sale_mode;
    // A group record's option values read back as its price when they are 0.
    pg.new_option_extra = new_price;
    pg.new_option_value = new_price;
    // This is the highest group number used, not the number of calls, so a skipped number would
    // still count.
    if (g > kat.group_count) kat.group_count = g;
    for (int n : members) {
        CatalogueItem& it = kat.items[n];
        it.group = g;
        item_takes_group(it, pg);
        // Comes after item_takes_group and uses the sale mode the item has by then, so the two
        // calls must keep this order.
        rodzaj_na_opcje(it, it.sale_mode);
    }
}

void slot(int code, const char* name, int kind, int price, int new_price, std::vector<int> items, const char* tag = "")
{
    MenuSlot& s = kat.slots[code];
    s.value = 1;
    s.name = name;
    s.pricing_kind = kind;
    s.price = price;
    // A pending price wins over the current one: slot 0 has price 0 and new_price 3990, which
    // gives 3990; slot 1 has 300 and 0, which gives 300.
    s.register_price = new_price > 0 ? new_price : price;
    s.new_price = new_price;
    s.tag_name = tag;
    for (size_t k = 0; k < items.size(); ++k) s.items[k] = items[k];
}

void fill_demo()
{
    // Must come first: the steps below set only chosen fields, and add and group can raise
    // highest_item and group_count but not lower them.
    reset_catalogue();
    kat.last_sent = core::make_day(2026, 12, 1);
    kat.new_prices_date = core::make_day(2027, 2, 1);
    kat.menu_names[0] = "Sala";
    kat.menu_names[1] = "Obiady dnia";
    kat.menu_names[2] = "Na wynos";
    // Active six days a week, 11 to 20: lunch hours on Monday and Wednesday, item 21 at 10 %.
    kat.promo_block = "<1/1/11/20_\r\n0/12/2_0/13/2_2/12/1_2/13/1_9/0/21_9/1/1_\r\n9/2/1\r\n>";

    const Product products[] = {
        {1, "Kotlet schabowy", Mieso, 24.90, kSaleSzt, 2690, "8%", {11, 16}},
        {2, "Pierś z kurczaka z grilla", Mieso, 22.50, kSaleSzt},
        {3, "Gulasz wołowy", Mieso, 26.00, kSaleHalf},
        {4, "Żeberka w miodzie", Mieso, 29.90, kSaleSzt, 3190},
        {5, "Kiełbasa z grilla", Mieso, 4.20, kSaleWaga},
        {6, "Pierogi ruskie", Garmazer, 18.00, kSaleSzt},
        {7, "Pierogi z mięsem", Garmazer, 19.50, kSaleSzt},
        {8, "Gołąbki w sosie pomidorowym", Garmazer, 21.00, kSaleHalf, 0, "8%", {11}},
        {9, "Naleśniki z twarogiem", Garmazer, 16.50, kSaleSzt, 1750},
        {10, "Placki ziemniaczane ze śmietaną", Garmazer, 17.00, kSaleSzt},
        {11, "Ziemniaki z koperkiem", Dodatki, 6.00, kSaleHalf},
        {12, "Frytki", Dodatki, 8.00, kSaleSzt},
        {13, "Kasza gryczana", Dodatki, 6.50, kSaleSzt},
        {14, "Pieczywo", Dodatki, 1.50, kSaleSzt, 0, "5%"},
        {15, "Surówka z marchewki", Surowki, 5.50, kSaleSzt},
        {16, "Mizeria", Surowki, 6.00, kSaleSzt},
        {17, "Kapusta zasmażana", Surowki, 6.00, kSaleSzt},
        {18, "Buraczki zasmażane", Surowki, 5.50, kSaleSzt},
        {19, "Bufet sałatkowy", Surowki, 3.90, kSaleWaga},
        {20, "Żurek z jajkiem", Zupy, 14.00, kSaleHalf},
        {21, "Rosół z makaronem", Zupy, 12.00, kSaleHalf},
        {22, "Barszcz czerwony z uszkami", Zupy, 13.50, kSaleHalf},
        {23, "Zupa pomidorowa z ryżem", Zupy, 11.00, kSaleHalf},
        {24, "Zupa ogórkowa", Zupy, 11.00, kSaleHalf},
        {25, "Kompot z truskawek", Napoje, 5.00, kSaleSzt, 0, "5%"},
        {26, "Herbata z cytryną", Napoje, 6.00, kSaleSzt},
        {27, "Kawa czarna", Napoje, 8.00, kSaleSzt},
        {28, "Woda mineralna 0,5 l", Napoje, 5.00, kSaleSzt, 0, "23%"},
        {29, "Sok jabłkowy", Napoje, 7.00, kSaleSzt, 750, "23%"},
        {30, "Lemoniada miętowa", Napoje, 9.00, kSaleSzt, 0, "23%"},
        {31, "Sernik domowy", Pozostale, 12.00, kSaleSzt},
        {32, "Szarlotka z lodami", Pozostale, 14.00, kSaleSzt},
        {33, "Pączek z różą", Pozostale, 4.50, kSaleSzt, 0, "5%"},
        {34, "Catering na tacy", Pozostale, 45.00, kSaleMax},
        {35, "Opakowanie na wynos", Pozostale, 1.00, kSaleNone, 0, "23%"},
    };
    for (const auto& p : products) add(p);

    // Photos lie beside the catalogue in the working folder.
    photo(1, "kotlet.jpg");
    photo(6, "pierogi_ruskie.jpg");
    photo(20, "zurek.jpg");
    photo(31, "sernik.jpg");

    // The tray is sold up to a maximum price; the pending maximum is 49.00 zł.
    kat.items[34].option_value = 52;
    kat.items[34].new_option_value = 4900;
    // A packaging fee with a tare of 1: no sale mode of its own.
    kat.items[35].option_key = "tara";
    kat.items[35].option_value = 1;

    // Set by hand because add gives a weight only to kSaleWaga items, and item 9 is kSaleSzt.
    kat.items[9].weight = "250";
    kat.items[27].tag_name = "Kawa z ekspresu";
    kat.items[21].promo_source = 1;
    kat.items[21].promo_text = "Rosół dnia";
    kat.items[32].promo_source = 1;
    kat.items[32].promo_text = "Deser tygodnia";

    // Soups share one pending price; cold drinks move together without one yet.
    group(1, "Zupy dnia", 1250, kSaleHalf, {23, 24});
    group(2, "Napoje zimne", 0, kSaleSzt, {28, 30});

    // A mirror of the żurek for the lunch menu: everything but its tag and promotion
    // comes from item 20.
    kat.items[40] = kat.items[20];
    // The copy is taken after item 20 got its photo, so item 40 shares zurek.jpg. The fields that
    // differ have to be set after the copy, which would overwrite them.
    kat.items[40].tag_name = "Żurek w chlebie";
    kat.items[40].promo_source = 20;
    kat.items[40].promo_text = "Zupa dnia";
    // Item 40 did not pass through add, and the product rows end at 35, so the mark is raised by
    // hand.
    kat.highest_item = 40;

    // Sets and keys of the register's menus.
    slot(0, "Obiad schabowy", 2, 0, 3990, {20, 1, 11, 16, 25}, "Obiad dnia");
    slot(1, "Obiad z kurczakiem", 1, 300, 0, {21, 2, 12, 15, 25});
    slot(2, "Obiad wegetariański", 0, 200, 0, {24, 6, 17, 26});
    slot(3, "Pierogi mieszane", 2, 0, 3500, {6, 7, 25});
    slot(10, "Zupa i drugie", 1, 250, 0, {23, 8, 11});
    slot(11, "Deser z kawą", 0, 150, 0, {31, 27});
    slot(100, "Lunch I", 2, 0, 2990, {40, 9, 26});
    slot(101, "Lunch II", 2, 0, 3290, {22, 10, 30});
    kat.slots[101].pricing_flags[0] = 1;  // priced together with Lunch I
    // 100 is the slot code of Lunch I, so it has to change if that set moves.
    kat.slots[101].pricing_flags[1] = 100;
    slot(200, "Na wynos: gołąbki", 0, 0, 0, {8, 13, 35});
    slot(201, "Na wynos: żeberka", 0, 100, 0, {4, 12, 35});
    slot(300, "Śniadanie", 1, 200, 0, {9, 27, 14});
    slot(400, "Zestaw promocyjny", 2, 0, 2500, {3, 13, 18});
    slot(401, "Kawa i pączek", 2, 0, 1100, {27, 33});
    slot(500, "Bufet ważony", 0, 0, 0, {19, 5});
    slot(501, "Catering", 0, 0, 0, {34});
    kat.slots[3].slot_aux = 1;
}

// A plate seen from above, in the dish's colour: enough for the photo to be there.
bool write_photo(const std::string& path, QColor dish)
{
    QImage img(96, 72, QImage::Format_RGB32);
    // QImage leaves the pixels of a new image uninitialised, so the area around the plate needs
    // this fill.
    img.fill(QColor(222, 205, 170));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(180, 180, 180));
    p.setBrush(Qt::white);
    p.drawEllipse(14, 4, 68, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(dish);
    // Both ellipses share the centre (48, 36) of the 96 by 72 image: 14 + 68/2 and 28 + 40/2 give
    // 48, 4 + 64/2 and 18 + 36/2 give 36.
    p.drawEllipse(28, 18, 40, 36);
    // Painting is finished before save reads the image.
    p.end();
    return img.save(QString::fromStdString(path), "JPG", 85);
}

}  // namespace

// Allergen numbers: 1 gluten, 3 eggs, 4 fish, 7 milk, 9 celery, 10 mustard, 12 sulphites.
struct Opis {
    int number;
    const char* portion;
    std::vector<int> allergens;
    const char* composition = "";
};

// Each number here must be an item that fill_demo creates, since the name is looked up in kat.
// Item 40 needs its own row: copying item 20 in the catalogue does not carry over its description.
const Opis kOpisy[] = {
    {1, "250 g", {1, 3}, "Schab w panierce"},
    {2, "200 g", {}, "Filet z kurczaka, zioła"},
    {3, "300 g", {1, 9}, "Wołowina, cebula, papryka"},
    {4, "400 g", {10}, "Żeberka wieprzowe, miód, musztarda"},
    {5, "100 g", {10}},
    {6, "8 szt.", {1, 3, 7}, "Ziemniaki, twaróg, cebula"},
    {7, "8 szt.", {1, 3, 9}},
    {8, "2 szt.", {1, 9}, "Kapusta, mięso wieprzowe, ryż, sos pomidorowy"},
    {9, "2 szt.", {1, 3, 7}},
    {10, "3 szt.", {1, 3, 7}},
    {11, "200 g", {7}},
    {12, "150 g", {}},
    {13, "150 g", {}},
    {14, "2 szt.", {1}},
    {15, "150 g", {}},
    {16, "150 g", {7}},
    {17, "150 g", {}},
    {18, "150 g", {}},
    {19, "100 g", {3, 10}},
    {20, "300 ml", {1, 3, 7, 9}, "Zakwas żytni, kiełbasa, jajko"},
    {21, "300 ml", {1, 3, 9}},
    {22, "300 ml", {1, 9}},
    {23, "300 ml", {7, 9}},
    {24, "300 ml", {7, 9}},
    {25, "250 ml", {}},
    {26, "250 ml", {}},
    {27, "150 ml", {}},
    {28, "500 ml", {}},
    {29, "250 ml", {}},
    {30, "400 ml", {}},
    {31, "120 g", {1, 3, 7}},
    {32, "150 g", {1, 3, 7}},
    {33, "1 szt.", {1, 3, 7}},
    {34, "1 szt.", {1, 3, 7, 9}, "Wędliny, sery, sałatki"},
    {35, "1 szt.", {}},
    {40, "300 ml", {1, 3, 7, 9}, "Zakwas żytni, kiełbasa, jajko, w chlebie"},
};

// Returns the exit status for main. fill_demo must have run before, or the names read from kat
// would not be the demo's. The first failure ends the run.
int write_descriptions(const std::string& workspace)
{
    history::Store store;
    const auto opened = store.open(workspace + "/" + history::kPlikHistorii);
    if (!opened.ok) {
        std::fprintf(stderr, "make_demo: %s\n", opened.reason.c_str());
        return 1;
    }
    for (const Opis& o : kOpisy) {
        OpisPozycji d{o.portion, 0, o.composition};
        // Allergen n becomes bit n - 1, so {1, 3, 7} gives 1 + 4 + 64 = 69 and an empty list
        // leaves 0. Numbers must start at 1, as 0 would make the shift negative.
        for (int a : o.allergens) d.alergeny |= 1u << (a - 1);
        // The company and register must match the ones main writes the catalogue under.
        if (core::Result r = store.set_description("Smakosz", "Kasa1", o.number, kat.items[o.number].name, d); !r) {
            std::fprintf(stderr, "make_demo: %s\n", r.reason.c_str());
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--opisy") {
        fill_demo();
        return write_descriptions(argv[2]);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo <folder> | make_demo --opisy <workspace>\n");
        return 2;
    }
    std::string dir = argv[1];
    fill_demo();
    // zapisz_katalog is given only the mode, so the names and paths have to be in kat_ctx before
    // the call.
    kat_ctx.biezaca_kasa = 1;
    kat_ctx.firma = "Smakosz";
    kat_ctx.kasa = "Kasa1";
    kat_ctx.plik_produkty = dir + "/produkty Smakosz_Kasa1.baz";
    kat_ctx.plik_menu = dir + "/menu Smakosz_Kasa1.baz";
    if (!zapisz_katalog(WriteMode::Edit)) {
        std::fprintf(stderr, "make_demo: cannot write the catalogue into %s\n", dir.c_str());
        return 1;
    }
    // Written only once the catalogue is saved, so a failed save does not leave an einit.inf
    // naming it. The names repeat those in the file names above.
    if (!core::write_file_atomic(dir + "/einit.inf", "~Smakosz=Kasa1#\r\n")) {
        std::fprintf(stderr, "make_demo: cannot write einit.inf\n");
        return 1;
    }
    // Each item here needs a photo_link, or its path would be just the folder. Item 40 needs no
    // entry because it uses the picture of item 20.
    const std::pair<int, QColor> dishes[] = {
        {1, QColor(196, 140, 70)},    // kotlet
        {6, QColor(240, 225, 180)},   // pierogi
        {20, QColor(225, 215, 190)},  // żurek
        {31, QColor(250, 235, 200)},  // sernik
    };
    for (const auto& [item, colour] : dishes) {
        const std::string path = dir + "/" + kat.items[item].photo_link;
        if (!write_photo(path, colour)) {
            std::fprintf(stderr, "make_demo: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
