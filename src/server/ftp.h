#pragma once
// A small blocking FTP client over libcurl: one session at a time, one reused handle,
// passive mode, binary type. Every call answers 0 on success and a libcurl code otherwise.
#include <string>

namespace ftp {

// Bounds of every step, so that a dead or stalling server fails within seconds.
struct Limits {
    long connect_timeout_ms = 5000;   // connect, greeting and login
    long response_timeout_s = 10;     // any later server answer
    long low_speed_time_s = 10;       // a transfer slower than 1 byte/s for this long fails
};
Limits& limits();

// Outcomes of our own, outside libcurl's range.
constexpr int kNoSession = 1001;    // no handle or not logged in
constexpr int kBadName = 1002;      // a name that must not go into a URL
constexpr int kLocalFile = 1003;    // the local file cannot be read or written
constexpr int kShortFile = 1004;    // the bytes that arrived differ in number from what was sent
constexpr int kUnknownSize = 1005;  // the server tells the size of a file neither by SIZE nor in its listing

int init();                          // a fresh handle; drops a session left open
void set_passive(int on);
void set_type(char type);
// host may carry ":port" (default 21). The password goes only to libcurl's option.
int login(const std::string& host, const std::string& user, const std::string& password);
// The current server folder, absolute ("/" + folders).
int pwd(std::string& folder);
// Changes into a folder: absolute when it starts with "/", else below the current one.
int cwd(const std::string& folder);
// Lists a folder (empty: the current one) in long form into a local file; on failure
// the local file is left empty, so no stale listing is read.
int dir(const std::string& folder, const std::string& local_file);
// Fetches a file of the current folder; the target is replaced only after a whole transfer
// of as many bytes as the server says the file has.
int recv(const std::string& remote, const std::string& local_file);
// Sends a local file under a name in the current folder: to temporary_name(remote) first,
// renamed over the name once the server holds all of its bytes. On failure the server's
// file is as it was and the temporary one is removed (while the connection lasts).
int send(const std::string& local_file, const std::string& remote);
std::string temporary_name(const std::string& remote);
// Deletes a file of the current folder.
int remove(const std::string& remote);
int close_connection();
int release();
bool has_session();
// The system's error number behind the last kLocalFile of dir or recv.
int local_error();

// Short description of an outcome for the debug log.
std::string describe(int code);

// Control connections opened so far (counted from the servers' greetings); for tests.
int control_connections();

}  // namespace ftp
