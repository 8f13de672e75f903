#pragma once
// The least a write of a file's bytes costs: a plain open, write and close, no temporary
// file and no fsync. The floors of the benchmarks that save.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace bench {

inline bool write_plain(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return ::close(fd) == 0 && ok;
}

}  // namespace bench
