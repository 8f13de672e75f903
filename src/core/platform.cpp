/*
 * Thin wrappers over the system calls, which hand failures back to the caller as a value, a null
 * or an error number. lock_file and release_lock form a pair: the lock lives in the open
 * descriptor, so the caller must keep the handle until it is done. The other functions stand alone
 * and keep no state here, though some change the whole process, such as its current folder or its
 * core limit.
 */
#include "core/platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

Lock lock_file(const std::string& path, unsigned mode, bool force_mode, LockHandle* handle, int* error)
{
    *handle = -1;
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and with it the
    // lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        *error = errno;
        return Lock::NoFile;
    }
    if (force_mode) {
        struct stat st {};
        // With mode 0666 and umask 022 the new file has 0644, and this sets 0666 again. A failed
        // fchmod does not stop the locking.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0777) != mode) ::fchmod(fd, mode);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        *error = err;
        return err == EWOULDBLOCK ? Lock::Busy : Lock::Failed;
    }
    *handle = fd;
    return Lock::Taken;
}

void release_lock(LockHandle& handle)
{
    if (handle >= 0) ::close(handle);
    // A second call then closes nothing.
    handle = -1;
}

Narrowing narrow_to_owner(const std::string& path)
{
    Narrowing n;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return n;
    struct stat st {};
    // 0644 & 077 is 044, so the file is narrowed and `was` holds 0644; 0700 gives 0 and stays as
    // it is. The check and the change use one descriptor, hence the same file.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
        n.needed = true;
        n.was = static_cast<unsigned>(st.st_mode & 07777);
        if (::fchmod(fd, 0600) != 0) n.error = errno;
    }
    ::close(fd);
    return n;
}

std::string home_folder()
{
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // An empty HOME counts as unset.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

bool make_private_folder(const std::string& path, int* error)
{
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
    *error = errno;
    return false;
}

bool change_folder(const std::string& path, int* error)
{
    if (::chdir(path.c_str()) == 0) return true;
    *error = errno;
    return false;
}

std::string user_number() { return std::to_string(::getuid()); }

long process_number() { return static_cast<long>(::getpid()); }

std::string program_file(const char* argv0)
{
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink writes no ending zero, so the length comes from n.
    if (n > 0) return std::string(buf, static_cast<size_t>(n));
    return argv0 ? argv0 : "";
}

void* load_library(const char* name) { return ::dlopen(name, RTLD_NOW | RTLD_LOCAL); }

void* loaded_library(const char* name) { return ::dlopen(name, RTLD_LAZY | RTLD_NOLOAD); }

void* library_symbol(void* library, const char* name) { return ::dlsym(library, name); }

void close_library(void* library) { ::dlclose(library); }

bool sync_stream(std::FILE* f) { return ::fsync(::fileno(f)) == 0; }

bool disable_core_dumps()
{
    // The hard limit is zero too, and an unprivileged process cannot raise that again.
    const rlimit none{0, 0};
    return ::setrlimit(RLIMIT_CORE, &none) == 0;
}

Usage process_usage()
{
    rusage u{};
    if (::getrusage(RUSAGE_SELF, &u) != 0) return {};
    // 1 s and 250000 µs give 1250 ms.
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {ms(u.ru_utime) + ms(u.ru_stime), double(u.ru_maxrss) / 1024};
}

}  // namespace platform
