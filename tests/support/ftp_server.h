#pragma once
// A test FTP server (pyftpdlib) on a loopback port it picks itself, over a temporary root,
// one per suite.
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace testftp {

// A port nobody listens on: the address of a server that is not there. The socket stays
// bound (never listening) until the test program ends, so no other server started meanwhile
// can take the port and answer in its place.
inline int free_port()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

struct Server {
    QTemporaryDir root;
    QTemporaryDir control;  // outside the served tree: the faults file
    QProcess process;
    int port = 0;  // the port the server picked at its first start
    std::string user, password;
    std::string failure;  // why the last start failed

    // False (with the reason in failure) when the server did not come up within 15 s. The
    // first start lets the server pick a free port and tell it; a restart takes the same one.
    bool start(const std::string& u, const std::string& p)
    {
        user = u;
        password = p;
        failure.clear();
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setProcessEnvironment([&] {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("FTP_FAULTS", QString::fromStdString(faults_file()));
            return env;
        }());
        process.setWorkingDirectory(control.path());  // outlives the tests' own folders
        process.start("bash", {QString(SOURCE_DIR) + "/scripts/ftp-server", QString::number(port), root.path(),
                               QString::fromStdString(user), QString::fromStdString(password)});
        QElapsedTimer t;
        t.start();
        QByteArray line;
        while (t.elapsed() < 15000 && process.state() != QProcess::NotRunning && !line.endsWith('\n')) {
            process.waitForReadyRead(100);
            line += process.readLine();
        }
        if (line.startsWith("port ")) {
            int told = line.mid(5).trimmed().toInt();
            if (port == 0 || told == port) {
                port = told;
                return true;
            }
        }
        failure = "the test FTP server " +
                  std::string(process.state() == QProcess::NotRunning ? "ended" : "did not tell its port within 15 s") +
                  " (its errors are above)";
        return false;
    }
    // Stops the server as a crash would; start() brings it back on the same port.
    void stop()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    bool restart()
    {
        stop();
        return start(user, password);
    }
    bool running() { return process.state() == QProcess::Running; }
    ~Server() { stop(); }

    // Faults of the following transfers, one "KIND [N [NAME]]" a line (see scripts/ftp-server);
    // empty: none.
    std::string faults_file() const { return control.path().toStdString() + "/faults"; }
    void set_faults(const std::string& lines)
    {
        FILE* f = std::fopen(faults_file().c_str(), "w");
        std::fputs(lines.c_str(), f);
        std::fclose(f);
    }
    std::filesystem::path path() const { return root.path().toStdString(); }
};

}  // namespace testftp
