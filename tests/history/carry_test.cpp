#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/files.h"
#include "core/numbers.h"
#include "history/carry.h"
#include "history/merge.h"
#include "history/store.h"
#include "history_fixture.h"

using namespace history;

namespace {

// Zupy (group 1: Żurek, Barszcz), Kotlet, Kompot; set 012 "Obiad" (Żurek + Kotlet) priced as
// the sum, sets 410 "Zestaw dnia" (Kotlet + Kompot) and 013 "Lunch" (Żurek + Kompot) at prices
// of their own.
std::unique_ptr<Catalogue> sent()
{
    auto k = std::make_unique<Catalogue>();
    k->menu_names = {"Sala", "Obiady", "", "", "Zestawy", "", "", "", "", ""};
    auto item = [&](int n, const char* name, double price, int group = 0) {
        CatalogueItem& it = k->items[n];
        it.name = name;
        it.price = price;
        it.price_text = core::money_text(price);
        it.vat = "8%";
        it.receipt_name = name;
        it.tag_name = name;
        it.option_key = "selrabat";
        it.group = group;
        k->highest_item = std::max(k->highest_item, n);
    };
    item(1, "Żurek", 12.5, 1);
    item(2, "Barszcz", 11, 1);
    item(3, "Kotlet", 24);
    item(4, "Kompot", 6);
    k->group_count = 1;
    k->groups[1].group_number = 1;
    k->groups[1].name = "Zupy";
    auto set = [&](int code, const char* name, int a, int b, int price, int kind) {
        MenuSlot& s = k->slots[code];
        s.value = 1;
        s.name = name;
        s.items[0] = a;
        s.items[1] = b;
        s.new_price = price;
        s.pricing_kind = kind;
    };
    set(12, "Obiad", 1, 3, 3650, 0);
    set(410, "Zestaw dnia", 3, 4, 2800, 2);
    set(13, "Lunch", 1, 4, 1700, 2);
    k->new_prices_date = core::make_day(2030, 5, 1);
    return k;
}

// Zupy up 10 % as pending prices, Kotlet's current price up, Kompot's VAT, the own-priced set
// up, and a new date.
void edit(Catalogue& k)
{
    k.items[1].new_price = 1375;
    k.items[2].new_price = 1375;
    k.groups[1].new_price = 1375;
    k.items[3].price = 26;
    k.items[3].price_text = "26.00";
    k.items[4].vat = "23%";
    k.slots[410].new_price = 2900;
    k.new_prices_date = core::make_day(2030, 6, 1);
}

struct Bytes {
    std::string p, m;
};
Bytes bytes_of(Catalogue& k) { return {products_bytes(k, WriteMode::Edit), menu_bytes(k, WriteMode::Edit)}; }

CarrySource source_with(const std::function<void(Catalogue&)>& more = {})
{
    auto before = sent();
    Bytes b = bytes_of(*before);
    auto now = sent();
    edit(*now);
    if (more) more(*now);
    Bytes n = bytes_of(*now);
    return carry_source(b.p, b.m, n.p, n.m);
}

// A target as the editor reads its files.
std::unique_ptr<Catalogue> read_back(const Bytes& b)
{
    auto k = std::make_unique<Catalogue>();
    std::string_view p(b.p), m(b.m);
    read_catalogue(&p, &m, *k, ReadEnv{});
    return k;
}

std::string reasons(const CarryResult& r)
{
    std::string s;
    for (auto& k : r.skipped) s += std::to_string(k.number) + ": " + k.reason + "; ";
    return s;
}

bool lists(const CarryResult& r, Field f, bool set, int number)
{
    for (auto& c : r.changes)
        if (c.field == f && c.set == set && c.number == number) return true;
    return false;
}

}  // namespace

// The register's line of the report counts distinct items, skipped ones once.
TEST(CarryCount, Summary)
{
    CarryResult r;
    EXPECT_EQ(carry_summary(r), "zmieniono 0 pozycji");
    for (int i = 1; i <= 2; ++i) r.changes.push_back({Field::Cena, false, i, "x", "", "", 0, 0});
    r.changes.push_back({Field::NowaCena, false, 2, "x", "", "", 0, 0});
    r.changes.push_back({Field::CenyOd, false, 0, "", "", "", 0, 0});
    r.skipped = {{false, 5, "A", "x"}, {false, 5, "A", "y"}, {true, 5, "B", "z"}};
    EXPECT_EQ(carry_summary(r), "zmieniono 2 pozycje, pominięto 2 pozycje");
    r.changes.resize(1);
    r.skipped.resize(1);
    EXPECT_EQ(carry_summary(r), "zmieniono 1 pozycję, pominięto 1 pozycję");
}

// Each box carries its own fields and no other.
TEST(Carry, WhatIsCarried)
{
    CarrySource src = source_with([](Catalogue& k) {
        k.items[4].name = "Kompot z jabłek";
        k.items[1].receipt_name = "Żurek domowy";
    });
    struct Case {
        const char* what;
        CarryWhat w;
        std::vector<std::pair<Field, int>> listed, not_listed;
    } cases[] = {
        {"ceny bieżące",
         {true, false, false, false},
         {{Field::Cena, 3}},
         {{Field::NowaCena, 1}, {Field::Vat, 4}, {Field::Nazwa, 4}}},
        {"nowe ceny z datą",
         {false, true, false, false},
         {{Field::NowaCena, 1}, {Field::NowaCena, 2}, {Field::CenyOd, 0}},
         {{Field::Cena, 3}, {Field::Vat, 4}}},
        {"VAT",
         {false, false, true, false},
         {{Field::Vat, 4}},
         {{Field::Cena, 3}, {Field::NowaCena, 1}, {Field::CenyOd, 0}}},
        {"nazwy", {false, false, false, true}, {{Field::Nazwa, 4}, {Field::NazwaParagon, 1}}, {{Field::Vat, 4}}},
    };
    for (const Case& c : cases) {
        auto target = sent();
        Bytes b = bytes_of(*target);
        auto k = read_back(b);
        CarryResult r = carry(src, c.w, *k);
        EXPECT_TRUE(r.skipped.empty()) << c.what << ": " << reasons(r);
        for (auto [f, n] : c.listed) EXPECT_TRUE(lists(r, f, false, n)) << c.what << ": " << field_text(f) << " " << n;
        for (auto [f, n] : c.not_listed)
            EXPECT_FALSE(lists(r, f, false, n)) << c.what << ": " << field_text(f) << " " << n;
    }
}

// Pending prices keep the target's group in step (a member only the target has follows),
// a set priced as the sum follows its items, an own set price is carried unless it would
// exceed the sum there or the set there is priced as a sum, and what the target already has
// is not listed.
TEST(Carry, GroupsAndSetsOfTheTarget)
{
    CarrySource src = source_with();
    CarryWhat all{true, true, true, true};

    auto t = sent();
    t->items[7].name = "Rosół";  // only here, in the same group
    t->items[7].price = 10;
    t->items[7].vat = "8%";
    t->items[7].group = 1;
    t->items[4].vat = "23%";  // already has this change
    Bytes b = bytes_of(*t);
    auto k = read_back(b);
    CarryResult r = carry(src, all, *k);
    EXPECT_TRUE(r.skipped.empty()) << reasons(r);
    EXPECT_EQ(k->items[7].new_price, 1375);
    EXPECT_EQ(k->groups[1].new_price, 1375);
    EXPECT_TRUE(lists(r, Field::NowaCena, false, 7));
    EXPECT_FALSE(lists(r, Field::Vat, false, 4));
    // 012: Żurek's pending 13.75 + Kotlet's 26.00.
    EXPECT_EQ(k->slots[12].new_price, 1375 + 2600);
    EXPECT_TRUE(lists(r, Field::Cena, true, 12));
    EXPECT_EQ(k->slots[410].new_price, 2900);
    // Żurek, Barszcz, Rosół, Kotlet, 012, 410.
    EXPECT_EQ(r.changed_items(), 6);

    // Here Kompot is cheaper: 29.00 would be above 26.00 + 2.50.
    auto t2 = sent();
    t2->items[4].price = 2.5;
    t2->items[4].price_text = "2.50";
    Bytes b2 = bytes_of(*t2);
    auto k2 = read_back(b2);
    CarryResult r2 = carry(src, all, *k2);
    ASSERT_EQ(r2.skipped.size(), 1u) << reasons(r2);
    EXPECT_EQ(r2.skipped[0].number, 410);
    EXPECT_EQ(r2.skipped[0].reason, "cena zestawu byłaby wyższa niż suma składników");
    EXPECT_EQ(k2->slots[410].new_price, 2800);

    // 013's own price carried to a register where 013 is priced as the sum: it follows its items.
    CarrySource src13 = source_with([](Catalogue& k) { k.slots[13].new_price = 1600; });
    auto t3 = sent();
    t3->slots[13].pricing_kind = 0;
    Bytes b3 = bytes_of(*t3);
    auto k3 = read_back(b3);
    CarryResult r3 = carry(src13, all, *k3);
    ASSERT_EQ(r3.skipped.size(), 1u) << reasons(r3);
    EXPECT_EQ(r3.skipped[0].reason, "cena zestawu to tu suma składników");
    EXPECT_EQ(k3->slots[13].new_price, 1375 + 600);
}

// Two registers, one without Barszcz, one whose number 3 is another dish: everything else
// arrives, the two are skipped with their reasons, each target is written as a pair with a
// `przeniesienie` version of its own.
using CarryFiles = HistoryDir;

TEST_F(CarryFiles, TwoTargetsWithAMissingAndARenamedItem)
{
    CarrySource src = source_with();
    Store store;
    ASSERT_TRUE(store.open(db()).ok);
    auto write = [&](const char* kasa, const std::function<void(Catalogue&)>& change) {
        auto k = sent();
        change(*k);
        Bytes b = bytes_of(*k);
        CarryTarget t{"Smakosz", kasa, dir() + "/produkty Smakosz_" + kasa + ".baz",
                      dir() + "/menu Smakosz_" + kasa + ".baz"};
        EXPECT_TRUE(core::write_file_atomic(t.produkty, b.p));
        EXPECT_TRUE(core::write_file_atomic(t.menu, b.m));
        return std::make_pair(t, b);
    };
    auto [t2, before2] = write("Kasa2", [](Catalogue& k) { k.items[2] = CatalogueItem{}; });
    auto [t3, before3] = write("Kasa3", [](Catalogue& k) { k.items[3].name = "Kotlet de volaille"; });

    CarryWhat what;  // the first two boxes
    CarryOutcome preview = carry_to(src, what, t2, false, &store);
    EXPECT_FALSE(preview.written);
    EXPECT_EQ(core::read_file(t2.produkty), before2.p);

    CarryOutcome o2 = carry_to(src, what, t2, true, &store);
    CarryOutcome o3 = carry_to(src, what, t3, true, &store);
    ASSERT_TRUE(o2.error.empty()) << o2.error;
    ASSERT_TRUE(o3.error.empty()) << o3.error;
    EXPECT_EQ(preview.result.changed_items(), o2.result.changed_items());

    ASSERT_EQ(o2.result.skipped.size(), 1u);
    EXPECT_EQ(o2.result.skipped[0].number, 2);
    EXPECT_EQ(o2.result.skipped[0].name, "Barszcz");
    EXPECT_EQ(o2.result.skipped[0].reason, "brak pozycji nr 2 w tej kasie");
    // Żurek, Kotlet, 012, 410.
    EXPECT_EQ(carry_summary(o2.result), "zmieniono 4 pozycje, pominięto 1 pozycję");

    // Kotlet is skipped here, so 012 and 410 follow only Żurek's price (410's own price fits).
    ASSERT_EQ(o3.result.skipped.size(), 1u) << reasons(o3.result);
    EXPECT_EQ(o3.result.skipped[0].number, 3);
    EXPECT_EQ(o3.result.skipped[0].reason, "pod nr 3 jest tu inna pozycja: Kotlet de volaille");

    auto p2 = core::read_file(t2.produkty), m2 = core::read_file(t2.menu);
    auto k2 = read_back({*p2, *m2});
    EXPECT_EQ(k2->items[1].new_price, 1375);
    EXPECT_EQ(k2->items[3].price, 26);
    EXPECT_TRUE(k2->items[2].name.empty());
    EXPECT_EQ(k2->new_prices_date, core::make_day(2030, 6, 1));
    auto k3 = read_back({*core::read_file(t3.produkty), *core::read_file(t3.menu)});
    EXPECT_EQ(k3->items[3].price, 24);
    EXPECT_EQ(k3->items[2].new_price, 1375);
    EXPECT_EQ(k3->slots[12].new_price, 1375 + 2400);

    for (const auto* t : {&t2, &t3}) {
        auto vs = store.versions(t->firma, t->kasa).value;
        ASSERT_EQ(vs.size(), 2u) << t->kasa;
        EXPECT_EQ(vs[0].rodzaj, "przeniesienie");
        EXPECT_EQ(vs[1].rodzaj, "zapis");  // what it held before
    }
    auto files = store.files(o2.version).value;
    ASSERT_TRUE(files);
    EXPECT_EQ(files->produkty, *p2);
    EXPECT_EQ(files->menu, *m2);

    // Carried again: nothing left to change, nothing written.
    CarryOutcome again = carry_to(src, what, t2, true, &store);
    EXPECT_TRUE(again.result.changes.empty());
    EXPECT_FALSE(again.written);
    EXPECT_EQ(store.versions("Smakosz", "Kasa2").value.size(), 2u);
}

// A write that fails on the second file leaves both files as they were and records no
// version; a target without its files, or with a damaged one, is left alone with the reason.
TEST_F(CarryFiles, EachTargetWholeOrNotAtAll)
{
    CarrySource src = source_with();
    Store store;
    ASSERT_TRUE(store.open(db()).ok);
    auto k = sent();
    Bytes b = bytes_of(*k);
    CarryTarget t{"Smakosz", "Kasa2", dir() + "/produkty Smakosz_Kasa2.baz", dir() + "/menu Smakosz_Kasa2.baz"};
    ASSERT_TRUE(core::write_file_atomic(t.produkty, b.p));
    ASSERT_TRUE(core::write_file_atomic(t.menu, b.m));

    core::set_write_fault_for_tests([&](const std::string& p) { return p == t.menu ? ENOSPC : 0; });
    CarryOutcome o = carry_to(src, CarryWhat{}, t, true, &store);
    core::set_write_fault_for_tests(nullptr);
    EXPECT_FALSE(o.written);
    EXPECT_NE(o.error.find("menu Smakosz_Kasa2.baz"), std::string::npos) << o.error;
    EXPECT_EQ(core::read_file(t.produkty), b.p);
    EXPECT_EQ(core::read_file(t.menu), b.m);
    for (auto& v : store.versions("Smakosz", "Kasa2").value) EXPECT_NE(v.rodzaj, "przeniesienie");

    ASSERT_TRUE(core::write_file_atomic(t.menu, std::string("\0\0\0", 3)));
    o = carry_to(src, CarryWhat{}, t, true, &store);
    EXPECT_FALSE(o.written);
    EXPECT_EQ(o.error.rfind("Uszkodzony plik: menu Smakosz_Kasa2.baz", 0), 0u) << o.error;
    EXPECT_EQ(core::read_file(t.produkty), b.p);

    core::remove_file(t.menu);
    o = carry_to(src, CarryWhat{}, t, true, &store);
    EXPECT_EQ(o.error, "Brak pliku cennika: menu Smakosz_Kasa2.baz");
}

// Another computer's changes since the shared version: the same change on both sides is no
// conflict, a different one is, and the operator's pick decides; what only one side changed
// stays. Without a shared version every value the two hold differently is a conflict.
TEST(Merge, ConflictsOnlyWhereBothChangedAFieldDifferently)
{
    auto base = sent();
    const Bytes b = bytes_of(*base);
    const Pliki shared{b.p, b.m};
    auto theirs = sent();
    theirs->items[3].price = 26;
    theirs->items[3].price_text = "26.00";
    theirs->items[4].vat = "23%";
    const Bytes t = bytes_of(*theirs);

    struct Case {
        const char* what;
        double ours_kotlet;
        bool take_theirs;
        size_t conflicts;
        double kotlet_after;
    };
    for (const Case c :
         {Case{"same change", 26, false, 0, 26}, Case{"other price, mine stays", 27, false, 1, 27},
          Case{"other price, theirs taken", 27, true, 1, 26}, Case{"untouched here", 24, false, 0, 26}}) {
        SCOPED_TRACE(c.what);
        auto ours = sent();
        ours->items[3].price = c.ours_kotlet;
        ours->items[3].price_text = core::money_text(c.ours_kotlet);
        ours->items[2].name = "Barszcz czerwony";  // only this side
        const Bytes o = bytes_of(*ours);
        const MergePlan plan = merge_plan(&shared, o.p, o.m, t.p, t.m);
        ASSERT_EQ(plan.conflicts.size(), c.conflicts);
        if (c.conflicts) {
            EXPECT_EQ(plan.conflicts[0].theirs.field, Field::Cena);
            EXPECT_EQ(plan.conflicts[0].ours.after, core::money_text(c.ours_kotlet) + " zł");
            EXPECT_EQ(plan.conflicts[0].theirs.after, "26.00 zł");
        }
        auto target = read_back(o);
        apply_merge(plan, {c.take_theirs}, *target);
        EXPECT_EQ(target->items[3].price, c.kotlet_after);
        EXPECT_EQ(target->items[4].vat, "23%");
        EXPECT_EQ(target->items[2].name, "Barszcz czerwony");
    }

    // No shared version: both differences are questions.
    const Bytes o = bytes_of(*sent());
    const MergePlan plan = merge_plan(nullptr, o.p, o.m, t.p, t.m);
    ASSERT_EQ(plan.conflicts.size(), 2u);
    EXPECT_EQ(plan.conflicts[0].ours.after, plan.conflicts[0].theirs.before);
}
