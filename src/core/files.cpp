/*
 * Reads, replaces and appends whole files through POSIX calls, and answers whether files exist. A
 * replacement goes through write_temporary, which fills a file beside the target, and a rename
 * then puts it in place; both being in one folder, the rename stays on one file system.
 * replace_pair adds a marker file, from which finish_pair_replacements completes the renames after
 * a crash, so the marker's format must agree in both. Errors travel in errno, so cleanup calls are
 * bracketed by saving and restoring it. FileExistsCache answers from folder listings and asks the
 * system where a listing cannot decide.
 */
#include "core/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace core {

std::optional<std::string> read_file(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // A folder opens for reading without error, so it is turned away here.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // The size is only a hint for the reservation; the loop reads until read gives 0, so a file
    // that grows, or reports size 0 as those in /proc do, is still read whole.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

namespace {

// write may take fewer bytes than offered: if 4 of 10 are taken, the next call starts at offset 4.
// A signal before anything was written (EINTR) repeats the call.
bool write_all(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::function<int(const std::string&)>& write_fault()
{
    static std::function<int(const std::string&)> fault;
    return fault;
}

// A temporary file beside `path` holding the bytes, synced unless told otherwise; its name
// goes to `tmp`. False (errno set, nothing left behind) on failure.
bool write_temporary(const std::string& path, std::string_view bytes, std::string& tmp, bool sync = true)
{
    // mkstemp replaces the six X in place, hence the writable, NUL-ended copy in `name`.
    std::string tmpl = path + ".tmpXXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    tmp.assign(name.data());
    // Keep the permissions of the file being replaced, or the usual ones for a new file.
    struct stat st {};
    // mkstemp creates the file as 0600, so without the fchmod a replaced file would become private
    // to its owner. The mask 07777 drops the file type bits of st_mode.
    mode_t mode = 0644;
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::fchmod(fd, mode);
    int injected = write_fault() ? write_fault()(path) : 0;
    bool ok = injected == 0 && write_all(fd, bytes) && (!sync || ::fsync(fd) == 0);
    // Kept before close and unlink can overwrite errno; it has a meaning only when ok is false.
    int err = injected != 0 ? injected : errno;
    // close can report a write error late, so it counts as a failure too, but an earlier error
    // keeps its own number.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) return true;
    ::unlink(tmp.c_str());
    errno = err;
    return false;
}

// Call it while errno still holds the cause; any system call in between may change it.
bool fail(int* error)
{
    if (error) *error = errno;
    return false;
}

bool sync_folder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "d/a.txt" gives "d".
std::string folder_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void set_write_fault_for_tests(std::function<int(const std::string& path)> fault) { write_fault() = std::move(fault); }

namespace {
bool replace_file(const std::string& path, std::string_view bytes, int* error, bool sync)
{
    std::string tmp;
    if (!write_temporary(path, bytes, tmp, sync)) return fail(error);
    if (::rename(tmp.c_str(), path.c_str()) == 0) return true;
    int err = errno;
    ::unlink(tmp.c_str());
    errno = err;
    return fail(error);
}
}  // namespace

bool write_file_atomic(const std::string& path, std::string_view bytes, int* error)
{
    return replace_file(path, bytes, error, true);
}

bool write_file_atomic_unsynced(const std::string& path, std::string_view bytes, int* error)
{
    return replace_file(path, bytes, error, false);
}

std::string write_error_text(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "Brak miejsca na dysku";
    case EACCES:
    case EPERM: return "Brak uprawnień";
    case EROFS: return "System plików tylko do odczytu";
    case EISDIR: return "Plik jest katalogiem";
    default: break;
    }
    char buf[256];
    // The GNU strerror_r returns the text, which need not lie in buf, so the returned pointer is
    // used.
    return ::strerror_r(error, buf, sizeof buf);
}

// The marker holds four lines: first temporary, first target, second temporary, second
// target, names within the marker's folder.
bool replace_pair(const std::string& first, std::string_view first_bytes, const std::string& second,
                  std::string_view second_bytes, std::string* failed, int* error)
{
    auto failure = [&](const std::string& which) {
        if (failed) *failed = which;
        return fail(error);
    };
    const std::string folder = folder_of(first);
    std::string tmp1, tmp2;
    // The folders are compared as text, so "d/a" and "./d/b" count as different. No system call
    // has failed here, so errno is set by hand.
    if (folder != folder_of(second)) {
        errno = EXDEV;
        return failure(second);
    }
    if (!write_temporary(first, first_bytes, tmp1)) return failure(first);
    if (!write_temporary(second, second_bytes, tmp2)) {
        int err = errno;
        ::unlink(tmp1.c_str());
        errno = err;
        return failure(second);
    }
    const std::string marker = first + std::string(kPairMarkerSuffix);
    // For targets "d/a" and "d/b" the text is like "a.tmpQ1w2E3", "a", "b.tmpR4t5Y6", "b", each
    // ended by a newline.
    std::string text = name_of(tmp1) + "\n" + name_of(first) + "\n" + name_of(tmp2) + "\n" + name_of(second) + "\n";
    std::string marker_tmp;
    // The marker also arrives by rename, so it appears under its final name only with all its
    // text. Its temporary ends in ".tmp" and six characters, which the search for markers passes
    // over.
    bool marked = write_temporary(marker, text, marker_tmp) && ::rename(marker_tmp.c_str(), marker.c_str()) == 0;
    // The folder is synced before the first target is renamed, so that the marker and both
    // temporaries are on disk by the time the old files start to go.
    if (!marked || !sync_folder(folder)) {
        int err = errno;
        if (!marker_tmp.empty()) ::unlink(marker_tmp.c_str());
        ::unlink(marker.c_str());
        ::unlink(tmp1.c_str());
        ::unlink(tmp2.c_str());
        errno = err;
        return failure(first);
    }
    // From here on the pair is decided: what a crash leaves, the next start finishes.
    bool ok = ::rename(tmp1.c_str(), first.c_str()) == 0;
    int err = errno;
    if (!ok) {
        ::unlink(tmp1.c_str());
        ::unlink(tmp2.c_str());
        ::unlink(marker.c_str());
        errno = err;
        return failure(first);
    }
    if (::rename(tmp2.c_str(), second.c_str()) != 0) {
        // The first is new already; the marker stays so the next start renames the second.
        err = errno;
        errno = err;
        return failure(second);
    }
    ::unlink(marker.c_str());
    sync_folder(folder);
    return true;
}

int finish_pair_replacements(const std::string& folder)
{
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    // The names are gathered first, as the loop below renames and removes entries, and readdir
    // does not promise what it shows of a folder changing under it.
    std::vector<std::string> markers;
    while (dirent* e = ::readdir(d)) {
        std::string_view n(e->d_name);
        if (n.size() > kPairMarkerSuffix.size() && n.substr(n.size() - kPairMarkerSuffix.size()) == kPairMarkerSuffix)
            markers.emplace_back(n);
    }
    ::closedir(d);
    int finished = 0;
    for (const auto& m : markers) {
        const std::string marker = folder + "/" + m;
        auto text = read_file(marker);
        if (!text) continue;
        std::vector<std::string> names;
        size_t from = 0;
        // Text after the last newline is dropped, so a marker cut off inside its fourth line
        // yields three names and is not acted on.
        for (size_t at; (at = text->find('\n', from)) != std::string::npos; from = at + 1)
            names.push_back(text->substr(from, at - from));
        // Only names of this folder, the temporaries of their own targets.
        bool sound = names.size() == 4;
        for (size_t i = 0; sound && i < 4; ++i)
            sound = !names[i].empty() && names[i].find('/') == std::string::npos && names[i] != "." && names[i] != "..";
        // Each temporary must begin with its target's name and ".tmp": "a.tmpQ1w2E3" goes with "a"
        // but not with "b".
        for (size_t i = 0; sound && i < 4; i += 2) sound = names[i].rfind(names[i + 1] + ".tmp", 0) == 0;
        if (sound) {
            for (size_t i = 0; i < 4; i += 2) {
                std::string tmp = folder + "/" + names[i];
                // A missing temporary means its rename was already done, so running this again
                // after another crash does no harm.
                if (file_exists(tmp)) ::rename(tmp.c_str(), (folder + "/" + names[i + 1]).c_str());
            }
            ++finished;
        }
        ::unlink(marker.c_str());
    }
    if (finished) sync_folder(folder);
    return finished;
}

bool append_file(const std::string& path, std::string_view bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes);
    // close stands first so that it runs even when the write failed.
    return (::close(fd) == 0) && ok;
}

bool file_exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void FileExistsCache::fill(Listing& l, const std::string& folder)
{
    l.listed = false;
    l.names.clear();
    l.kinds.clear();
    l.checked = true;
    l.settled = false;
    struct timespec now {};
    // The time is taken before the folder is read, so a slow listing cannot make the folder look
    // longer unchanged than it was.
    clock_gettime(CLOCK_REALTIME, &now);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Listed with no names makes exists answer false at once; other errors, such as a refused
        // permission, leave listed false and each path is asked of the system.
        l.listed = errno == ENOENT || errno == ENOTDIR;  // no folder: no file in it either
        return;
    }
    struct stat st {};
    bool have_stat = fstat(fd, &st) == 0;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    l.listed = true;
    // Offsets, not views, because names may move in memory while it grows. The views are made
    // after the loop, and names must not change as long as kinds is in use.
    std::vector<std::pair<size_t, unsigned char>> entries;  // offset in names, type
    while (dirent* e = ::readdir(d)) {
        entries.emplace_back(l.names.size(), e->d_type);
        l.names.append(e->d_name);
        l.names.push_back('\0');
    }
    ::closedir(d);
    l.kinds.reserve(entries.size());
    for (auto [off, type] : entries) l.kinds.emplace(std::string_view(l.names.c_str() + off), type);
    if (have_stat) {
        l.dev = st.st_dev;
        l.ino = st.st_ino;
        l.mtime_sec = st.st_mtim.tv_sec;
        l.mtime_nsec = st.st_mtim.tv_nsec;
        // Changed at second 100 and listed at 102 is not settled, and recheck leads to a new
        // listing; listed at 103 it is.
        l.settled = now.tv_sec - st.st_mtim.tv_sec >= 3;
    }
}

void FileExistsCache::recheck()
{
    for (auto& [name, l] : folders_) l->checked = false;
    // Without this the shortcut in listing would return the last folder without looking at its
    // checked flag.
    last_ = nullptr;
}

const FileExistsCache::Listing& FileExistsCache::listing(std::string_view folder)
{
    if (last_ && folder == last_folder_) return *last_;
    last_folder_.assign(folder);
    auto at = folders_.find(last_folder_);
    if (at == folders_.end()) {
        auto l = std::make_unique<Listing>();
        fill(*l, last_folder_);
        at = folders_.emplace(last_folder_, std::move(l)).first;
    } else if (!at->second->checked) {
        Listing& l = *at->second;
        struct stat st {};
        // Device and inode catch another folder put under the same name; the change time catches
        // entries added, removed or renamed.
        bool same = l.listed && l.settled && ::stat(last_folder_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                    st.st_dev == l.dev && st.st_ino == l.ino && st.st_mtim.tv_sec == l.mtime_sec &&
                    st.st_mtim.tv_nsec == l.mtime_nsec;
        if (same)
            l.checked = true;
        else
            fill(l, last_folder_);
    }
    // The pointer stays good when folders_ grows, because each Listing lives in its own
    // allocation.
    last_ = at->second.get();
    return *last_;
}

bool FileExistsCache::exists(const std::string& path)
{
    if (path.empty()) return false;
    std::string_view p(path);
    size_t slash = p.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    std::string_view name = slash == std::string_view::npos ? p : p.substr(slash + 1);
    // A path ending in "/", "." or ".." names a folder entry the listing cannot settle. With a NUL
    // inside, the system sees only the part before it, so the listing would be searched for a
    // different name.
    if (name.empty() || name == "." || name == ".." || p.find('\0') != std::string_view::npos) return file_exists(path);

    const Listing& l = listing(folder);
    if (!l.listed) return file_exists(path);
    auto e = l.kinds.find(name);
    if (e == l.kinds.end()) return false;
    if (e->second == DT_REG) return true;
    // A link needs its target looked at, and some file systems give no entry type.
    if (e->second == DT_LNK || e->second == DT_UNKNOWN) return file_exists(path);
    return false;
}

long long file_size(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool rename_file(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace core
