/*
 * Works out which of the server's changes can go into this folder's catalogue and which need a
 * choice, then carries them. merge_plan takes both sides' changes since the shared version and
 * matches them by set, number and field. apply_merge drops the conflicts not taken from the server
 * and hands the rest to carry.
 */
#include "history/merge.h"

#include <map>
#include <tuple>

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "history/store.h"

namespace history {

namespace {

using Key = std::tuple<bool, int, Field>;
Key key_of(const Change& c) { return {c.set, c.number, c.field}; }

}  // namespace

CarryWhat merge_what()
{
    CarryWhat w;
    w.current_prices = w.new_prices = w.vat = w.names = true;
    return w;
}

MergePlan merge_plan(const Pliki* base, std::string_view ours_produkty, std::string_view ours_menu,
                     std::string_view theirs_produkty, std::string_view theirs_menu)
{
    MergePlan plan;
    // Without a shared version the server's changes are measured from this folder's files.
    plan.source = base ? carry_source(base->produkty, base->menu, theirs_produkty, theirs_menu)
                       : carry_source(ours_produkty, ours_menu, theirs_produkty, theirs_menu);
    std::map<Key, Change> ours;
    if (base) {
        const Snapshot now = snapshot_of_files(ours_produkty, ours_menu);
        for (Change& c : diff(plan.source.sent, now)) ours.emplace(key_of(c), std::move(c));
    }
    const CarryWhat what = merge_what();
    for (const Change& t : plan.source.changes) {
        if (!carried(t.field, t.set, what)) {
            plan.not_carried.push_back(t);
            continue;
        }
        // A set priced as the sum of its items follows them: its price is no choice of its own.
        if (t.set && t.field == Field::Cena &&
            set_priced_as_sum(plan.source.catalogue->slots[size_t(t.number)], t.number))
            continue;
        if (!base) {
            // This folder's value is the one the server's change replaces.
            Change mine = t;
            // The source was measured from this folder's files, so `before` is this folder's
            // value. For 10.00 here and 12.00 on the server, `mine` ends at 10.00 and `t` at
            // 12.00.
            mine.after = t.before;
            mine.price_after = t.price_before;
            plan.conflicts.push_back({std::move(mine), t});
            continue;
        }
        auto it = ours.find(key_of(t));
        // Both sides going from 10.00 to 12.00 is no conflict; 12.00 against 13.00 is one.
        if (it != ours.end() && it->second.after != t.after) plan.conflicts.push_back({it->second, t});
    }
    return plan;
}

CarryResult apply_merge(const MergePlan& plan, const std::vector<bool>& take_theirs, Catalogue& target)
{
    // A copy, so the same plan can be applied again with other choices.
    CarrySource source = plan.source;
    for (size_t i = 0; i < plan.conflicts.size(); ++i) {
        if (i < take_theirs.size() && take_theirs[i]) continue;
        const Key k = key_of(plan.conflicts[i].theirs);
        // Matching on the field as well leaves the item's other changes in place.
        std::erase_if(source.changes, [&](const Change& c) { return key_of(c) == k; });
    }
    return carry(source, merge_what(), target);
}

}  // namespace history
