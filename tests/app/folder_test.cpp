// The data folder chosen on the command line.
#include "support/workdir.h"

#include "app/folder.h"

#include <sys/stat.h>

#include <cstdlib>

using DataFolder = WorkDir;

// Runs each argument list through rozbierz_opcje_folderu and compares the result with the table,
// then checks the path that folder_operatora builds from a home folder.
TEST(FolderOptions, TakenFromTheFrontOnly)
{
    using R = OpcjeFolderu::Rodzaj;
    struct Case {
        std::vector<std::string> args;
        R rodzaj;
        std::string folder;
        std::vector<std::string> reszta;
        // True where an error text is expected; only its presence is checked, not its wording.
        bool blad;
    } cases[] = {
        {{}, R::Biezacy, "", {}, false},
        {{"@@x/F/K"}, R::Biezacy, "", {"@@x/F/K"}, false},
        {{"--folder", "/d", "@@x/F/K/zatwierdz"}, R::Wskazany, "/d", {"@@x/F/K/zatwierdz"}, false},
        {{"--folder-operatora"}, R::Operatora, "", {}, false},
        {{"--folder-operatora", "@@x/Bar", "Ząb/K1"}, R::Operatora, "", {"@@x/Bar", "Ząb/K1"}, false},
        // The last folder option wins.
        {{"--folder", "/d", "--folder-operatora"}, R::Operatora, "", {}, false},
        {{"--folder-operatora", "--folder", "a b"}, R::Wskazany, "a b", {}, false},
        // After the command line has begun, an option is part of it, as it always was.
        {{"@@x/F", "--folder", "/d"}, R::Biezacy, "", {"@@x/F", "--folder", "/d"}, false},
        {{"--folder"}, R::Biezacy, "", {}, true},
        {{"--folder", ""}, R::Biezacy, "", {}, true},
    };
    for (auto& c : cases) {
        std::string shown;
        // Brackets keep the argument boundaries visible in a failure message: "a b" shows as one
        // argument and an empty one as [].
        for (auto& a : c.args) shown += "[" + a + "]";
        OpcjeFolderu o = rozbierz_opcje_folderu(c.args);
        EXPECT_EQ(!o.blad.empty(), c.blad) << shown;
        // After an error the remaining fields are not compared, so their values in those rows
        // carry no expectation.
        if (c.blad) continue;
        EXPECT_EQ(o.rodzaj, c.rodzaj) << shown;
        EXPECT_EQ(o.folder, c.folder) << shown;
        EXPECT_EQ(o.reszta, c.reszta) << shown;
    }
    EXPECT_EQ(folder_operatora("/home/ola"), "/home/ola/Taryfik");
    // A trailing slash on the home path must not be doubled, and the root itself must still give
    // an absolute path.
    EXPECT_EQ(folder_operatora("/home/ola/"), "/home/ola/Taryfik");
    EXPECT_EQ(folder_operatora("/"), "/Taryfik");
}

// Three starts share one parsed option set: the first creates the folder, the second finds it
// filled, the third meets a file in its place. HOME and the current folder belong to the whole
// process, so the order of the steps matters.
TEST_F(DataFolder, OperatorsFolderIsCreatedEmptyOnceAndKept)
{
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes HOME.
    std::string old_home = getenv("HOME") ? getenv("HOME") : "";
    std::string home = path() + "/dom";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home)));
    setenv("HOME", home.c_str(), 1);
    // Parsed once and reused after HOME changes below, so the expected paths hold only if the home
    // folder is looked up during the move, not during parsing.
    OpcjeFolderu o = rozbierz_opcje_folderu({"--folder-operatora"});
    std::string blad;
    EXPECT_TRUE(przejdz_do_folderu(o, blad)) << blad;
    EXPECT_EQ(QDir::currentPath().toStdString(), home + "/Taryfik");
    EXPECT_TRUE(QDir(QDir::currentPath()).isEmpty());
    struct stat st {};
    ASSERT_EQ(stat((home + "/Taryfik").c_str(), &st), 0);
    // The mask keeps just the permission bits; 0700 gives access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The second start finds the operator's files where they were.
    put("einit.inf", "~Bar=K1#\r\n");
    // Going back to the work folder first means the second call has to change folders again,
    // instead of passing because the program is already there.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(path())));
    EXPECT_TRUE(przejdz_do_folderu(o, blad)) << blad;
    EXPECT_EQ(get("einit.inf"), "~Bar=K1#\r\n");

    // A file where the folder should be: refused with the reason, the current folder unchanged.
    std::string other = path() + "/inny";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(other)));
    // A regular file takes the name Taryfik, so the path exists but cannot be entered as a folder.
    ASSERT_TRUE(core::write_file_atomic(other + "/Taryfik", "x"));
    setenv("HOME", other.c_str(), 1);
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(path())));
    EXPECT_FALSE(przejdz_do_folderu(o, blad));
    EXPECT_EQ(blad, "Nie można otworzyć folderu " + other + "/Taryfik: to nie jest folder");
    EXPECT_EQ(QDir::currentPath().toStdString(), path());
    setenv("HOME", old_home.c_str(), 1);
}

// Unlike the operator's folder, one named with --folder is not created when absent: the move fails
// with a message and leaves nothing on disk.
TEST_F(DataFolder, NamedFolderMustExist)
{
    std::string blad;
    EXPECT_FALSE(przejdz_do_folderu(rozbierz_opcje_folderu({"--folder", path() + "/brak"}), blad));
    EXPECT_EQ(blad, "Nie można otworzyć folderu " + path() + "/brak: folder nie istnieje");
    EXPECT_FALSE(QDir(QString::fromStdString(path() + "/brak")).exists());

    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path() + "/dane kasy")));
    // The refused call above left its message here; clearing it ties the check for an empty text
    // to the next call.
    blad.clear();
    EXPECT_TRUE(przejdz_do_folderu(rozbierz_opcje_folderu({"--folder", path() + "/dane kasy"}), blad));
    EXPECT_EQ(blad, "");
    // The space in the name shows that the folder argument is used whole, not split into words.
    EXPECT_EQ(QDir::currentPath().toStdString(), path() + "/dane kasy");
}
