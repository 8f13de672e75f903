#pragma once
// Whole-file read and atomic replace.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace core {

// The whole file as bytes; nullopt when it cannot be opened.
std::optional<std::string> read_file(const std::string& path);

// Writes the bytes to a temporary file in the target's folder and renames it over the
// target, so the target is either the old file or the whole new one. Creates no folders.
// On failure the system's error number goes to *error when given.
bool write_file_atomic(const std::string& path, std::string_view bytes, int* error = nullptr);

// The same, without forcing the bytes to the disk first: for a file the program makes again
// from its own data whenever it is needed (the price tag of the current row), where a crash
// costing the newest copy loses nothing.
bool write_file_atomic_unsynced(const std::string& path, std::string_view bytes, int* error = nullptr);

// Why a write failed, for the operator: the common causes in Polish, others as the system
// words them.
std::string write_error_text(int error);

// Tests: called before each write of write_file_atomic and replace_pair with the target's
// path; a non-zero answer fails that write with this error number, as the system would.
void set_write_fault_for_tests(std::function<int(const std::string& path)> fault);

// Replaces two files so that a crash leaves both old or both new: both temporary files
// written and synced, a marker naming them written beside the first target, both renamed,
// the marker removed. Both targets lie in one folder. On failure nothing is replaced, the
// temporary files are gone, and the failing file and error number go to *failed/*error.
bool replace_pair(const std::string& first, std::string_view first_bytes, const std::string& second,
                  std::string_view second_bytes, std::string* failed = nullptr, int* error = nullptr);

// Finishes each pair replacement that a crash interrupted in `folder` (a marker left
// there): the renames still to be done are done, the marker removed. Gives the number
// finished.
int finish_pair_replacements(const std::string& folder);

// The ending of a pair's marker file name.
inline constexpr std::string_view kPairMarkerSuffix = ".zamiana";

// Appends bytes, creating the file when missing.
bool append_file(const std::string& path, std::string_view bytes);

bool file_exists(const std::string& path);  // a regular file (or a link to one)

// file_exists for many paths in a few folders: each folder is listed once instead of one
// stat per path. Answers as file_exists did when the folder was listed.
class FileExistsCache {
public:
    bool exists(const std::string& path);

    // Kept from one use to the next: after recheck() a folder is listed again unless it is the
    // same folder, unchanged since well before it was listed (its change time a few seconds
    // older than the listing, so a change in the same clock tick is not missed).
    void recheck();

private:
    struct Listing {
        bool listed = false;                                        // false: ask file_exists
        std::string names;                                          // the entries' names, NUL-separated
        std::unordered_map<std::string_view, unsigned char> kinds;  // name (in `names`) -> entry type
        bool checked = true;                                        // valid for this use
        bool settled = false;  // the folder had not changed for a while when it was listed
        unsigned long long dev = 0, ino = 0;
        long long mtime_sec = 0, mtime_nsec = 0;
    };
    static void fill(Listing& l, const std::string& folder);
    const Listing& listing(std::string_view folder);

    std::unordered_map<std::string, std::unique_ptr<Listing>> folders_;
    std::string last_folder_;
    const Listing* last_ = nullptr;
};

long long file_size(const std::string& path);  // -1 when missing
bool remove_file(const std::string& path);
bool rename_file(const std::string& from, const std::string& to);

}  // namespace core
