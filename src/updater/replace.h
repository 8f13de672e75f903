#pragma once
// Argument checks and the file replacement of the updater.
#include <string>

namespace odnowik {

// The argument with blanks and one pair of surrounding double quotes removed.
std::string clean_argument(const std::string& arg);

// True when the argument, cleaned and resolved, names the program at own_path.
bool names_self(const std::string& arg, const std::string& own_path);

// Puts source in the place of target in one atomic rename, so the target is never removed
// without its replacement. The new copy first takes the old target's permission bits. When
// the two lie on different file systems the copy goes to a temporary file beside the target,
// which is renamed over it; source is removed afterwards. On failure the target is as it was
// and `why` (when given) tells the reason.
bool replace_file(const std::string& source, const std::string& target, std::string* why = nullptr);

// The rename used for the direct move; tests swap it to imitate failures such as EXDEV.
using RenameCall = int (*)(const char* from, const char* to);
extern RenameCall rename_call;

}  // namespace odnowik
