// Printing the tag: what the operator is told when it cannot print, and one A4 page through
// a real CUPS queue.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "app/program_state.h"
#include "core/files.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "tags/composition.h"
#include "tags/documents.h"

using namespace tags;

namespace {

// A cupsd of our own: its configuration, spool and socket in a temporary folder, one raw
// queue "Tag" (the default) whose backend copies each job to out/job<id>.pdf. The process
// talks to it through CUPS_SERVER, set once, before the first printer lookup.
class PrivateCups {
public:
    // The one instance is built on the first call and lives until the process exits, so the tests
    // share one folder, one socket path and one out folder. A test that counts jobs must therefore
    // allow for those of an earlier test.
    static PrivateCups& get()
    {
        static PrivateCups cups;
        return cups;
    }
    QString socket() const { return dir_.filePath("cups.sock"); }
    QString out() const { return dir_.filePath("out"); }
    QString page_log() const { return dir_.filePath("log/page_log"); }

    // Looks for programs only and starts nothing, so a test can skip before any folder or daemon
    // is touched. cupsd is checked by its full path, as its folder is often not on the PATH of an
    // ordinary user.
    static bool tools_present()
    {
        for (const char* tool : {"lpadmin", "lpstat", "pdftotext", "pdfinfo"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
        return QFile::exists("/usr/sbin/cupsd");
    }

    // Starts cupsd and sets up the queue; an explanation when it fails.
    std::string start()
    {
        QString d = dir_.path();
        // QTemporaryDir makes its folder for the owner alone. Group and others get read and enter
        // rights here, since cupsd may run the backend as another user, who has to pass through
        // this folder.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
        for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out", "bin/backend"}) QDir(d).mkpath(sub);
        // Each hex digit is one set of rights (owner, user, group, others), so 7777 lets everyone
        // write: the backend creates its files here under whatever user cupsd gives it.
        QFile::setPermissions(out(), QFileDevice::Permissions(0x7777));
        // ServerBin points at our own bin folder, and cupsd looks there for its helper programs as
        // well as for backends. The link lends it the system's helpers while bin/backend holds
        // nothing but our script.
        QFile::link("/usr/lib/cups/daemon", d + "/bin/daemon");
        write(d + "/cupsd.conf", "Listen " + socket() +
                                     "\nBrowsing Off\nWebInterface No\nLogLevel warn\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        write(d + "/cups-files.conf", "ServerRoot " + d + "\nServerBin " + d + "/bin\nRequestRoot " + d +
                                          "/spool\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nTempDir " + d +
                                          "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                                          "/log/access_log\nPageLog " + page_log() + "\n");
        QString backend = d + "/bin/backend/tagfile";
        // CUPS calls a backend without arguments to ask for its devices, hence the early exit 0.
        // For a job the first argument is the job number and the sixth, if given, the file to
        // print; otherwise the data comes on standard input. Job 3 ends up as out/job3.pdf.
        write(backend, "#!/bin/sh\n[ $# -eq 0 ] && exit 0\nif [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > " + out() +
                           "/job$1.pdf\n");
        QFile::setPermissions(backend, QFileDevice::Permissions(0x7555));

        // With -f cupsd stays in the foreground, so cupsd_ remains the process that stop() has to
        // end; a daemon that detached itself would escape it.
        cupsd_.start("/usr/sbin/cupsd", {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        if (!cupsd_.waitForStarted(5000)) return "cupsd did not start";
        // A started process is not yet a listening one. lpadmin would find nothing to talk to if
        // it ran before the socket exists.
        if (!wait_for([&] { return QFile::exists(socket()); })) return "cupsd opened no socket";
        // The scheme of the address, tagfile, names the backend script to run. -E after -p enables
        // the queue and lets it accept jobs; no driver is named, so the PDF is passed on
        // unchanged.
        if (run("lpadmin", {"-h", socket(), "-p", "Tag", "-E", "-v", "tagfile:/"}) != 0) return "lpadmin -p failed";
        if (run("lpadmin", {"-h", socket(), "-d", "Tag"}) != 0) return "lpadmin -d failed";
        return {};
    }

    // May be called again after the daemon has ended, which the destructor relies on when a test
    // has already stopped it. cupsd gets five seconds to end by itself before it is killed, and
    // the last wait collects the killed process.
    void stop()
    {
        if (cupsd_.state() == QProcess::NotRunning) return;
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(5000)) cupsd_.kill();
        cupsd_.waitForFinished(2000);
    }

    // Gives the tool's exit code, or -1 if it could not start, crashed or took over ten seconds.
    // The output is filled in once the tool has finished, whatever its exit code, and is left
    // untouched otherwise.
    int run(const QString& tool, const QStringList& args, QString* output = nullptr)
    {
        QProcess p;
        p.start(tool, args);
        if (!p.waitForFinished(10000)) return -1;
        if (output) *output = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Asks first and looks at the clock afterwards, so a condition that already holds succeeds
    // without a pause. The limit is checked between calls: a slow condition can run past it.
    template <class F>
    static bool wait_for(F done, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms) return false;
            QThread::msleep(20);
        }
        return true;
    }

    ~PrivateCups() { stop(); }

private:
    // dir_ has to be ready before the body runs, because socket() builds its path from it.
    PrivateCups() : dir_(QDir::tempPath() + "/tagcups-XXXXXX") { qputenv("CUPS_SERVER", socket().toUtf8()); }
    static void write(const QString& path, const QString& text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }
    // Members are destroyed in reverse order, so the process object goes before the folder it
    // works in is deleted. Keep dir_ declared first.
    QTemporaryDir dir_;
    QProcess cupsd_;
};

class TagPrinting : public ::testing::Test {
protected:
    QTemporaryDir desk;
    void SetUp() override
    {
        PrivateCups::get();  // the process looks for printers at our socket only
        debug_log_reset_for_tests(desk.path().toStdString());
        reset_program_state();
    }
    void TearDown() override
    {
        reset_program_state();
        // Runs before desk is destroyed with the fixture, so the log is reset while its folder
        // still exists.
        debug_log_reset_for_tests("");
    }
};

}  // namespace

namespace {
std::vector<std::string> message_texts()
{
    std::vector<std::string> out;
    for (const ShownMessage& m : shown_messages()) out.push_back(m.text);
    return out;
}
}  // namespace

// No cupsd is started here, so nothing answers at the private socket. The same refusal is checked
// at two levels: print_document returns the bare reason, and the command shows it to the operator
// with a prefix.
TEST_F(TagPrinting, WithoutAPrinterTheOperatorIsToldAndTheTagStays)
{
    cenowka_produkt("13-Pierogi-ruskie-z cebulą", "300", 1250);
    // A copy taken before the first attempt. Both the print and the preview document must still
    // equal it after two refusals, so the tag can be printed again without composing it anew.
    Pieces before = state().print->pieces();
    EXPECT_EQ(print_document(*state().print), "brak drukarki");
    // Leaves the list holding the command's message alone.
    shown_messages().clear();
    cenowka_polecenie("wydruk", "", "");
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Nie można drukować: brak drukarki"});
    EXPECT_TRUE(shown_messages().back().stays);
    EXPECT_EQ(state().print->pieces(), before);
    EXPECT_EQ(state().preview->pieces(), before);
}

// Covers both ways of having no tag: nothing was ever composed, and a composed product was
// discarded by the start command. Each attempt adds the same message, hence two copies.
TEST_F(TagPrinting, NothingComposedPrintsNothing)
{
    cenowka_polecenie("wydruk", "", "");
    cenowka_produkt("13-Pierogi-ruskie-z cebulą", "300", 1250);
    cenowka_polecenie("start", "", "");
    cenowka_polecenie("wydruk", "", "");
    EXPECT_EQ(message_texts(), std::vector<std::string>(2, "Wybierz produkt lub zestaw."));
}

TEST_F(TagPrinting, OnePageThroughACupsQueueAndAQueueThatRefuses)
{
    if (!PrivateCups::tools_present()) GTEST_SKIP() << "cupsd, lpadmin, lpstat or poppler-utils missing";
    PrivateCups& cups = PrivateCups::get();
    std::string failed = cups.start();
    ASSERT_EQ(failed, "");

    cenowka_produkt("13-Pierogi-ruskie-z cebulą", "300", 1250);
    cenowka_polecenie("wydruk", "", "");
    // The text after << is evaluated only when the check fails, that is when there is at least one
    // message, so index 0 is valid.
    EXPECT_TRUE(shown_messages().empty()) << message_texts()[0];

    QDir out(cups.out());
    QString pdf;
    bool done = PrivateCups::wait_for([&] {
        QStringList jobs = out.entryList({"job*.pdf"}, QDir::Files);
        QString pending;
        cups.run("lpstat", {"-h", cups.socket(), "-o"}, &pending);
        // The file appears as soon as the backend opens it, perhaps half written. The job counts
        // as finished once lpstat also lists nothing pending.
        if (jobs.isEmpty() || !pending.trimmed().isEmpty()) return false;
        pdf = out.filePath(jobs.first());
        return true;
    });
    ASSERT_TRUE(done) << "no job arrived";

    // a queue that takes no jobs, then a stopped one: the operator hears why
    ASSERT_EQ(cups.run("cupsreject", {"-h", cups.socket(), "Tag"}), 0);
    cenowka_polecenie("wydruk", "", "");
    // Accepting again comes before disabling, so the second refusal can only be due to the stopped
    // queue. The two messages below depend on this order.
    ASSERT_EQ(cups.run("cupsaccept", {"-h", cups.socket(), "Tag"}), 0);
    ASSERT_EQ(cups.run("cupsdisable", {"-h", cups.socket(), "Tag"}), 0);
    cenowka_polecenie("wydruk", "", "");
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Nie można drukować: drukarka nie przyjmuje zadań",
                                                         "Nie można drukować: drukarka Tag jest zatrzymana"}));
    // With the daemon gone no further job can arrive, so the single file proves that neither
    // refused attempt was printed late.
    cups.stop();
    EXPECT_EQ(out.entryList({"job*.pdf"}, QDir::Files).size(), 1);

    QString info, text;
    ASSERT_EQ(cups.run("pdfinfo", {pdf}, &info), 0);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Text\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    ASSERT_EQ(cups.run("pdftotext", {"-layout", pdf, "-"}, &text), 0);
    QStringList lines;
    // The -layout option pads lines with spaces to imitate the page. simplified() trims them and
    // folds inner runs to one space, which leaves the bare texts to compare.
    for (const QString& l : text.split('\n', Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty()) lines << l.simplified();
    // The product name is split at its hyphens into one line each, and the price 1250 is printed
    // as 12.50.
    EXPECT_EQ(lines, (QStringList{"Pierogi", "ruskie", "z cebulą", "300", "12.50 zł."})) << text.toStdString();
    // the job's name as the queue recorded it
    EXPECT_NE(core::read_file(cups.page_log().toStdString()).value_or("").find(" Text "), std::string::npos);
}

// "Drukuj zmienione": several tags as one job, one page each, in order.
TEST_F(TagPrinting, SeveralTagsAsOneJobOfAPageEach)
{
    if (!PrivateCups::tools_present()) GTEST_SKIP() << "cupsd, lpadmin, lpstat or poppler-utils missing";
    PrivateCups& cups = PrivateCups::get();
    ASSERT_EQ(cups.start(), "");
    std::vector<Pieces> pages;
    for (int amount : {1250, 990, 4500}) {
        Pieces p;
        // Each page is composed into its own Pieces, without going through the program state.
        for (const Command& c : product_commands("12-Pierogi-ruskie", "300", amount, "")) apply_command(p, c);
        pages.push_back(p);
    }
    QDir out(cups.out());
    // The out folder is shared by the whole process, so the files already there are noted before
    // printing and subtracted later.
    const QStringList earlier = out.entryList({"job*.pdf"}, QDir::Files);  // jobs of other tests
    EXPECT_EQ(print_tags(pages), "");

    QString pdf;
    auto fresh = [&] {
        QStringList jobs = out.entryList({"job*.pdf"}, QDir::Files);
        for (const QString& e : earlier) jobs.removeAll(e);
        return jobs;
    };
    bool done = PrivateCups::wait_for([&] {
        QStringList jobs = fresh();
        QString pending;
        cups.run("lpstat", {"-h", cups.socket(), "-o"}, &pending);
        if (jobs.isEmpty() || !pending.trimmed().isEmpty()) return false;
        pdf = out.filePath(jobs.first());
        return true;
    });
    ASSERT_TRUE(done) << "no job arrived";
    cups.stop();
    EXPECT_EQ(fresh().size(), 1);
    QString info, text;
    ASSERT_EQ(cups.run("pdfinfo", {pdf}, &info), 0);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
    ASSERT_EQ(cups.run("pdftotext", {"-layout", pdf, "-"}, &text), 0);
    QStringList prices;
    for (const QString& l : text.split('\n', Qt::SkipEmptyParts))
        if (l.contains("zł.")) prices << l.simplified();
    EXPECT_EQ(prices, (QStringList{"12.50 zł.", "9.90 zł.", "45.00 zł."})) << text.toStdString();
    // pdftotext ends each page with a form feed, so three pages give three of them.
    EXPECT_EQ(text.count('\f'), 3) << text.toStdString();
}
