#include "updater/replace.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace odnowik {

// Blanks are trimmed outside the quotes and again inside them, so [ " a b " ] becomes [a b]. A
// lone quote stays, because of the length check.
std::string clean_argument(const std::string& arg)
{
    auto trim = [](std::string s) {
        size_t b = s.find_first_not_of(' ');
        if (b == std::string::npos) return std::string();
        size_t e = s.find_last_not_of(' ');
        return s.substr(b, e - b + 1);
    };
    std::string s = trim(arg);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = trim(s.substr(1, s.size() - 2));
    return s;
}

bool names_self(const std::string& arg, const std::string& own_path)
{
    std::string cleaned = clean_argument(arg);
    if (cleaned.empty() || own_path.empty()) return false;
    std::error_code ec;
    // weakly_canonical resolves links and dots but accepts trailing parts that do not exist, so a
    // missing file is compared by its path instead of failing.
    fs::path a = fs::weakly_canonical(fs::absolute(cleaned, ec), ec);
    if (ec) return false;
    fs::path own = fs::weakly_canonical(fs::absolute(own_path, ec), ec);
    if (ec) return false;
    if (a == own) return true;
    // A hard link to the program is the program too.
    bool same = fs::equivalent(a, own, ec);
    return !ec && same;
}

}  // namespace odnowik
