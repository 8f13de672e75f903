// The updater's door to the operating system: the replacement of a file, done with the
// system's own calls so that it is one atomic rename. Another system needs another
// file in this one's place.
#include "updater/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace odnowik {

RenameCall rename_call = ::rename;

namespace {

bool fail(std::string* why, const std::string& what, int err)
{
    if (why) *why = what + ": " + std::strerror(err);
    return false;
}

std::string folder_of(const std::string& path)
{
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Best effort: a rename is durable only once its folder is on disk.
void sync_folder(const std::string& path)
{
    int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void sync_file(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool copy_bytes(int in, int out)
{
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return false;
            done += w;
        }
    }
}

// Source and target on different file systems: copy beside the target, then rename.
bool copy_across(const std::string& source, const std::string& target, mode_t mode, std::string* why)
{
    std::string tmp = folder_of(target) + "/.odnowik-XXXXXX";
    int out = ::mkstemp(tmp.data());
    if (out < 0) return fail(why, "nie można utworzyć pliku tymczasowego przy " + target, errno);
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    int err = 0;
    if (in < 0)
        err = errno;
    else {
        if (!copy_bytes(in, out)) err = errno;
        ::close(in);
    }
    if (!err && ::fchmod(out, mode) != 0) err = errno;
    if (!err && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && !err) err = errno;
    if (!err && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        return fail(why, "kopiowanie " + source + " do " + target, err);
    }
    sync_folder(target);
    // The target already holds the new copy; a leftover source does no harm.
    ::unlink(source.c_str());
    return true;
}

}  // namespace

bool replace_file(const std::string& source, const std::string& target, std::string* why)
{
    if (target.empty()) return fail(why, "pusta nazwa pliku", EINVAL);
    struct stat src {};
    if (::stat(source.c_str(), &src) != 0) return fail(why, source, errno);
    if (!S_ISREG(src.st_mode)) return fail(why, source, EINVAL);

    mode_t mode = src.st_mode & 07777;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        // Without the old bits a replaced executable could no longer be started.
        if ((src.st_mode & 07777) != mode && ::chmod(source.c_str(), mode) != 0)
            return fail(why, "uprawnienia " + source, errno);
    }

    sync_file(source);
    if (rename_call(source.c_str(), target.c_str()) == 0) {
        sync_folder(target);
        return true;
    }
    int err = errno;
    if (err == EXDEV) return copy_across(source, target, mode, why);
    return fail(why, source + " -> " + target, err);
}

}  // namespace odnowik
