// Writes the history of a year of daily use of the register into <folder>/historia.db, as
// the editor leaves it at the end of yesterday: twenty saves a day, the days before the last
// week thinned to their last save, an export with its hand-over every seventh day, every
// version's changed prices recorded. The newest version is the register's working files.
//   make_year_history <folder> [company register]
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/writer.h"
#include "core/dates.h"
#include "core/files.h"
#include "history/sha256.h"
#include "history/store.h"
#include "support/full_catalogue.h"

namespace {

constexpr int kDays = 365;
constexpr int kSavesPerDay = 20;
constexpr int kExportEvery = 7;
constexpr int kVariants = 4;

struct Variant {
    std::string skrot, produkty_z, menu_z;
};

Variant variant(const std::string& p, const std::string& m)
{
    return {history::sha256_hex(p, m), *history::compress(p), *history::compress(m)};
}

std::string time_of(core::Day d, int save)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d:00", 8 + save / 2, (save % 2) * 30);
    return core::date_to_text(d) + buf;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: make_year_history <folder> [company register]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string firma = argc == 4 ? argv[2] : "Pelny";
    const std::string kasa = argc == 4 ? argv[3] : "Kasa1";
    const auto p = core::read_file(dir + "/produkty " + firma + "_" + kasa + ".baz");
    const auto m = core::read_file(dir + "/menu " + firma + "_" + kasa + ".baz");
    if (!p || !m) {
        std::fprintf(stderr, "make_year_history: no catalogue of %s %s in %s\n", firma.c_str(), kasa.c_str(),
                     dir.c_str());
        return 1;
    }
    // The working files, and variants with a price rise on every fifth item before them.
    std::vector<Variant> vs{variant(*p, *m)};
    auto k = std::make_unique<Catalogue>();
    fill_full_catalogue(*k);
    for (int v = 1; v < kVariants; ++v) {
        for (int i = v; i <= kMaxItem; i += 5)
            if (!k->items[size_t(i)].name.empty()) k->items[size_t(i)].price += 0.1;
        vs.push_back(variant(products_bytes(*k, WriteMode::Edit), menu_bytes(*k, WriteMode::Edit)));
    }

    const std::string db = dir + "/" + history::kPlikHistorii;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix, ec);
    history::Store store;
    if (auto o = store.open(db); !o.ok) {
        std::fprintf(stderr, "make_year_history: %s\n", o.reason.c_str());
        return 1;
    }
    const core::Day today = core::today();
    const core::Result done = store.transaction([&] {
        int n = 0;
        for (core::Day d = today - kDays; d < today; ++d) {
            // What yesterday's start left whole: the week up to yesterday.
            const bool whole = d >= today - history::kDaysKeptWhole;
            const int last = kSavesPerDay - 1;
            for (int s = whole ? 0 : last; s <= last; ++s, ++n) {
                // The newest save is the working files.
                const Variant& v = d == today - 1 && s == last ? vs[0] : vs[size_t(1 + n % (kVariants - 1))];
                if (store.insert_compressed(firma, kasa, time_of(d, s), "zapis", v.skrot, v.produkty_z, v.menu_z).id ==
                    0)
                    return core::Result::failure("zapis nieudany");
            }
            if ((today - d) % kExportEvery == 0) {
                const Variant& v = vs[size_t(1 + (n - 1) % (kVariants - 1))];
                const std::string czas = time_of(d, kSavesPerDay);
                const long long id =
                    store.insert_compressed(firma, kasa, czas, "eksport", v.skrot, v.produkty_z, v.menu_z).id;
                if (id == 0 ||
                    store.record_handover(firma, kasa, history::kEksport, history::kOk, "", id, czas).id == 0)
                    return core::Result::failure("eksport nieudany");
            }
        }
        return core::Result::success();
    });
    const core::Value<int> filled = done ? store.fill_prices() : core::Value<int>(done);
    if (!filled) {
        std::fprintf(stderr, "make_year_history: %s\n", filled.reason.c_str());
        return 1;
    }
    store.close();
    return 0;
}
