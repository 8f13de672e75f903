/*
 * Checks replace_file, which puts a new copy in a target's place, and the two helpers that read a
 * path argument. The replace tests work in a temporary folder and look at contents, permission
 * bits and remaining files, after success and after failure. Two of them swap the global
 * rename_call for a function that fails as a rename between file systems does, which forces the
 * copying route. The fixture puts the real rename back after each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "updater/replace.h"

using namespace odnowik;
namespace fs = std::filesystem;

namespace {

// Sets the mode with chmod after writing, because the mode of a newly created file is reduced by
// the umask and an existing file would keep its old one.
void put(const std::string& path, const std::string& bytes, mode_t mode = 0644)
{
    // The temporary stream is closed at the end of this statement, so the bytes are written before
    // the mode changes.
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

// A missing file reads as an empty string, so comparing with non-empty text also shows that the
// file exists.
std::string get(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

mode_t mode_of(const std::string& path)
{
    // Zeroed first, so a file that cannot be examined gives mode 0 instead of leftover memory.
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Drops the file type bits and keeps the permission bits with setuid, setgid and sticky.
    return st.st_mode & 07777;
}

// Names in the folder other than the ones the test made: leftovers of a failed copy.
std::vector<std::string> leftovers(const std::string& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (n.rfind(".odnowik-", 0) == 0) out.push_back(n);
    }
    return out;
}

// The members initialise in the order declared: dir needs tmp, and both paths need dir. Each test
// gets a new object and so a new folder.
struct ReplaceTest : ::testing::Test {
    QTemporaryDir tmp;
    std::string dir = tmp.path().toStdString();
    std::string akt = dir + "/akt.akt";
    std::string target = dir + "/taryfik";
    void TearDown() override { rename_call = ::rename; }
};

}  // namespace

// With no old file to take permissions from, the target gets the new copy's own 0750, and the new
// copy is gone from its first place.
TEST_F(ReplaceTest, MissingTargetTakesTheNewCopy)
{
    put(akt, "nowy", 0750);
    std::string why;
    ASSERT_TRUE(replace_file(akt, target, &why)) << why;
    EXPECT_EQ(get(target), "nowy");
    EXPECT_EQ(mode_of(target), 0750u);
    EXPECT_FALSE(fs::exists(akt));
}

// The two modes differ on purpose: 0755 afterwards can only come from the old target, not from the
// 0600 of the new copy.
TEST_F(ReplaceTest, ExistingTargetIsReplacedAndKeepsItsPermissionBits)
{
    put(target, "stary", 0755);
    put(akt, "nowy\0bajty", 0600);
    std::string why;
    ASSERT_TRUE(replace_file(akt, target, &why)) << why;
    EXPECT_EQ(get(target), "nowy\0bajty");
    EXPECT_EQ(mode_of(target), 0755u);
    EXPECT_FALSE(fs::exists(akt));
}

TEST_F(ReplaceTest, MissingNewCopyLeavesTheTarget)
{
    put(target, "stary", 0755);
    std::string why;
    EXPECT_FALSE(replace_file(akt, target, &why));
    EXPECT_NE(why.find("akt.akt"), std::string::npos) << why;
    EXPECT_EQ(get(target), "stary");
    EXPECT_EQ(mode_of(target), 0755u);
}

TEST_F(ReplaceTest, TargetThatCannotBeReplacedStaysAsItWas)
{
    // These fail for root as well: a parent that is a file, a folder in the target's place.
    put(dir + "/plik", "zwykły plik");
    fs::create_directory(dir + "/folder");
    put(dir + "/folder/w_srodku", "x");
    // The empty path stands for a target that was not given. Each failure must explain itself and
    // leave the new copy in place for another try.
    for (std::string bad : {dir + "/plik/taryfik", dir + "/folder", std::string()}) {
        SCOPED_TRACE(bad);
        put(akt, "nowy");
        std::string why;
        EXPECT_FALSE(replace_file(akt, bad, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(get(akt), "nowy");
    }
    EXPECT_EQ(get(dir + "/plik"), "zwykły plik");
    EXPECT_EQ(get(dir + "/folder/w_srodku"), "x");
}

// Replacing a file changes its folder's entries, so the folder's permissions decide, not the
// file's. Here the folder is 0555, and both files must come through unchanged.
TEST_F(ReplaceTest, ReadOnlyFolder)
{
    fs::create_directory(dir + "/ro");
    std::string ro_target = dir + "/ro/taryfik";
    put(ro_target, "stary");
    ::chmod((dir + "/ro").c_str(), 0555);
    put(akt, "nowy");
    if (::geteuid() != 0) {
        EXPECT_FALSE(replace_file(akt, ro_target));
    } else {
        // Root writes into any folder: the replace runs as "nobody", for whom this one is read-only.
        ::chmod(dir.c_str(), 0755);
        pid_t pid = ::fork();
        if (pid == 0) {
            // The group is changed first, since a process that has given up root may no longer
            // change it. The child's exit code carries the result: 2 for no change of user, 1 for
            // a replace that went through, 0 for the expected refusal. _exit skips the exit
            // handlers and buffered output inherited from the test program.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(replace_file(akt, ro_target) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The exit code below has a meaning only if the child ended normally and not by a signal.
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "could not run as nobody";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the replace into a read-only folder succeeded";
    }
    ::chmod((dir + "/ro").c_str(), 0755);
    EXPECT_EQ(get(ro_target), "stary");
    EXPECT_EQ(get(akt), "nowy");
}

TEST_F(ReplaceTest, AcrossFileSystemsCopiesBesideTheTarget)
{
    rename_call = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    put(target, "stary", 0755);
    put(akt, std::string(200000, 'n'), 0600);
    std::string why;
    ASSERT_TRUE(replace_file(akt, target, &why)) << why;
    EXPECT_EQ(get(target), std::string(200000, 'n'));
    EXPECT_EQ(mode_of(target), 0755u);
    EXPECT_FALSE(fs::exists(akt));
    // The copy is made under a temporary name beginning with .odnowik- beside the target; none may
    // remain.
    EXPECT_TRUE(leftovers(dir).empty());

    // Missing target: the copy keeps the new copy's own bits.
    put(akt, "drugi", 0700);
    fs::remove(target);
    ASSERT_TRUE(replace_file(akt, target, &why)) << why;
    EXPECT_EQ(get(target), "drugi");
    EXPECT_EQ(mode_of(target), 0700u);
}

// The target is a folder with a file in it, so the copying route cannot finish. It must clear away
// its temporary file and keep both the new copy and the folder's contents.
TEST_F(ReplaceTest, AcrossFileSystemsFailureLeavesNothingBehind)
{
    rename_call = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    fs::create_directory(dir + "/folder");
    put(dir + "/folder/w_srodku", "x");
    put(akt, "nowy");
    std::string why;
    EXPECT_FALSE(replace_file(akt, dir + "/folder", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(get(akt), "nowy");
    EXPECT_EQ(get(dir + "/folder/w_srodku"), "x");
    EXPECT_TRUE(leftovers(dir).empty());
}

// Outer blanks go first, then one pair of quotes, then the blanks that were inside them; blanks
// within the path stay. A single quote mark is no pair and is kept, while an empty pair gives an
// empty string.
TEST(Argument, BlanksAndQuotesAreRemoved)
{
    struct Case {
        std::string in, out;
    };
    for (const Case& c : std::vector<Case>{
             {"/opt/taryfik", "/opt/taryfik"},
             {"  /opt/taryfik  ", "/opt/taryfik"},
             {"\"/opt/moje pliki/taryfik\"", "/opt/moje pliki/taryfik"},
             {"  \" /opt/taryfik \"  ", "/opt/taryfik"},
             {"\"", "\""},
             {"\"\"", ""},
             {"   ", ""},
             {"", ""},
         })
        EXPECT_EQ(clean_argument(c.in), c.out) << "[" << c.in << "]";
}

TEST(Argument, SelfIsRecognisedInEveryForm)
{
    QTemporaryDir tmp;
    std::string dir = tmp.path().toStdString();
    std::string own = dir + "/odnowik";
    put(own, "program", 0755);
    put(dir + "/taryfik", "inny", 0755);
    fs::create_symlink(own, dir + "/dowiazanie");
    // A hard link is a second name for the same file with nothing to resolve, so comparing paths
    // cannot recognise it; the files themselves have to be compared.
    fs::create_hard_link(own, dir + "/twardy");
    fs::create_directory(dir + "/pod");

    // Relative forms resolve against the current folder.
    QString was = QDir::currentPath();
    // From pod, the argument ../odnowik leads to the program's own file.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir + "/pod")));
    struct Case {
        std::string arg;
        bool self;
    };
    for (const Case& c : std::vector<Case>{
             {own, true},
             {"\"" + own + "\"", true},
             {"  " + own + " ", true},
             {dir + "/pod/../odnowik", true},
             {"../odnowik", true},
             {dir + "/dowiazanie", true},
             {dir + "/twardy", true},
             {dir + "/taryfik", false},
             {dir + "/nowy_plik", false},
             {"", false},
         })
        EXPECT_EQ(names_self(c.arg, own), c.self) << c.arg;
    // The current folder belongs to the whole process, and this one is deleted together with tmp
    // at the end of the test.
    QDir::setCurrent(was);
}
