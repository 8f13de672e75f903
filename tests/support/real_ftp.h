#pragma once
// FTP servers that no one here wrote, each started by the test over a temporary root with its
// own configuration, on a port the server picks itself where it can: Debian's vsftpd
// (anonymous write access, run as the launching user), pure-ftpd and proftpd (one virtual
// user each, unpacked by scripts/setup). No system user and no service is involved. As root, the server's file work
// runs as "nobody", so that a folder's permissions count as they would for a hosting
// provider's account.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace realftp {

// Where scripts/setup unpacks the servers that cannot be installed beside vsftpd.
inline const char* const kUnpacked = "/usr/local/lib/taryfik-test-servers";
constexpr uid_t kNobody = 65534;
// crypt(3) SHA-512 of "tajne-haslo", pure-ftpd's virtual user's password.
inline const char* const kPasswordHash =
    "$6$taryfik$PaOuPFlyWMaYf60p9PPtavDnGtWEAGxyXuPXcv8Kpu6MFBLGsJgfCjuqvwK92zTqpNcWOnezkMRvV0bQ.p95Z.";

// The loopback port a process listens on: its sockets' inodes looked up in the kernel's
// table; 0 while it listens on none.
inline int listening_port(qint64 pid)
{
    std::error_code ec;
    std::vector<std::string> inodes;
    for (const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::string target = std::filesystem::read_symlink(e.path(), ec).string();
        if (target.rfind("socket:[", 0) == 0) inodes.push_back(target.substr(8, target.size() - 9));
    }
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    std::getline(tcp, line);
    while (std::getline(tcp, line)) {
        char local[64] = {}, remote[64] = {}, state[8] = {};
        unsigned long inode = 0;
        // sl local remote st tx:rx tr:when retrnsmt uid timeout inode
        if (std::sscanf(line.c_str(), " %*s %63s %63s %7s %*s %*s %*s %*s %*s %lu", local, remote, state, &inode) != 4)
            continue;
        if (std::string(state) != "0A") continue;
        for (const auto& i : inodes)
            if (i == std::to_string(inode))
                return static_cast<int>(std::stoul(std::strchr(local, ':') + 1, nullptr, 16));
    }
    return 0;
}

inline bool is_root() { return ::geteuid() == 0; }

struct Server {
    enum Kind { Vsftpd, PureFtpd, Proftpd };

    QTemporaryDir dir;
    QProcess process;
    int port = 0;
    std::string user, password;
    std::string failure;  // why start() failed
    int certificates = 0;

    std::filesystem::path root() const { return dir.path().toStdString() + "/root"; }

    // vsftpd with extra configuration lines (e.g. "cmds_denied=SIZE").
    bool start_vsftpd(const std::string& extra = "")
    {
        user = "anonymous";
        password = "taryfik@example.invalid";
        prepare();
        const std::string conf = dir.path().toStdString() + "/vsftpd.conf";
        std::ofstream(conf) << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=0\nbackground=NO\n"
                               "run_as_launching_user=YES\nanonymous_enable=YES\nlocal_enable=NO\n"
                               "anon_root="
                            << root().string()
                            << "\n"
                               "write_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                               "anon_other_write_enable=YES\nanon_world_readable_only=NO\nanon_umask=022\n"
                               "no_anon_password=YES\nseccomp_sandbox=NO\nxferlog_enable=NO\n"
                            << extra << "\n";
        // vsftpd reads only a configuration owned by the user it runs as.
        ::chmod(conf.c_str(), 0644);
        if (is_root()) ::chown(conf.c_str(), kNobody, kNobody);
        QStringList args{"/usr/sbin/vsftpd", QString::fromStdString(conf)};
        if (is_root()) args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + args;
        return launch(is_root() ? "setpriv" : "/usr/sbin/vsftpd", is_root() ? args : args.mid(1));
    }

    // vsftpd's lines for TLS with a self-signed certificate that openssl makes here for
    // `subject` (a new key each time): explicit (AUTH TLS required of every login and
    // transfer) or implicit (TLS from the first byte). Empty, with failure set, when openssl fails.
    std::string tls_conf(bool implicit, const std::string& subject = "/CN=127.0.0.1/O=Serwer testowy")
    {
        const std::string d = dir.path().toStdString();
        const std::string cert = d + "/cert-" + std::to_string(++certificates) + ".pem";
        ::chmod(d.c_str(), 0755);
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                  QString::fromStdString(subject), "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                  QString::fromStdString(cert), "-out", QString::fromStdString(cert)});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            failure = "openssl did not make a certificate";
            return "";
        }
        ::chmod(cert.c_str(), 0644);
        if (is_root()) ::chown(cert.c_str(), kNobody, kNobody);
        return "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
               "require_ssl_reuse=NO\nrsa_cert_file=" +
               cert + "\nrsa_private_key_file=" + cert + "\n" + (implicit ? "implicit_ssl=YES\n" : "");
    }

    // Ends the server; the next start may take its port again (listen_port=<port>).
    void stop()
    {
        process.kill();
        process.waitForFinished(5000);
    }

    // pure-ftpd with extra options (e.g. "-r" renames an upload onto an existing name, "-G"
    // refuses renames); one virtual user whose home is the root.
    bool start_pure(const QStringList& extra = {})
    {
        user = "kasy";
        password = "tajne-haslo";
        prepare();
        const std::string bin = std::string(kUnpacked) + "/pure-ftpd/usr/sbin/pure-ftpd";
        const std::string pw = std::string(kUnpacked) + "/pure-ftpd/usr/bin/pure-pw";
        if (!is_root()) {
            failure = "pure-ftpd serves a virtual user only when started as root";
            return false;
        }
        // The password's hash is a cheap one: what pure-pw makes takes seconds at every login.
        const std::string db = dir.path().toStdString() + "/users";
        std::ofstream(db) << user << ":" << kPasswordHash << ":65534:65534::" << root().string() << "/./::::::::::::\n";
        QProcess mk;
        mk.start(QString::fromStdString(pw),
                 {"mkdb", QString::fromStdString(db + ".pdb"), "-f", QString::fromStdString(db)});
        if (!mk.waitForFinished(10000) || mk.exitCode() != 0) {
            failure = "pure-pw did not make the user database (" + pw + " missing? scripts/setup unpacks it)";
            return false;
        }
        QStringList args{"-S", "127.0.0.1,0", "-E", "-H",
                         "-U", "133:022",     "-l", QString::fromStdString("puredb:" + db + ".pdb")};
        return launch(QString::fromStdString(bin), args + extra);
    }

    // proftpd with extra configuration lines (e.g. "AllowOverwrite off"); one virtual user
    // whose home is the root. proftpd binds only the port it is given: a port that another
    // program took meanwhile makes it end, and the next free one is tried.
    bool start_proftpd(const std::string& extra = "")
    {
        user = "kasy";
        password = "tajne-haslo";
        prepare();
        if (!is_root()) {
            failure = "proftpd serves a virtual user only when started as root";
            return false;
        }
        const std::string d = dir.path().toStdString();
        std::ofstream(d + "/users") << user << ":" << kPasswordHash << ":65534:65534::" << root().string()
                                    << ":/bin/false\n";
        ::chmod((d + "/users").c_str(), 0600);
        for (int attempt = 0; attempt < 5; ++attempt) {
            int wanted = unused_port();
            std::ofstream(d + "/proftpd.conf")
                << "ServerType standalone\nDefaultServer on\nDefaultAddress 127.0.0.1\nPort " << wanted
                << "\nUser nobody\nGroup nogroup\nPidFile " << d << "/proftpd.pid\nScoreboardFile " << d
                << "/scoreboard\nDelayTable none\nWtmpLog off\nUseReverseDNS off\nUseIPv6 off\n"
                   "RequireValidShell off\nAuthUserFile "
                << d
                << "/users\nAuthOrder mod_auth_file.c\n"
                   "DefaultRoot ~\nUmask 022\nControlsEngine off\nControlsSocket "
                << d
                << "/ctrls.sock\n"
                   "<Limit ALL>\n  AllowAll\n</Limit>\n"
                << extra << "\n";
            if (launch(QString(kUnpacked) + "/proftpd-core/usr/sbin/proftpd",
                       {"-n", "-q", "-c", QString::fromStdString(d + "/proftpd.conf")}) &&
                port == wanted)
                return true;
            if (process.state() != QProcess::NotRunning) return false;
        }
        failure = "proftpd found no free port in 5 tries";
        return false;
    }

    // Hands the files written under the root to the server's user (as root: "nobody").
    void own_tree()
    {
        if (!is_root()) return;
        ::chown(root().c_str(), kNobody, kNobody);
        for (const auto& e : std::filesystem::recursive_directory_iterator(root()))
            ::lchown(e.path().c_str(), kNobody, kNobody);
    }

    ~Server()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

private:
    static int unused_port()
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

    void prepare()
    {
        std::filesystem::create_directories(root());
        // The server's user reaches the root through the temporary folder.
        ::chmod(dir.path().toLocal8Bit().constData(), 0755);
        own_tree();
    }

    bool launch(const QString& program, const QStringList& args)
    {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setWorkingDirectory(dir.path());
        process.start(program, args);
        if (!process.waitForStarted(5000)) {
            failure = program.toStdString() + " did not start: " + process.errorString().toStdString();
            return false;
        }
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && process.state() == QProcess::Running) {
            if ((port = listening_port(process.processId())) != 0) return true;
            QThread::msleep(10);
        }
        failure = program.toStdString() + (process.state() == QProcess::Running ? " listens on no port after 10 s"
                                                                                : " ended before it listened");
        return false;
    }
};

}  // namespace realftp
