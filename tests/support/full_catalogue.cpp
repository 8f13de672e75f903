/*
 * Builds a fully occupied catalogue in memory and passes it to the program's own writers to make a
 * register's files. The values come from index arithmetic, so two fills on the same day give the
 * same content. Groups are filled before items, because a grouped item copies from its group, and
 * the items' references back to slots are derived last. Both writing functions work on the global
 * kat and replace what it held.
 */
#include "support/full_catalogue.h"

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/group_sync.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "core/files.h"
#include "core/numbers.h"

namespace {

// Read with an index modulo a literal 16, so the table must keep at least sixteen entries.
const char* const kDishes[] = {
    "Żurek staropolski",
    "Barszcz czerwony z uszkami",
    "Pierogi ruskie",
    "Gołąbki w sosie pomidorowym",
    "Kotlet schabowy z ziemniakami",
    "Placki ziemniaczane",
    "Bigos myśliwski",
    "Zupa ogórkowa",
    "Łosoś z grilla",
    "Sałatka grecka",
    "Naleśniki z twarogiem",
    "Kompot z wiśni",
    "Sernik krakowski",
    "Pstrąg pieczony",
    "Gulasz węgierski",
    "Kurczak po żydowsku",
};
const char* const kVat[] = {"A", "B", "C", "8%", "23%"};

}  // namespace

void derive_menu_slots(Catalogue& k)
{
    for (auto& it : k.items) it.menu_slot = 0;
    // A later slot overwrites an earlier one, so the result depends on this ascending order.
    for (int a = 0; a <= k.max_menu; ++a)
        for (int b = 0; b <= k.max_row; ++b)
            for (int c = 0; c <= k.max_col; ++c) {
                int code = slot_code(a, b, c);
                const MenuSlot& s = k.slots[code];
                if (s.value == 0) continue;
                // A 0 ends the list; a number outside 1 to kMaxItem is skipped without ending it.
                for (size_t e = 0; e < s.items.size() && s.items[e] != 0; ++e)
                    if (s.items[e] >= 1 && s.items[e] <= kMaxItem) k.items[s.items[e]].menu_slot = code;
            }
}

void fill_full_catalogue(Catalogue& k)
{
    k = Catalogue{};
    // Counted from today, so the last sending lies in the past and the price change ahead on
    // whatever day is set: on 27 January they are 15 January and 3 February.
    k.last_sent = core::today() - 12;
    k.new_prices_date = core::today() + 7;
    const char* names[] = {"Obiady", "Zupy", "Napoje", "Desery", "Śniadania", "Kolacje", "Promocje"};
    for (int i = 0; i < 7; ++i) k.menu_names[i] = names[i];
    k.promo_block = "<1/2/11/20_\r\n0/12/2_0/13/2_1/12/1_1/13/1_2/12/3_9/0/57_\r\n9/1/1_9/2/1\r\n>";

    k.group_count = kMaxGroup;
    for (int g = 1; g <= kMaxGroup; ++g) {
        PriceGroup& pg = k.groups[g];
        pg.group_number = g;
        pg.name = "Grupa cenowa " + std::to_string(g) + " ząb";
        pg.new_price = g % 3 == 0 ? 0 : 500 + g * 10;
        pg.promo_source = g % 4 == 0 ? 1 : 0;
        // A group's option values read back as its price when they are 0.
        pg.new_option_extra = pg.new_price;
        pg.new_option_value = pg.new_price;
        pg.sale_mode = 1 + g % 4;
        pg.weight = std::to_string(100 + g);
    }

    for (int i = 1; i <= kMaxItem; ++i) {
        CatalogueItem& it = k.items[i];
        std::string n = core::three_digits(i);
        it.name = std::string(kDishes[i % 16]) + " " + n;
        it.photo_link = "Potrawy/zdjęcie_" + n + ".jpg";
        // Item 1 costs 537 / 100 + 0.5 = 5.87 and item 2 costs 574 / 100 = 5.74.
        it.price = (500 + (i * 37) % 4000) / 100.0 + (i % 2 ? 0.5 : 0);
        it.price_text = core::money_text(it.price);
        if (i % 5 == 0)
            for (int e = 0; e < 1 + i % 9; ++e) it.linked_items[e] = 1 + (i * 7 + e * 13) % kMaxItem;
        it.discount = 0;
        it.vat = kVat[i % 5];
        it.receipt_name = "Parag. " + std::string(kDishes[(i + 3) % 16]);
        it.category = i % 7;
        it.category_aux = i % 3;
        it.tag_name = "Cenówka: " + std::string(kDishes[i % 16]);
        it.promo_text = i % 6 == 0 ? "Promocja dnia, taniej o 10%" : "";
        it.sale_mode = 1 + i % 4;
        rodzaj_na_opcje(it, it.sale_mode);
        if (it.sale_mode == kSaleMax) it.option_value = 30 + i % 20;
        // Pending prices are in grosze: item 3 at 6.61 gives 661 + 150 = 811.
        it.new_price = i % 3 == 0 ? core::to_grosze(it.price) + 150 : 0;
        it.new_option_extra = it.sale_mode == kSaleMax ? 12 : 0;
        it.new_option_value = it.sale_mode == kSaleMax ? 3500 : 0;
        it.weight = it.sale_mode == kSaleWaga ? "250" : "";
        it.promo_source = i % 11 == 0 ? 1 : 0;
        // Every fourth item belongs to a group and carries its pending settings.
        if (i % 4 == 0) {
            it.group = 1 + i % kMaxGroup;
            item_takes_group(it, k.groups[it.group]);
            // Called again so that the options follow the sale mode the item holds after taking
            // the group's settings.
            rodzaj_na_opcje(it, it.sale_mode);
        }
    }
    // Mirrors of other items, as the reader's mirror pass leaves them.
    for (int i = 990; i <= kMaxItem; ++i) {
        CatalogueItem& it = k.items[i];
        if (it.group != 0) continue;
        // The sources, 90 to 99, lie below this loop's range, so no mirror copies another mirror.
        int src = i - 900;
        std::string tag = it.tag_name;
        it = k.items[src];
        it.group = 0;
        it.tag_name = tag;
        it.promo_text = "Lustro pozycji " + std::to_string(src);
        it.promo_source = src;
    }

    for (int a = 0; a <= k.max_menu; ++a)
        for (int b = 0; b <= k.max_row; ++b)
            for (int c = 0; c <= k.max_col; ++c) {
                int code = slot_code(a, b, c);
                MenuSlot& s = k.slots[code];
                // Menu 1, row 2, column 3 gives 20 + 10 + 3 = 33, hence a price of 1500 + 825 =
                // 2325 and, as 33 divides by 3, a pending price of 2225.
                int idx = a * 20 + b * 5 + c;
                s.value = 1;
                s.name = "Zestaw " + std::to_string(idx + 1) + " " + std::string(kDishes[idx % 16]);
                s.price = 1500 + idx * 25;
                s.register_price = s.price;
                s.new_price = idx % 3 == 0 ? s.price - 100 : 0;
                s.pricing_kind = idx % 3;
                // idx % 5 equals c % 5, so among columns 0 to 4 only column 0 has the flag, and it
                // refers to column 1 of the same row.
                s.pricing_flags[0] = idx % 5 == 0 ? 1 : 0;
                if (s.pricing_flags[0]) s.pricing_flags[1] = slot_code(a, b, (c + 1) % 5);
                s.slot_aux = idx % 2;
                s.photo_link = "Potrawy/zestaw_" + std::to_string(code) + ".jpg";
                s.tag_name = "Zestaw dnia";
                // Eight numbers in a row, wrapping to 1 after kMaxItem; none is 0, which would end
                // the list early. Slot 33 lists items 265 to 272.
                for (int e = 0; e < 8; ++e) s.items[e] = 1 + (idx * 8 + e) % kMaxItem;
            }
    derive_menu_slots(k);
}

bool write_full_register(const std::string& firma, const std::string& kasa)
{
    fill_full_catalogue(kat);
    kat_ctx.biezaca_kasa = 1;
    kat_ctx.firma = firma;
    kat_ctx.kasa = kasa;
    kat_ctx.plik_produkty = "produkty " + firma + "_" + kasa + ".baz";
    kat_ctx.plik_menu = "menu " + firma + "_" + kasa + ".baz";
    return zapisz_katalog(WriteMode::Edit).ok;
}

bool write_full_files(const std::string& products, const std::string& menu)
{
    fill_full_catalogue(kat);
    std::vector<int> unsettled;
    // Collected before normalise_sets, which works on the same slots and may change what is tested
    // here.
    for (int c = 0; c < kSlots; ++c) {
        const MenuSlot& s = kat.slots[size_t(c)];
        if (is_listed_set(s) && set_pricing(kat, c).kind == 1 && s.new_price == 0) unsettled.push_back(c);
    }
    normalise_sets(kat);
    for (int c : unsettled) kat.slots[size_t(c)].new_price = set_pricing(kat, c).sum;
    // When the products file fails, the menu file is not written; when only the menu file fails,
    // the new products file stays.
    return core::write_file_atomic(products, products_bytes(kat, WriteMode::Edit)) &&
           core::write_file_atomic(menu, menu_bytes(kat, WriteMode::Edit));
}
