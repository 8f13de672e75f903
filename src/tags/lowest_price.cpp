/*
 * Builds the tag line naming the lowest price charged in the 30 days before a reduction, from the
 * versions sent to the current register. linia_najnizszej_ceny finds the day the reduction starts,
 * walks the sent versions backwards to gather the item's prices, then hands them oldest first to
 * lowest_before, whose answer lowest_line puts into words. A stored setting of the register
 * switches the line on, and the check box is drawn from that setting.
 */
#include "tags/lowest_price.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "catalogue/catalogue.h"
#include "core/numbers.h"
#include "history/diff.h"
#include "base/history_service.h"
#include "tags/composition.h"
#include "ui/ui.h"

namespace tags {

namespace {

const char* const kKey = "najnizsza_cena_30_dni";

std::string dmy(core::Day d)
{
    int y, m, dd;
    core::day_parts(d, y, m, dd);
    char b[16];
    std::snprintf(b, sizeof b, "%02d.%02d.%04d", dd, m, y);
    return b;
}

// The versions sent are immutable: their pictures are kept once read.
const history::Snapshot* sent_snapshot(long long id)
{
    // Only a successful read is stored, so a failed one is tried again on the next call. Map nodes
    // do not move on insertion, which keeps the returned pointers valid as versions are added.
    static std::map<long long, history::Snapshot> cache;
    auto it = cache.find(id);
    if (it != cache.end()) return &it->second;
    const auto f = historia.baza.files(id).value;
    if (!f) return nullptr;
    return &cache.emplace(id, history::snapshot_of_files(f->produkty, f->menu)).first->second;
}

}  // namespace

// With `start` at day 100 the window begins at day 70: versions of 1500 on day 60 and 1200 on day
// 80 give 1200 from day 70, full. Without the day 60 version the result is 1200 from day 80, not
// full.
std::optional<LowestPrice> lowest_before(const std::vector<SentPrice>& sent, core::Day start)
{
    const core::Day window = start - kLowestPriceDays;
    std::optional<LowestPrice> out;
    long long in_force = -1;  // the price of the newest version sent before the window
    for (const SentPrice& s : sent) {
        if (s.day >= start) break;
        if (s.day <= window) {
            // A 0 is taken over too: a version without the item ends the earlier price, which then
            // no longer counts for the window.
            in_force = s.price;
            continue;
        }
        if (s.price <= 0) continue;
        if (!out) out = LowestPrice{s.price, s.day, false};
        out->price = std::min(out->price, s.price);
    }
    if (in_force > 0) {
        if (!out) out = LowestPrice{in_force, window, true};
        out->price = std::min(out->price, in_force);
        out->from = window;
        out->full = true;
    }
    return out;
}

std::string lowest_line(const LowestPrice& p)
{
    std::string span = p.full ? "z " + std::to_string(kLowestPriceDays) + " dni" : "od " + dmy(p.from);
    return "Najniższa cena " + span + " przed obniżką: " + price_text(int(p.price));
}

core::Day reduction_start(const Catalogue& cat, int item, core::Day today)
{
    if (item < 1 || item > kMaxItem) return 0;
    const CatalogueItem& it = cat.items[item];
    if (it.name.empty()) return 0;
    if (it.new_price > 0 && it.new_price < core::to_grosze(it.price) && cat.new_prices_date > 0)
        return cat.new_prices_date;
    if (it.promo_source > 0) return today;
    return 0;
}

bool najnizsza_cena_wlaczona()
{
    if (kat_ctx.biezaca_kasa == 0) return false;
    return historia.baza.setting(kat_ctx.firma, kat_ctx.kasa, kKey).value.value_or("0") == "1";
}

void ustaw_najnizsza_cena(bool on)
{
    if (kat_ctx.biezaca_kasa == 0) return;
    (void)historia.baza.set_setting(kat_ctx.firma, kat_ctx.kasa, kKey, on ? "1" : "0");
    // The box is drawn from the setting read back, not from `on`, so it shows what was stored.
    pokaz_pole_najnizszej();
}

void pokaz_pole_najnizszej()
{
    ui::Label* l = ui::try_label("enajnizsza");
    if (!l) return;
    bool on = najnizsza_cena_wlaczona();
    l->value = on ? 1 : 0;
    l->caption = std::string(on ? "☑" : "☐") + " Najniższa cena z 30 dni";
    l->touch();
}

std::string linia_najnizszej_ceny(const Catalogue& cat, int item)
{
    if (!historia.baza.is_open() || !najnizsza_cena_wlaczona()) return {};
    core::Day start = reduction_start(cat, item, core::today());
    if (start == 0) return {};
    const std::string& name = cat.items[item].name;
    std::vector<SentPrice> prices;
    const auto sent = historia.baza.sent(kat_ctx.firma, kat_ctx.kasa).value;
    // Newest first, back to the first one sent before the 30 days: no older one counts.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        core::Day day = core::date_from_text(std::string_view(it->first).substr(0, 10));
        if (day == 0 || day >= start) continue;
        const history::Snapshot* s = sent_snapshot(it->second);
        const history::Entry* e = s ? s->find(false, item) : nullptr;
        // A number that held another name is another item's history.
        if (!e || e->name != name) break;
        prices.push_back({day, e->price});
        if (day <= start - kLowestPriceDays) break;
    }
    // lowest_before lets a later version replace the price in force, so it needs the oldest first.
    std::reverse(prices.begin(), prices.end());
    auto low = lowest_before(prices, start);
    return low ? lowest_line(*low) : std::string();
}

}  // namespace tags
