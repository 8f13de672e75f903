// The settings file, the listing lookup and the marker reader on their own inputs.
#include <gtest/gtest.h>

#include "server/listing.h"
#include "server/markers.h"
#include "server/settings.h"

TEST(SerwerLog, Rules)
{
    struct Case {
        const char* bytes;
        const char* host;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"x\r\nserwer\r\n0\r\nhost:2121\r\ndemo\r\ndemo\r\n1\r\n", "host:2121", "demo", "demo"},
        {"x\nserwer\n0\nh\nu\np\n1", "h", "u", "p"},                     // LF only
        {"x\n~serwer#\n~0#\nh\nu\np\n#1~\nmore\nlines", "h", "u", "p"},  // marks removed
        {"x\n serwer\n0\nh\nu\np\n1\n", "", "", ""},                     // blank before the word
        {"x\nSerwer\n0\nh\nu\np\n1\n", "", "", ""},
        {"x\nserwer\n1\nh\nu\np\n1\n", "", "", ""},       // line 2 must be 0
        {"x\nserwer\nabc\nh\nu\np\n1\n", "h", "u", "p"},  // no number reads 0
        {"x\nserwer\n0\nh\nu\np\n2\n", "", "", ""},
        {"x\nserwer\n0\nh\nu\np", "", "", ""},                  // six lines, password p
        {"x\nserwer\n0\nh\nu\n1", "h", "u", "1"},               // six lines, password 1
        {"x\nserwer\n0\nh\nu\n1\n", "", "", ""},                // line 6 is empty
        {"x\nserwer\n0\nh\nu\np~a#ss\n1\n", "h", "u", "pass"},  // password loses # and ~
        {"x\nserwer\n0\n h \nu s\np\n1\n", " h ", "u s", "p"},  // blanks kept
        {"x\nserwer\n0\nh\nu\n\xB9\xE6\n1\n", "h", "u", "ąć"},  // cp1250 read as such
        {"", "", "", ""},
        {"x", "", "", ""},
        {"x\nserwer", "", "", ""},
    };
    for (const auto& c : cases) {
        ServerSettings s = parse_serwer_log(c.bytes);
        EXPECT_EQ(s.host, c.host) << c.bytes;
        EXPECT_EQ(s.user, c.user) << c.bytes;
        EXPECT_EQ(s.password, c.password) << c.bytes;
    }
}

// Line 7 names the encryption; anything else there is ignored, as it always was.
TEST(SerwerLog, Encryption)
{
    const std::pair<const char*, const char*> cases[] = {
        {"x\r\nserwer\r\n0\r\nh\r\nu\r\np\r\n1\r\ntls\r\n", "tls"},
        {"x\nserwer\n0\nh\nu\np\n1\n TLS-Implicit \n", "tls-implicit"},
        {"x\nserwer\n0\nh\nu\np\n1\n~tls#", "tls"},
        {"x\nserwer\n0\nh\nu\np\n1\n", ""},
        {"x\nserwer\n0\nh\nu\np\n1\nssl\n", ""},
        {"x\nserwer\n0\nh\nu\np\n1\n\ntls\n", ""},  // line 8 is not line 7
        {"x\nserwer\n0\nh\nu\np\n2\ntls\n", ""},    // not a valid file
    };
    for (const auto& [bytes, mode] : cases) EXPECT_EQ(parse_serwer_log(bytes).szyfrowanie, mode) << bytes;
}

TEST(Listing, Words)
{
    std::string line = "drwxr-xr-x    2 a  b";
    size_t pos = 0;
    EXPECT_EQ(nastepne_slowo(line, pos), "drwxr-xr-x");
    // The first word takes 10 bytes and the 4 blanks after it are skipped too, so pos lands on the
    // next word at 14.
    EXPECT_EQ(pos, 14u);
    EXPECT_EQ(nastepne_slowo(line, pos), "2");
    EXPECT_EQ(nastepne_slowo(line, pos), "a");
    EXPECT_EQ(nastepne_slowo(line, pos), "b");
    // An exhausted line gives an empty word, and pos stays at the end instead of running past it.
    EXPECT_EQ(nastepne_slowo(line, pos), "");
    EXPECT_EQ(pos, line.size());

    std::string listing = "total 8\r\n-rw-r--r--   1 u   g   3 Dec 16 08:54 two  words \r\nlast";
    pos = 0;
    ListingLine l;
    ASSERT_TRUE(rozbierz_wiersz(listing, pos, l));
    EXPECT_EQ(l.fields[0], "total");
    // Eight fields come before the name. This line has only two words, so the name stays empty,
    // yet the call still succeeds.
    EXPECT_EQ(l.name, "");
    ASSERT_TRUE(rozbierz_wiersz(listing, pos, l));
    EXPECT_EQ(l.fields[1], "1");
    EXPECT_EQ(l.fields[7], "08:54");
    // The name is the rest of the line as it stands: inner and trailing blanks survive, only the
    // line ending goes.
    EXPECT_EQ(l.name, "two  words ");
    ASSERT_TRUE(rozbierz_wiersz(listing, pos, l));
    EXPECT_EQ(l.fields[0], "last");
    EXPECT_FALSE(rozbierz_wiersz(listing, pos, l));
}

TEST(Listing, Lookup)
{
    const std::string listing = "total 12\r\n"
                                "-rw-r--r--   1 owner    group           9 Dec 16 08:54 cs.s\r\n"
                                "drwxr-xr-x   2 owner    group        4096 Dec 16 08:54 Bar Żak\r\n"
                                "-rw-r--r--   1 owner    group           9 Dec 16 08:54 Kasa1\r\n"
                                "drwxr-xr-x   3 owner    group        4096 Dec 16 08:54 Kasa1\r\n"
                                "drwxr-xr-x   1 owner    group        4096 Dec 16 08:54 single\r\n"
                                "lrwxrwxrwx   1 owner    group           4 Dec 16 08:54 link -> cs.s\r\n"
                                "x 1 o g 9 Dec 16 2025 plain1\n"
                                "x 2 o g 9 Dec 16 2025 plain2\n"
                                "\r\n";
    struct Case {
        const char* name;
        int kind;
        int found;
    };
    const Case cases[] = {
        {"cs.s", 1, 1},   {"cs.s", 2, 0},         {"cs.s", 0, 1},    {"cs.s", -5, 1},  {"cs.s", 3, 0},
        {"CS.S", 1, 1},   {"Bar Żak", 2, 2},      {"BAR ŻAK", 2, 2}, {"Bar", 2, 0},    {"Bar  Żak", 2, 0},
        {"Kasa1", 2, 2},  {"Kasa1", 1, 1},  // the wrong kind does not stop the search
        {"single", 2, 2},                   // a permission string decides over the link count
        {"link", 1, 0},   {"link -> cs.s", 1, 0}, {"plain1", 1, 1},  {"plain1", 2, 0}, {"plain2", 2, 2},
        {"", 1, 0},       {"total", 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(find_in_listing(listing, c.name, c.kind), c.found) << c.name << " " << c.kind;
    EXPECT_EQ(find_in_listing("", "cs.s", 1), 0);
    // Several blanks between fields count as one.
    EXPECT_EQ(find_in_listing("-rw-r--r--      1    o   g  9   Dec  1  2025   a b", "a b", 1), 1);
}

TEST(Marker, Value)
{
    struct Case {
        const char* bytes;
        double value;
    };
    const Case cases[] = {
        {"~41527#", 41527},   {"~0#~0#~73#", 73}, {"~#~73#", 73}, {"~ 73 #\r\n", 73},
        {"junk~12#~13#", 12}, {"~#", 0},          {"~", 0},       {"#~#~", 0},
        {"~~~~", 0},          {"73", 0},          {"", 0},        {"~abc#~0.5#", 0.5},
    };
    for (const auto& c : cases) EXPECT_EQ(marker_value(c.bytes), c.value) << c.bytes;
    // A field longer than 100 bytes is cut at 100.
    EXPECT_EQ(marker_value("~" + std::string(99, ' ') + "7" + "999#"), 7);
}
