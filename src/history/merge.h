#pragma once
// Taking another computer's changes of a register's price list into this folder's working
// files: what it changed since the version both last shared goes over by the carry rule;
// where both changed the same field, the operator picks. No Qt.
#include <string>
#include <string_view>
#include <vector>

#include "history/carry.h"
#include "history/store.h"

struct Catalogue;

namespace history {

// One field both sides changed to different values.
struct Conflict {
    Change ours, theirs;  // from the shared version to this folder's files and to the server's
};

struct MergePlan {
    CarrySource source;               // the shared version to the server's files
    std::vector<Conflict> conflicts;  // in the order of the server's changes
    std::vector<Change> not_carried;  // the server's changes the carry rule does not take
};

// base: the shared version's files; null when none is known, and then every field the two
// sides hold differently is a conflict.
MergePlan merge_plan(const Pliki* base, std::string_view ours_produkty, std::string_view ours_menu,
                     std::string_view theirs_produkty, std::string_view theirs_menu);

// Applies the plan to `target` (this folder's catalogue): take_theirs[i] for conflicts[i]
// (missing: this folder's value stays).
CarryResult apply_merge(const MergePlan& plan, const std::vector<bool>& take_theirs, Catalogue& target);

// What carrying every field takes.
CarryWhat merge_what();

}  // namespace history
