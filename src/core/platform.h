#pragma once
// The door to the operating system: lock files, permission bits, the user's and the
// process's folders and numbers, shared libraries. Outside core (whose file functions call
// the system too) no folder of the program calls it directly, so another system needs
// another platform.cpp and files.cpp only.
#include <cstdio>
#include <string>

namespace platform {

// An open file that holds a lock while it stays open; -1 none.
using LockHandle = int;
enum class Lock {
    Taken,   // the lock is ours
    Busy,    // another process holds it
    NoFile,  // the file cannot be opened or created
    Failed,  // opened, but the system refuses the lock
};
// Opens path (created with permission bits `mode`, never through a symbolic link) and locks
// it without waiting; Taken puts the open file in *handle. With `force_mode`, a file of this
// user whose bits differ gets `mode` whatever the umask made of it. *error: the system's
// error number when not Taken.
Lock lock_file(const std::string& path, unsigned mode, bool force_mode, LockHandle* handle, int* error);
// Closes the file and so gives its lock up; the handle becomes -1.
void release_lock(LockHandle& handle);

// A regular file that others may read or write: its bits narrowed to the owner's.
struct Narrowing {
    bool needed = false;  // the file is there and others had rights to it
    unsigned was = 0;     // its permission bits before
    int error = 0;        // 0: narrowed; else the system's error number
};
Narrowing narrow_to_owner(const std::string& path);

// The user's home folder ("" when unknown).
std::string home_folder();
// Creates a folder only its owner may use; one already there counts as made.
bool make_private_folder(const std::string& path, int* error);
// Makes path the current folder.
bool change_folder(const std::string& path, int* error);
// The user's number, as a text for file names.
std::string user_number();
// The process's number.
long process_number();
// The running program's file; argv0 when the system does not tell.
std::string program_file(const char* argv0);

// A shared library loaded now, null when it cannot be.
void* load_library(const char* name);
// The library when something has loaded it already (counted: close it), else null.
void* loaded_library(const char* name);
void* library_symbol(void* library, const char* name);
void close_library(void* library);

// A written stream's bytes forced to the disk (after fflush).
bool sync_stream(std::FILE* f);

// The process may leave no core file when it crashes (the limit lowered to none for good).
bool disable_core_dumps();

// The process's CPU time so far (user and system, every thread) and its peak resident memory.
struct Usage {
    double cpu_ms = 0;
    double peak_mb = 0;
};
Usage process_usage();

}  // namespace platform
