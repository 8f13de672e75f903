#pragma once
// A small blocking FTP client over libcurl: one session at a time, one reused handle,
// passive mode, binary type. Every call answers a result: its code is a libcurl code or one of
// ours below, its detail says it for the debug log, and a failed transfer gives its reason. A
// local file that could not be written (kLocalFile) brings the system's error number.
#include <string>
#include <vector>

#include "core/result.h"

namespace ftp {

// Bounds of every step, so that a dead or stalling server fails within seconds.
struct Limits {
    long connect_timeout_ms = 5000;  // connect, greeting and login
    long response_timeout_s = 10;    // any later server answer
    long low_speed_time_s = 10;      // a transfer slower than 1 byte/s for this long fails
};
Limits& limits();

// Outcomes of our own, outside libcurl's range.
constexpr int kNoSession = 1001;     // no handle or not logged in
constexpr int kBadName = 1002;       // a name that must not go into a URL
constexpr int kLocalFile = 1003;     // the local file cannot be read or written
constexpr int kShortFile = 1004;     // the bytes that arrived differ in number from what was sent
constexpr int kUnknownSize = 1005;   // the server tells the size of a file neither by SIZE nor in its listing
constexpr int kNoRename = 1006;      // the server renames no file, so none can be replaced safely
constexpr int kWrongContent = 1007;  // the file read back under its name is not what was sent
constexpr int kBadAddress = 1008;    // the host text is not an address
constexpr int kRefused = 1009;       // the server refused a transfer; its answer is in last_reply()
constexpr int kHugeListing = 1010;   // a folder listing over the limit: not a folder of ours
constexpr int kTooLarge = 1011;      // a download larger than kMaxDownload
constexpr int kNoTls = 1012;         // TLS is asked for and the server does not offer it
constexpr int kUntrusted = 1013;     // a certificate neither the system nor a kept pin vouches for
constexpr int kKeyChanged = 1014;    // the server's key is not the one kept for it
constexpr int kLoginDenied = 1015;   // the server refused the user or the password

// No file the editor fetches is larger than this: the largest menu a catalogue can hold is
// under 7 MB, the markers and the status file are a few lines.
constexpr long long kMaxDownload = 8LL << 20;

core::Result init();  // a fresh handle; drops a session left open

// Encryption of the session: none, explicit (AUTH TLS on the usual port, both channels
// protected) or implicit (TLS from the first byte, on a port of its own). Never a fall back
// to clear text.
enum class Tls { None, Explicit, Implicit };
// Set after init, before login. pin: the public key the operator trusted, in libcurl's pinned
// public key form ("sha256//" + base64); empty: the system's authorities must vouch for it.
void set_tls(Tls mode, const std::string& pin = "");
// The server's certificate as a login that answered kUntrusted or kKeyChanged met it (the
// password was not sent then).
struct Certificate {
    std::string subject, issuer, start, expire;
    std::string fingerprint;  // SHA-256 of the certificate, "AB:CD:..."
    std::string pin;          // its public key's pin
};
const Certificate& certificate();
// The authorities' certificates in place of the system's (tests); empty: the system's.
void set_authorities_for_tests(const std::string& file);
// Whether the server of the session names AUTH TLS among its features (one FEAT).
bool offers_tls();
// The pin and fingerprint of a certificate in DER form; false when it cannot be read.
bool certificate_pin(const std::string& der, std::string& pin, std::string& fingerprint);
void set_passive(int on);
void set_type(char type);
// host may carry ":port" (default 21). The password goes only to libcurl's option.
core::Result login(const std::string& host, const std::string& user, const std::string& password);
// The current server folder, absolute ("/" + folders).
core::Result pwd(std::string& folder);
// Changes into a folder: absolute when it starts with "/", else below the current one.
core::Result cwd(const std::string& folder);
// Lists a folder (empty: the current one) in long form into a local file; on failure
// the local file is left empty, so no stale listing is read.
core::Result dir(const std::string& folder, const std::string& local_file);
// Fetches a file of the current folder; the target is replaced only after a whole transfer
// of as many bytes as the server says the file has. A file over kMaxDownload is refused, and
// its transfer stops there.
core::Result recv(const std::string& remote, const std::string& local_file);
// One file of an upload: a local file and its name in the current server folder.
struct Upload {
    std::string local_file;
    std::string remote;
};
// Sends the files of one operation into the current folder. Each goes to a temporary name of
// its own first (removed before and after); only when all of them arrived whole are they
// renamed over their names, in the given order, each read back and compared by SHA-256 with
// what was sent. A failure before the renames leaves every server file as it was. An old file
// is deleted before its replacement takes its place only on a server that refuses to rename
// onto an existing name, and only after a rename to a free name worked there. With
// withdraw_last the last file's old copy (a status naming the others) is deleted before the
// renames, so it never announces a mix of old and new files. failed_name gets the remote name
// the failure concerns.
core::Result send_files(const std::vector<Upload>& files, bool withdraw_last = false,
                        std::string* failed_name = nullptr);
// One file on its own.
core::Result send(const std::string& local_file, const std::string& remote);
// A temporary name for remote, unique to this process and moment.
std::string temporary_name(const std::string& remote);
// The server's last answer line of the last failed step (empty when it gave none).
std::string last_reply();
// The server's modification time of a file of the current folder (MDTM), seconds since
// 1970 UTC; nonzero when the server does not tell it.
core::Result file_time(const std::string& remote, long long& seconds);
// Deletes a file of the current folder.
core::Result remove(const std::string& remote);
core::Result close_connection();
core::Result release();
bool has_session();

// Short description of an outcome for the debug log.
std::string describe(int code);
// A failed transfer in the operator's words (name: the file it concerns); empty where the
// operation words it.
std::string transfer_reason(int code, const std::string& name);

// Control connections opened so far (counted from the servers' greetings); for tests.
int control_connections();
// Called as each request to the server starts, while the program waits for it; tests look
// at the screen there. Null: nothing.
void set_request_observer(void (*observer)());

}  // namespace ftp
