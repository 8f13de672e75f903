/*
 * Finds a free port by binding a socket to port 0 and reading the number back, then runs a bash
 * script as a child process on it. start polls with trial connections every 20 ms and returns true
 * once the port accepts one. The destructor kills the child, and the temporary root disappears
 * with the object.
 */
#pragma once
// A test FTP server (pyftpdlib) on a free loopback port over a temporary root, one per suite.
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testftp {

inline int free_port()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    // The socket is closed before the number is returned, so that the server process can bind the
    // port.
    return ntohs(a.sin_port);
}

inline bool accepts(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

struct Server {
    QTemporaryDir root;
    QProcess process;
    // Chosen at construction, so callers can read it before start.
    int port = free_port();

    // False when the server did not come up within 15 s.
    bool start(const std::string& user, const std::string& password)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start("bash", {QString(SOURCE_DIR) + "/scripts/ftp-server", QString::number(port), root.path(),
                               QString::fromStdString(user), QString::fromStdString(password)});
        QElapsedTimer t;
        t.start();
        while (!accepts(port) && t.elapsed() < 15000) QThread::msleep(20);
        return accepts(port);
    }
    ~Server()
    {
        process.kill();
        // Members are destroyed in reverse order, so the root is removed after the process has
        // ended.
        process.waitForFinished(5000);
    }
    std::filesystem::path path() const { return root.path().toStdString(); }
};

}  // namespace testftp
