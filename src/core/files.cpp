#include "core/files.h"

#include <cerrno>
#include <cstdio>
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
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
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

}  // namespace

bool write_file_atomic(const std::string& path, std::string_view bytes)
{
    std::string tmpl = path + ".tmpXXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    // Keep the permissions of the file being replaced, or the usual ones for a new file.
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::fchmod(fd, mode);
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(name.data(), path.c_str()) == 0) return true;
    ::unlink(name.data());
    return false;
}

bool append_file(const std::string& path, std::string_view bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes);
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
    clock_gettime(CLOCK_REALTIME, &now);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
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
        l.settled = now.tv_sec - st.st_mtim.tv_sec >= 3;
    }
}

void FileExistsCache::recheck()
{
    for (auto& [name, l] : folders_) l->checked = false;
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
        bool same = l.listed && l.settled && ::stat(last_folder_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                    st.st_dev == l.dev && st.st_ino == l.ino && st.st_mtim.tv_sec == l.mtime_sec &&
                    st.st_mtim.tv_nsec == l.mtime_nsec;
        if (same) l.checked = true;
        else fill(l, last_folder_);
    }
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
    if (name.empty() || name == "." || name == ".." || p.find('\0') != std::string_view::npos) return file_exists(path);

    const Listing& l = listing(folder);
    if (!l.listed) return file_exists(path);
    auto e = l.kinds.find(name);
    if (e == l.kinds.end()) return false;
    if (e->second == DT_REG) return true;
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

bool rename_file(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace core
