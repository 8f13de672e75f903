#include "server/ftp.h"

#include <QByteArray>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <type_traits>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/result.h"
#include "core/platform.h"
#include "history/sha256.h"
#include "server/listing.h"

namespace ftp {

namespace {

// libcurl, and the thirty libraries it pulls in, are loaded with the first session rather
// than at start-up: they cost the start a fifth of its time and 5 MB, and many runs of the
// editor never talk to the server.
struct CurlLib {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_escape) easy_escape = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_timeout) multi_timeout = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

// Null when the library cannot be loaded.
const CurlLib* load_curl()
{
    static const CurlLib* loaded = []() -> const CurlLib* {
        void* h = platform::load_library("libcurl.so.4");
        if (!h) return nullptr;
        static CurlLib l;
        bool ok = true;
        auto get = [&](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(platform::library_symbol(h, name));
            ok = ok && f;
        };
        get(l.global_init, "curl_global_init");
        get(l.easy_init, "curl_easy_init");
        get(l.easy_setopt, "curl_easy_setopt");
        get(l.easy_getinfo, "curl_easy_getinfo");
        get(l.easy_escape, "curl_easy_escape");
        get(l.easy_strerror, "curl_easy_strerror");
        get(l.easy_cleanup, "curl_easy_cleanup");
        get(l.free, "curl_free");
        get(l.slist_append, "curl_slist_append");
        get(l.slist_free_all, "curl_slist_free_all");
        get(l.multi_init, "curl_multi_init");
        get(l.multi_add_handle, "curl_multi_add_handle");
        get(l.multi_remove_handle, "curl_multi_remove_handle");
        get(l.multi_perform, "curl_multi_perform");
        get(l.multi_timeout, "curl_multi_timeout");
        get(l.multi_poll, "curl_multi_poll");
        get(l.multi_info_read, "curl_multi_info_read");
        get(l.multi_cleanup, "curl_multi_cleanup");
        return ok ? &l : nullptr;
    }();
    return loaded;
}

// The library once a session has loaded it.
const CurlLib& lib() { return *load_curl(); }

struct Session {
    CURLM* m = nullptr;  // holds the connection between requests
    CURL* h = nullptr;
    bool logged_in = false;
    std::string base;                // "ftp://host:port"
    std::vector<std::string> entry;  // the login folder
    std::vector<std::string> cur;    // the current folder
    int greetings = 0;
    std::string reply;  // the last answer line of the last request
    Tls tls = Tls::None;
    std::string pin;        // the trusted key; empty: the system's authorities
    bool auth_tls = false;  // an answer line named AUTH TLS
};

Session s;
Certificate g_certificate;
std::string g_authorities;

size_t written_or_error(size_t done, size_t n, int& error)
{
    if (done < n) error = errno ? errno : EIO;
    return done;
}

// Flushes, syncs and closes a written file; false with `error` set to the system's error.
bool finish_local(FILE* f, int& error)
{
    bool ok = std::fflush(f) == 0 && platform::sync_stream(f);
    if (!ok) error = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok;
}

int local_failure(int& error)
{
    error = errno ? errno : EIO;
    return kLocalFile;
}

// A listing larger than this is not a folder of ours: the transfer stops.
constexpr long long kMaxListing = 16LL << 20;

// Writes a transfer to a file, stopping it once it has grown past its cap.
struct CappedSink {
    FILE* f;
    long long cap;
    long long written = 0;
    bool over = false;
    int error = 0;  // the system's error of a failed write
};

size_t write_capped(char* data, size_t size, size_t n, void* user)
{
    auto* sink = static_cast<CappedSink*>(user);
    sink->written += static_cast<long long>(size * n);
    if (sink->written > sink->cap) {
        sink->over = true;
        return 0;
    }
    return written_or_error(std::fwrite(data, size, n, sink->f), n, sink->error) * size;
}

struct ReadSource {
    const std::string* bytes;
    size_t at = 0;
};

size_t read_from_memory(char* data, size_t size, size_t n, void* user)
{
    auto* src = static_cast<ReadSource*>(user);
    size_t take = std::min(size * n, src->bytes->size() - src->at);
    std::copy_n(src->bytes->data() + src->at, take, data);
    src->at += take;
    return take;
}

size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

size_t write_to_string(char* data, size_t size, size_t n, void* user)
{
    auto* out = static_cast<std::string*>(user);
    if (out->size() + size * n > static_cast<size_t>(kMaxListing)) return 0;
    out->append(data, size * n);
    return size * n;
}

// Every server answer passes here; a "220 " line is the greeting of a new control connection.
size_t on_answer(char* data, size_t size, size_t n, void*)
{
    std::string_view line(data, size * n);
    if (line.substr(0, 4) == "220 ") ++s.greetings;
    // A feature line of FEAT: " AUTH TLS" (servers write it in either case).
    if (line.size() >= 9 && line[0] == ' ') {
        std::string word(line.substr(1, 8));
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "AUTH TLS") s.auth_tls = true;
    }
    if (line.size() >= 4 && line[0] >= '1' && line[0] <= '5' && line[3] == ' ') {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        s.reply.assign(line.substr(0, 200));
    }
    return size * n;
}

// Splits a folder path into names; false for a name that would change what the URL or
// the path does (control characters such as CR, LF and NUL, "." and "..").
bool split_path(std::string_view path, std::vector<std::string>& out)
{
    std::string part;
    auto flush = [&]() -> bool {
        if (part == "." || part == "..") return false;
        if (!part.empty()) out.push_back(part);
        part.clear();
        return true;
    };
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        if (c == '/' || c == '\\') {
            if (!flush()) return false;
        } else {
            part += c;
        }
    }
    return flush();
}

bool resolve(const std::string& path, std::vector<std::string>& out)
{
    out.clear();
    if (path.empty() || (path[0] != '/' && path[0] != '\\')) out = s.cur;
    return split_path(path, out);
}

bool clean_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}

std::string escape(const std::string& segment)
{
    char* e = lib().easy_escape(s.h, segment.data(), static_cast<int>(segment.size()));
    std::string out = e ? e : "";
    lib().free(e);
    return out;
}

// URL of a folder (with its closing "/") or of a file in it. Folders below the login
// folder are given relative to it; others absolute ("%2F" starts at the root).
std::string url_of(const std::vector<std::string>& folder, const std::string& file = "")
{
    std::string u = s.base + "/";
    size_t from = 0;
    bool below_entry = folder.size() >= s.entry.size();
    for (size_t i = 0; below_entry && i < s.entry.size(); ++i)
        if (folder[i] != s.entry[i]) below_entry = false;
    if (below_entry) {
        from = s.entry.size();
    } else {
        u += "%2F";
        if (folder.empty()) u += "/";
    }
    for (size_t i = from; i < folder.size(); ++i) u += escape(folder[i]) + "/";
    if (!file.empty()) u += escape(file);
    return u;
}

void plain_request(const std::string& url)
{
    lib().easy_setopt(s.h, CURLOPT_URL, url.c_str());
    lib().easy_setopt(s.h, CURLOPT_NOBODY, 0L);
    lib().easy_setopt(s.h, CURLOPT_UPLOAD, 0L);
    lib().easy_setopt(s.h, CURLOPT_DIRLISTONLY, 0L);
    lib().easy_setopt(s.h, CURLOPT_WRITEFUNCTION, discard);
    lib().easy_setopt(s.h, CURLOPT_WRITEDATA, nullptr);
    lib().easy_setopt(s.h, CURLOPT_POSTQUOTE, nullptr);
}

// Runs one request. Driven through a multi handle with short waits: the plain blocking
// call of this libcurl sometimes idles a whole second before opening a passive data
// connection.
void (*g_observer)() = nullptr;

int perform()
{
    if (g_observer) g_observer();
    int result = CURLE_FAILED_INIT;
    s.reply.clear();
    if (lib().multi_add_handle(s.m, s.h) == CURLM_OK) {
        int running = 1;
        while (running) {
            if (lib().multi_perform(s.m, &running) != CURLM_OK || !running) break;
            long wait = -1;
            lib().multi_timeout(s.m, &wait);
            if (wait < 0 || wait > 10) wait = 10;
            lib().multi_poll(s.m, nullptr, 0, static_cast<int>(wait), nullptr);
        }
        int left = 0;
        while (CURLMsg* msg = lib().multi_info_read(s.m, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == s.h) result = msg->data.result;
        lib().multi_remove_handle(s.m, s.h);
    }
    lib().easy_setopt(s.h, CURLOPT_UPLOAD, 0L);
    lib().easy_setopt(s.h, CURLOPT_NOBODY, 0L);
    lib().easy_setopt(s.h, CURLOPT_POSTQUOTE, nullptr);
    lib().easy_setopt(s.h, CURLOPT_IGNORE_CONTENT_LENGTH, 0L);
    // An upload the server answered with a refusal is a refusal, not a broken connection.
    if (result == CURLE_UPLOAD_FAILED && !s.reply.empty() && (s.reply[0] == '4' || s.reply[0] == '5'))
        result = kRefused;
    return result;
}

// Outcomes after which the server may well hold its files as they are; the next request
// opens a new connection.
bool connection_lost(int rc)
{
    switch (rc) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_PARTIAL_FILE:
    case CURLE_UPLOAD_FAILED: return true;
    default: return false;
    }
}

// Raw commands run in the current folder: a request without a body on the folder's URL
// changes into it, and libcurl sends post-transfer commands there. A command starting
// with "*" may fail without failing the request.
int commands_here(const std::vector<std::string>& commands)
{
    curl_slist* list = nullptr;
    for (const auto& c : commands) list = lib().slist_append(list, c.c_str());
    plain_request(url_of(s.cur));
    lib().easy_setopt(s.h, CURLOPT_NOBODY, 1L);
    lib().easy_setopt(s.h, CURLOPT_POSTQUOTE, list);
    int rc = perform();
    lib().slist_free_all(list);
    return rc;
}

// The size column of a file's entry in the current folder's listing; -1 when the listing
// does not tell it (rc kUnknownSize) or cannot be had (rc the request's failure).
long long listed_size(const std::string& name, int& rc)
{
    std::string listing;
    plain_request(url_of(s.cur));
    lib().easy_setopt(s.h, CURLOPT_WRITEFUNCTION, write_to_string);
    lib().easy_setopt(s.h, CURLOPT_WRITEDATA, &listing);
    rc = perform();
    if (rc != 0) return -1;
    size_t pos = 0;
    ListingLine line;
    while (rozbierz_wiersz(listing, pos, line)) {
        if (line.name != name || entry_kind(line) != 1) continue;
        const std::string& f = line.fields[4];
        if (f.empty() || f.size() > 18 || f.find_first_not_of("0123456789") != std::string::npos) break;
        return std::stoll(f);
    }
    rc = kUnknownSize;
    return -1;
}

// The size libcurl learnt in the last request (the SIZE answer); -1 when the server gave none.
long long size_learnt()
{
    curl_off_t size = -1;
    if (lib().easy_getinfo(s.h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK) return -1;
    return size;
}

// The size of a file of the current folder: the SIZE answer (a request without a body asks
// it in binary mode), else its listing's, whatever the server answered to SIZE (libcurl takes
// a 550 for a missing file).
long long remote_size(const std::string& name, int& rc)
{
    plain_request(url_of(s.cur, name));
    lib().easy_setopt(s.h, CURLOPT_NOBODY, 1L);
    rc = perform();
    if (rc != 0 && connection_lost(rc)) return -1;
    long long size = rc == 0 ? size_learnt() : -1;
    return size >= 0 ? size : listed_size(name, rc);
}

// Fetches a file of the current folder into memory, without asking its size.
int fetch_bytes(const std::string& name, std::string& out)
{
    out.clear();
    plain_request(url_of(s.cur, name));
    lib().easy_setopt(s.h, CURLOPT_WRITEFUNCTION, write_to_string);
    lib().easy_setopt(s.h, CURLOPT_WRITEDATA, &out);
    lib().easy_setopt(s.h, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    return perform();
}

void drop_handles()
{
    if (s.h) lib().easy_cleanup(s.h);
    if (s.m) lib().multi_cleanup(s.m);  // closes the connection, with QUIT when it is alive
    s.h = nullptr;
    s.m = nullptr;
}

bool ready() { return s.h && s.logged_in; }

// "host", "host:port" or "[v6]:port"; false when the text cannot be a host.
bool host_and_port(const std::string& text, std::string& host, long& port)
{
    port = 21;
    std::string h = text, p;
    if (!h.empty() && h[0] == '[') {
        size_t close = h.find(']');
        if (close == std::string::npos) return false;
        p = h.substr(close + 1);
        h = h.substr(0, close + 1);
        if (!p.empty()) {
            if (p[0] != ':') return false;
            p = p.substr(1);
        }
    } else {
        size_t colon = h.find(':');
        if (colon != std::string::npos) {
            p = h.substr(colon + 1);
            h = h.substr(0, colon);
        }
    }
    if (h.empty()) return false;
    for (char c : h) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                  c == '_' || c == ':' || c == '[' || c == ']';
        if (!ok) return false;
    }
    if (text.find(':') != std::string::npos && h[0] != '[' && p.empty()) return false;
    if (!p.empty()) {
        if (p.size() > 5) return false;
        long v = 0;
        for (char c : p) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v < 1 || v > 65535) return false;
        port = v;
    }
    host = h;
    return true;
}

// One DER element at `at`: where its contents start and where it ends; false when it runs
// past the bytes.
bool der_element(const std::string& d, size_t at, size_t& contents, size_t& end)
{
    if (at + 2 > d.size()) return false;
    size_t len = static_cast<unsigned char>(d[at + 1]);
    size_t head = 2;
    if (len & 0x80) {
        size_t n = len & 0x7f;
        if (n == 0 || n > 4 || at + 2 + n > d.size()) return false;
        len = 0;
        for (size_t i = 0; i < n; ++i) len = (len << 8) | static_cast<unsigned char>(d[at + 2 + i]);
        head += n;
    }
    if (len > d.size() - at - head) return false;
    contents = at + head;
    end = contents + len;
    return true;
}

std::string digest(std::string_view bytes)
{
    history::Sha256 h;
    h.update(bytes);
    auto d = h.finish();
    return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

// The certificate the last handshake met, from libcurl's certificate information.
void read_certificate()
{
    g_certificate = Certificate{};
    curl_certinfo* info = nullptr;
    if (lib().easy_getinfo(s.h, CURLINFO_CERTINFO, &info) != CURLE_OK || !info || info->num_of_certs < 1) return;
    std::string pem;
    for (curl_slist* f = info->certinfo[0]; f; f = f->next) {
        std::string_view field(f->data);
        size_t colon = field.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = field.substr(0, colon), value = field.substr(colon + 1);
        if (name == "Subject")
            g_certificate.subject = value;
        else if (name == "Issuer")
            g_certificate.issuer = value;
        else if (name == "Start date")
            g_certificate.start = value;
        else if (name == "Expire date")
            g_certificate.expire = value;
        else if (name == "Cert")
            pem = value;
    }
    std::string body;
    for (size_t at = 0; at < pem.size();) {
        size_t lf = pem.find('\n', at);
        std::string line = pem.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
        if (line.rfind("-----", 0) != 0) body += line;
        at = lf == std::string::npos ? pem.size() : lf + 1;
    }
    QByteArray der = QByteArray::fromBase64(QByteArray::fromStdString(body));
    certificate_pin(der.toStdString(), g_certificate.pin, g_certificate.fingerprint);
}

// A pin no key has: the handshake completes, the certificate is read, and the connection ends
// there, before the user name.
constexpr const char* kNoKey = "sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

// The trust of the next connection: the kept pin, or the system's authorities (pin null), or
// nothing but reading the certificate (kNoKey).
void trust(const char* pin)
{
    bool pinned = pin != nullptr;
    lib().easy_setopt(s.h, CURLOPT_SSL_VERIFYPEER, pinned ? 0L : 1L);
    lib().easy_setopt(s.h, CURLOPT_SSL_VERIFYHOST, pinned ? 0L : 2L);
    lib().easy_setopt(s.h, CURLOPT_PINNEDPUBLICKEY, pin);
    lib().easy_setopt(s.h, CURLOPT_CERTINFO, pinned ? 1L : 0L);
    if (!g_authorities.empty()) lib().easy_setopt(s.h, CURLOPT_CAINFO, g_authorities.c_str());
}

}  // namespace

bool certificate_pin(const std::string& der, std::string& pin, std::string& fingerprint)
{
    pin.clear();
    fingerprint.clear();
    // Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL, serial,
    // signature, issuer, validity, subject, subjectPublicKeyInfo, ... }, ... }
    size_t c = 0, end = 0, t = 0, tend = 0;
    if (der.empty() || der[0] != 0x30 || !der_element(der, 0, c, end)) return false;
    if (c >= der.size() || der[c] != 0x30 || !der_element(der, c, t, tend)) return false;
    size_t at = t;
    if (at < tend && static_cast<unsigned char>(der[at]) == 0xa0) {
        if (!der_element(der, at, c, at)) return false;
    }
    for (int skip = 0; skip < 5; ++skip)
        if (at >= tend || !der_element(der, at, c, at)) return false;
    size_t key_end = 0;
    if (at >= tend || der[at] != 0x30 || !der_element(der, at, c, key_end) || key_end > tend) return false;
    const std::string key = digest(std::string_view(der).substr(at, key_end - at));
    pin = "sha256//" + QByteArray::fromStdString(key).toBase64().toStdString();
    const char* hex = "0123456789ABCDEF";
    for (unsigned char b : digest(der)) {
        if (!fingerprint.empty()) fingerprint += ':';
        fingerprint += hex[b >> 4];
        fingerprint += hex[b & 15];
    }
    return true;
}

const Certificate& certificate() { return g_certificate; }

void set_authorities_for_tests(const std::string& file) { g_authorities = file; }

void set_tls(Tls mode, const std::string& pin)
{
    s.tls = mode;
    s.pin = pin;
}

bool offers_tls()
{
    if (!ready()) return false;
    s.auth_tls = false;
    std::string reply = s.reply;
    commands_here({"*FEAT"});
    s.reply = reply;
    return s.auth_tls;
}

Limits& limits()
{
    static Limits l;
    return l;
}

static int init_rc()
{
    if (!load_curl()) return CURLE_FAILED_INIT;
    static bool global = lib().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!global) return CURLE_FAILED_INIT;
    drop_handles();
    int greetings = s.greetings;
    s = Session{};
    s.greetings = greetings;
    s.m = lib().multi_init();
    s.h = lib().easy_init();
    if (!s.m || !s.h) {
        drop_handles();
        return CURLE_FAILED_INIT;
    }
    lib().easy_setopt(s.h, CURLOPT_VERBOSE, 0L);  // verbose output would show the password
    lib().easy_setopt(s.h, CURLOPT_NOSIGNAL, 1L);
    lib().easy_setopt(s.h, CURLOPT_NOPROGRESS, 1L);
    lib().easy_setopt(s.h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    lib().easy_setopt(s.h, CURLOPT_CONNECTTIMEOUT_MS, limits().connect_timeout_ms);
    lib().easy_setopt(s.h, CURLOPT_SERVER_RESPONSE_TIMEOUT, limits().response_timeout_s);
    lib().easy_setopt(s.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib().easy_setopt(s.h, CURLOPT_LOW_SPEED_TIME, limits().low_speed_time_s);
    lib().easy_setopt(s.h, CURLOPT_HEADERFUNCTION, on_answer);
    lib().easy_setopt(s.h, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    return 0;
}

void set_passive(int on)
{
    if (s.h) lib().easy_setopt(s.h, CURLOPT_FTPPORT, on ? nullptr : "-");
}

void set_type(char type)
{
    if (s.h) lib().easy_setopt(s.h, CURLOPT_TRANSFERTEXT, type == 'A' ? 1L : 0L);
}

static int login_rc(const std::string& host_text, const std::string& user, const std::string& password)
{
    if (!s.h) return kNoSession;
    s.logged_in = false;
    std::string host;
    long port = 21;
    if (!host_and_port(host_text, host, port)) return kBadAddress;
    if (user.empty()) return kLoginDenied;
    for (const std::string* t : {&user, &password})
        for (char c : *t)
            if (c == '\r' || c == '\n' || c == '\0') return kLoginDenied;
    s.base = (s.tls == Tls::Implicit ? "ftps://" : "ftp://") + host + ":" + std::to_string(port);
    lib().easy_setopt(s.h, CURLOPT_USE_SSL, static_cast<long>(s.tls == Tls::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    lib().easy_setopt(s.h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    lib().easy_setopt(s.h, CURLOPT_USERNAME, user.c_str());
    lib().easy_setopt(s.h, CURLOPT_PASSWORD, password.c_str());
    // A request without a body on the login folder logs in and keeps the connection.
    auto attempt = [&](const char* pin) {
        if (s.tls != Tls::None) trust(pin);
        plain_request(s.base + "/");
        lib().easy_setopt(s.h, CURLOPT_NOBODY, 1L);
        return perform();
    };
    int rc = attempt(s.pin.empty() ? nullptr : s.pin.c_str());
    if (s.tls != Tls::None) {
        if (rc == CURLE_SSL_PINNEDPUBKEYNOTMATCH) {
            read_certificate();
            return kKeyChanged;
        }
        if (rc == CURLE_PEER_FAILED_VERIFICATION && s.pin.empty()) {
            rc = attempt(kNoKey);
            if (rc == CURLE_SSL_PINNEDPUBKEYNOTMATCH) {
                read_certificate();
                rc = kUntrusted;
            }
            trust(nullptr);
        }
        // A server in clear answers an implicit handshake with its greeting.
        if (rc == CURLE_USE_SSL_FAILED || (s.tls == Tls::Implicit && rc == CURLE_SSL_CONNECT_ERROR)) rc = kNoTls;
    }
    if (rc == CURLE_LOGIN_DENIED) return kLoginDenied;
    if (rc != 0) return rc;
    char* entry = nullptr;
    s.entry.clear();
    if (lib().easy_getinfo(s.h, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && entry[0] == '/' &&
        !split_path(entry, s.entry))
        s.entry.clear();
    s.cur = s.entry;
    s.logged_in = true;
    return 0;
}

static int pwd_rc(std::string& folder)
{
    if (!ready()) return kNoSession;
    folder.clear();
    for (const auto& part : s.cur) folder += "/" + part;
    if (folder.empty()) folder = "/";
    return 0;
}

static int cwd_rc(const std::string& folder)
{
    if (!ready()) return kNoSession;
    std::vector<std::string> target;
    if (folder.empty() || !resolve(folder, target)) return kBadName;
    plain_request(url_of(target));
    lib().easy_setopt(s.h, CURLOPT_NOBODY, 1L);
    int rc = perform();
    if (rc == 0) s.cur = target;
    return rc;
}

// A local file that could not be written leaves the system's error in `error`.
static int dir_rc(const std::string& folder, const std::string& local_file, int& error)
{
    if (!ready()) {
        core::write_file_atomic(local_file, "");
        return kNoSession;
    }
    std::vector<std::string> target;
    if (!resolve(folder, target)) {
        core::write_file_atomic(local_file, "");
        return kBadName;
    }
    error = 0;
    FILE* f = std::fopen(local_file.c_str(), "wb");
    if (!f) return local_failure(error);
    CappedSink sink{f, kMaxListing};
    plain_request(url_of(target));
    lib().easy_setopt(s.h, CURLOPT_WRITEFUNCTION, write_capped);
    lib().easy_setopt(s.h, CURLOPT_WRITEDATA, &sink);
    int rc = perform();
    bool written = finish_local(f, sink.error);
    error = sink.error;
    if ((rc == 0 && !written) || (rc == CURLE_WRITE_ERROR && error != 0)) rc = kLocalFile;
    if (rc == CURLE_WRITE_ERROR && sink.over) rc = kHugeListing;
    if (rc != 0) core::write_file_atomic(local_file, "");
    return rc;
}

static int recv_rc(const std::string& remote, const std::string& local_file, int& error)
{
    if (!ready()) return kNoSession;
    if (!clean_name(remote)) return kBadName;
    std::string tmp = local_file + ".part";
    error = 0;
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return local_failure(error);
    CappedSink sink{f, kMaxDownload};
    plain_request(url_of(s.cur, remote));
    lib().easy_setopt(s.h, CURLOPT_WRITEFUNCTION, write_capped);
    lib().easy_setopt(s.h, CURLOPT_WRITEDATA, &sink);
    // No SIZE before the transfer: some servers refuse it (and libcurl then takes the file for
    // missing). Its size is asked afterwards, from the listing where SIZE is refused.
    lib().easy_setopt(s.h, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    int rc = perform();
    bool written = finish_local(f, sink.error);
    error = sink.error;
    if (sink.over) rc = kTooLarge;
    if ((rc == 0 && !written) || (rc == CURLE_WRITE_ERROR && error != 0)) rc = kLocalFile;
    if (rc == 0) {
        long long expected = remote_size(remote, rc);
        if (rc == 0 && core::file_size(tmp) != expected) rc = kShortFile;
    }
    if (rc == 0 && !core::rename_file(tmp, local_file)) rc = local_failure(error);
    if (rc != 0) core::remove_file(tmp);
    return rc;
}

static int send_files_rc(const std::vector<Upload>& files, bool withdraw_last, std::string* failed_name)
{
    if (!ready()) return kNoSession;
    struct Sent {
        const Upload* file;
        std::string bytes;
        std::string tmp;
    };
    std::vector<Sent> sent;
    for (const Upload& u : files) {
        if (!clean_name(u.remote)) {
            if (failed_name) *failed_name = u.remote;
            return kBadName;
        }
        auto bytes = core::read_file(u.local_file);
        if (!bytes) {
            if (failed_name) *failed_name = u.remote;
            return kLocalFile;
        }
        sent.push_back({&u, std::move(*bytes), temporary_name(u.remote)});
    }
    // Server names to remove when the operation fails: the temporary files not renamed yet.
    std::vector<std::string> leftovers;
    auto fail = [&](int rc, const std::string& name) {
        if (failed_name) *failed_name = name;
        std::string reply = s.reply;
        for (const std::string& t : leftovers) {
            // A lost connection is opened anew for the cleanup, once.
            if (connection_lost(commands_here({"*DELE " + t}))) commands_here({"*DELE " + t});
        }
        s.reply = reply;
        return rc;
    };

    // Every file to its temporary name; a size other than what was sent stops the operation.
    for (Sent& f : sent) {
        // Also the fixed temporary name of earlier versions, which an auto-renaming server
        // would otherwise keep beside the upload.
        commands_here({"*DELE " + f.tmp, "*DELE " + f.file->remote + ".part"});
        leftovers.push_back(f.tmp);
        ReadSource src{&f.bytes};
        plain_request(url_of(s.cur, f.tmp));
        lib().easy_setopt(s.h, CURLOPT_UPLOAD, 1L);
        lib().easy_setopt(s.h, CURLOPT_READFUNCTION, read_from_memory);
        lib().easy_setopt(s.h, CURLOPT_READDATA, &src);
        lib().easy_setopt(s.h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(f.bytes.size()));
        int rc = perform();
        if (rc == 0) {
            long long arrived = remote_size(f.tmp, rc);
            if (rc == 0 && arrived != static_cast<long long>(f.bytes.size())) rc = kShortFile;
        }
        if (rc != 0) return fail(rc, f.file->remote);
    }

    // The last file's old copy goes once a rename has worked here (or right before it when it is
    // the only file): on a server that renames nothing it stays.
    bool withdrawn = !withdraw_last;
    auto withdraw = [&]() {
        if (!withdrawn) commands_here({"*DELE " + sent.back().file->remote});
        withdrawn = true;
    };
    for (Sent& f : sent) {
        if (&f == &sent.back()) withdraw();
        const std::string& name = f.file->remote;
        std::string current = f.tmp;
        int rc = commands_here({"RNFR " + f.tmp, "RNTO " + name});
        if (rc == CURLE_QUOTE_ERROR) {
            // Refused: a server that renames only onto free names gets the old file deleted once
            // the new one stands under a free name; one that renames nothing keeps its files.
            const std::string probe = temporary_name(name);
            rc = commands_here({"RNFR " + f.tmp, "RNTO " + probe});
            if (rc == CURLE_QUOTE_ERROR) return fail(kNoRename, name);
            if (rc != 0) return fail(rc, name);
            std::replace(leftovers.begin(), leftovers.end(), f.tmp, probe);
            current = probe;
            rc = commands_here({"DELE " + name});
            if (rc == 0) {
                rc = commands_here({"RNFR " + probe, "RNTO " + name});
                if (rc != 0) rc = commands_here({"RNFR " + probe, "RNTO " + name});
                // The old file is gone: the new one stays under its temporary name rather
                // than nowhere.
                if (rc != 0) leftovers.erase(std::remove(leftovers.begin(), leftovers.end(), probe), leftovers.end());
            }
        }
        if (rc != 0) return fail(rc, name);
        leftovers.erase(std::remove(leftovers.begin(), leftovers.end(), current), leftovers.end());
        // What stands under the name now is what was sent, not some other file renamed there.
        std::string back;
        rc = fetch_bytes(name, back);
        if (rc == 0 && history::sha256_hex(back) != history::sha256_hex(f.bytes)) {
            rc = kWrongContent;
            leftovers.push_back(current);  // a rename answered but not done leaves it there
        }
        if (rc != 0) return fail(rc, name);
        withdraw();
    }
    return 0;
}

static int file_time_rc(const std::string& remote, long long& seconds)
{
    seconds = 0;
    if (!ready()) return kNoSession;
    if (!clean_name(remote)) return kBadName;
    plain_request(url_of(s.cur, remote));
    lib().easy_setopt(s.h, CURLOPT_NOBODY, 1L);
    lib().easy_setopt(s.h, CURLOPT_FILETIME, 1L);
    int rc = perform();
    lib().easy_setopt(s.h, CURLOPT_FILETIME, 0L);
    curl_off_t t = -1;
    if (rc == 0 && (lib().easy_getinfo(s.h, CURLINFO_FILETIME_T, &t) != CURLE_OK || t < 0)) rc = -1;  // not told
    if (rc == 0) seconds = static_cast<long long>(t);
    return rc;
}

static int remove_rc(const std::string& remote)
{
    if (!ready()) return kNoSession;
    if (!clean_name(remote)) return kBadName;
    return commands_here({"DELE " + remote});
}

std::string temporary_name(const std::string& remote)
{
    static unsigned counter = 0;
    long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return remote + "." + std::to_string(platform::process_number()) + "-" + std::to_string(ms) + "-" +
           std::to_string(++counter) + ".part";
}

std::string last_reply() { return s.reply; }

static int close_connection_rc()
{
    if (!s.h) return kNoSession;
    drop_handles();
    s.logged_in = false;
    return 0;
}

static int release_rc()
{
    drop_handles();
    int greetings = s.greetings;
    s = Session{};
    s.greetings = greetings;
    return 0;
}

bool has_session() { return s.h != nullptr; }

std::string describe(int code)
{
    switch (code) {
    case kNoSession: return "brak sesji";
    case kBadName: return "niedozwolona nazwa";
    case kLocalFile: return "błąd pliku lokalnego";
    case kShortFile: return "rozmiar pliku inny niż na serwerze";
    case kUnknownSize: return "serwer nie podaje rozmiaru pliku";
    case kNoRename: return "serwer nie zmienia nazw plików";
    case kWrongContent: return "treść pliku na serwerze inna niż wysłana";
    case kBadAddress: return "błędny adres serwera";
    case kRefused: return "serwer odmówił przyjęcia pliku";
    case kHugeListing: return "lista folderu ponad 16 MB";
    case kTooLarge: return "plik większy niż cennik może być";
    case kNoTls: return "serwer bez szyfrowania (TLS)";
    case kUntrusted: return "certyfikat serwera niezaufany";
    case kKeyChanged: return "klucz serwera inny niż zapamiętany";
    case kLoginDenied: return "logowanie odrzucone";
    default: return load_curl() ? lib().easy_strerror(static_cast<CURLcode>(code)) : "libcurl " + std::to_string(code);
    }
}

namespace {

core::Result result(int rc, std::string reason = {})
{
    if (rc == 0) return core::Result::success();
    return core::Result::failure(std::move(reason), describe(rc) + " (" + std::to_string(rc) + ")", rc);
}

// A local file of dir or recv that could not be written brings the system's error.
core::Result with_local_error(core::Result r, int error)
{
    if (r.code == kLocalFile) r.error = error;
    return r;
}

}  // namespace

std::string transfer_reason(int rc, const std::string& name)
{
    // The server's own answer, where it gave one.
    auto with_reply = [&](std::string text) { return s.reply.empty() ? text : text + " (" + s.reply + ")"; };
    switch (rc) {
    case kNoRename:
        return "Serwer nie pozwala bezpiecznie zastąpić plików (nie zmienia ich nazw), pliki na serwerze bez zmian";
    case kWrongContent: return "Plik na serwerze różni się od wysłanego: " + name;
    case kRefused: return with_reply("Serwer nie przyjął pliku: " + name);
    case kHugeListing: return "Lista plików na serwerze jest za duża (ponad 16 MB)";
    case kShortFile:
    case CURLE_PARTIAL_FILE: return "Niepełny plik: " + name;
    case kUnknownSize: return "Serwer nie podaje rozmiaru pliku: " + name;
    case kTooLarge: return "Plik na serwerze jest za duży: " + name;
    case CURLE_QUOTE_ERROR: return with_reply("Serwer nie przyjął pliku: " + name);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case kNoSession: return "Przerwane połączenie z serwerem: " + name;
    default: return "";
    }
}

core::Result init() { return result(init_rc()); }
core::Result login(const std::string& host, const std::string& user, const std::string& password)
{
    return result(login_rc(host, user, password));
}
core::Result pwd(std::string& folder) { return result(pwd_rc(folder)); }
core::Result cwd(const std::string& folder) { return result(cwd_rc(folder)); }
core::Result dir(const std::string& folder, const std::string& local_file)
{
    int error = 0;
    int rc = dir_rc(folder, local_file, error);
    return with_local_error(result(rc, rc == kHugeListing ? transfer_reason(rc, folder) : ""), error);
}
core::Result recv(const std::string& remote, const std::string& local_file)
{
    int error = 0;
    int rc = recv_rc(remote, local_file, error);
    return with_local_error(result(rc, transfer_reason(rc, remote)), error);
}
core::Result send_files(const std::vector<Upload>& files, bool withdraw_last, std::string* failed_name)
{
    std::string name;
    int rc = send_files_rc(files, withdraw_last, &name);
    if (failed_name) *failed_name = name;
    return result(rc, transfer_reason(rc, name));
}
core::Result send(const std::string& local_file, const std::string& remote)
{
    return send_files({{local_file, remote}});
}
core::Result file_time(const std::string& remote, long long& seconds) { return result(file_time_rc(remote, seconds)); }
core::Result remove(const std::string& remote)
{
    int rc = remove_rc(remote);
    return result(rc, transfer_reason(rc, remote));
}
core::Result close_connection() { return result(close_connection_rc()); }
core::Result release() { return result(release_rc()); }

int control_connections() { return s.greetings; }

void set_request_observer(void (*observer)()) { g_observer = observer; }

}  // namespace ftp
