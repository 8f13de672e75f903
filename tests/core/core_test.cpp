#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/price_text.h"
#include "core/scanner.h"
#include "core/split.h"
#include "core/text.h"

using namespace core;

TEST(Cp1250, EveryByteMatchesIconvAndRoundTrips)
{
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    ASSERT_NE(cd, (iconv_t)-1);
    for (int b = 0x80; b < 0x100; ++b) {
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        char* ip = in;
        char* op = out;
        size_t il = 1, ol = sizeof out;
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) continue;  // unassigned in glibc
        std::string mine = cp1250_to_utf8(std::string(1, static_cast<char>(b)));
        EXPECT_EQ(mine, std::string(out, op)) << "byte " << b;
        std::string back;
        EXPECT_TRUE(utf8_to_cp1250(mine, back));
        EXPECT_EQ(back, std::string(1, static_cast<char>(b)));
    }
    iconv_close(cd);
}

// A Polish letter at every position of a field, and texts longer than a field, decode into a
// reused string exactly as byte by byte.
TEST(Cp1250, DecodingAtAnyPositionAndLength)
{
    std::string out = std::string(3000, 'x');
    for (size_t len : {1, 7, 8, 9, 16, 17, 100, 400, 2000}) {
        for (size_t at = 0; at<len; at += len> 40 ? 37 : 1) {
            std::string bytes(len, 'a');
            bytes[at] = '\xB9';  // ą
            if (len > 300)
                for (size_t i = at; i < len; i += 3) bytes[i] = '\x9C';  // ś
            cp1250_to_utf8(bytes, out);
            std::string expect;
            for (char c : bytes) expect += cp1250_to_utf8(std::string(1, c));
            ASSERT_EQ(out, expect) << len << " " << at;
        }
    }
}

TEST(Cp1250, PolishTextAndRefusals)
{
    std::string polish = "Żółć gęślą jaźń ŁĄKA";
    std::string bytes;
    ASSERT_TRUE(utf8_to_cp1250(polish, bytes));
    EXPECT_EQ(bytes.size(), char_count(polish));
    EXPECT_EQ(cp1250_to_utf8(bytes), polish);
    // Decoding a whole text is decoding its bytes one by one, into a string that is reused.
    std::string all, one_by_one, reused = "old contents, longer than the text";
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
        one_by_one += cp1250_to_utf8(std::string(1, static_cast<char>(b)));
    }
    cp1250_to_utf8(all, reused);
    EXPECT_EQ(reused, one_by_one);
    cp1250_to_utf8("abc", reused);
    EXPECT_EQ(reused, "abc");
    std::string bad;
    EXPECT_FALSE(utf8_to_cp1250("zupa 🍲", bytes, &bad));
    EXPECT_EQ(bad, "🍲");
    EXPECT_FALSE(fits_cp1250("日本"));
    EXPECT_FALSE(fits_cp1250(std::string("\xC3", 1)));  // cut UTF-8
    EXPECT_EQ(trim("  a b  "), "a b");
}

// The writers convert field by field into one file: that gives the bytes the whole text
// would, broken UTF-8 included, and what stands in the file already is kept.
TEST(Cp1250, AppendingFieldsEqualsConvertingTheWhole)
{
    const std::string pieces[] = {
        "plain ascii field long enough for the eight-byte steps",
        "Żółć",
        "gęś",
        "x\xC5",
        "\xE2\x82",
        "\x82\x80 orphans",
        "zupa 🍲 i €",
        "\xC1\x81 overlong",
        "",
        "ending in ł",
        "日本",
        "ŁĄKA_1,5",
    };
    std::string whole, fields = "kept:";
    for (const std::string& a : pieces)
        for (const std::string& b : pieces) {
            std::string text = a + "#" + b + "=";
            whole += text;
            append_cp1250(fields, a);
            fields += '#';
            append_cp1250(fields, b);
            fields += '=';
        }
    EXPECT_EQ(fields, "kept:" + to_cp1250(whole));
}

TEST(Numbers, ReadingAndTexts)
{
    struct {
        const char* in;
        double v;
    } reads[] = {
        {"  12.5_", 12.5}, {"-3,7", -3}, {"abc", 0}, {"", 0}, {"+4", 4}, {".5", 0.5}, {"7e3", 7}, {"- 3", 0},
    };
    for (auto& r : reads) EXPECT_DOUBLE_EQ(read_number(r.in), r.v) << r.in;
    EXPECT_EQ(read_int("2.5"), 3);
    EXPECT_EQ(read_int("-2.5"), -3);
    // Whole numbers are read directly; a fraction, a tenth digit or a sign alone go the long way.
    struct {
        const char* in;
        int v;
    } ints[] = {
        {" 12", 12},
        {"-7", -7},
        {"+5", 5},
        {"-", 0},
        {"", 0},
        {"x1", 0},
        {"0012", 12},
        {"5x", 5},
        {"999999999", 999999999},
        {"1234567890", 1234567890},
        {"2147483648", INT_MAX},
        {"-99999999999", INT_MIN},
        {".5", 1},
        {"-0.5", -1},
        {"12.49", 12},
        {"3500#", 3500},
        {" 1399 ", 1399},
    };
    for (auto& t : ints) EXPECT_EQ(read_int(t.in), t.v) << t.in;
    // Up to fifteen digits are read in one pass, more by the full conversion; both agree.
    struct {
        const char* in;
        double v;
    } longs[] = {
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},
        {"0.000000000000001", 1e-15},
        {"-12.3456789", -12.3456789},
        {"-0.000", 0},
        {"12.", 12},
    };
    for (auto& r : longs) EXPECT_DOUBLE_EQ(read_number(r.in), r.v) << r.in;

    struct {
        double v;
        const char* plain;
        const char* money;
    } texts[] = {
        {5, " 5", "5.00"},
        {-3, "-3", "-3.00"},
        {0.5, " 0.5", "0.50"},
        {0, " 0", "0.00"},
        {12.345, " 12.345", "12.35"},
        {1234.5, " 1234.5", "1234.50"},
        {0.1 + 0.2, " 0.30000000000000004", "0.30"},
        {-0.004, "-0.004", "0.00"},
        {99.995, " 99.995", "100.00"},
        {-9.996, "-9.996", "-10.00"},
        {-0.0, " 0", "0.00"},
        {1e20, " 100000000000000000000", "100000000000000000000.00"},
    };
    for (auto& t : texts) {
        EXPECT_EQ(num_text(t.v), t.plain);
        EXPECT_EQ(money_text(t.v), t.money);
        EXPECT_DOUBLE_EQ(read_number(num_text(t.v)), t.v);
        std::string out = "x";
        append_num_text(out, t.v, false);
        append_money_text(out, t.v);
        EXPECT_EQ(out, "x" + trim(t.plain) + t.money);
    }
    EXPECT_EQ(num_text(std::nan("")), " 0");
    EXPECT_EQ(money_text(std::nan("")), "0.00");
    EXPECT_EQ(three_digits(7), "007");
    EXPECT_EQ(three_digits(999), "999");
    EXPECT_EQ(to_grosze(12.34), 1234);
    EXPECT_EQ(to_grosze(0.295), 30);
}

// The program runs under the operator's locale, whose decimal separator may be ",".
// The usual numbers take a quick way to their text; it must give what the general shortest
// conversion gives, and hundredths rounded half away from zero on the third decimal.
TEST(Numbers, QuickTextsAgreeWithTheGeneralConversion)
{
    auto general = [](double v) {
        char buf[512];
        std::string out = v < 0 ? "-" : " ";
        if (v == 0) return out + "0";
        return out.append(buf, std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed).ptr);
    };
    std::vector<double> values;
    for (int c = -200000; c <= 200000; c += 7) values.push_back(c / 100.0);
    std::mt19937_64 rng(2027);
    for (double top : {1.0, 1e3, 999999999.0, 1e9, 1e12}) {
        std::uniform_real_distribution<double> any(0, top);
        for (int n = 0; n < 20000; ++n) {
            const double x = any(rng);
            const double scale = std::pow(10.0, double(n % 9));
            values.push_back(x);
            values.push_back(-std::round(x * scale) / scale);
        }
    }
    for (int n = 0; n < 20000; ++n) {
        const uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    values.insert(values.end(), {1e9 - 1e-6, 999999999.999999, 5e-7, 1e-6, 0.000001, 123456.789012, 1e-300});
    for (double v : values) ASSERT_EQ(num_text(v), general(v)) << v;

    // c / 1000 prints as those digits; its hundredths are (c + 5) / 10.
    std::uniform_int_distribution<long long> thousandths(0, 999999999999LL);
    for (int n = 0; n < 300000; ++n) {
        const long long c = n < 100000 ? n : thousandths(rng);
        const long long cents = (c + 5) / 10;
        char expect[40];
        std::snprintf(expect, sizeof expect, "%lld.%02lld", cents / 100, cents % 100);
        ASSERT_EQ(money_text(c / 1000.0), expect) << c;
        ASSERT_EQ(money_text(-c / 1000.0), (cents != 0 ? "-" : "") + std::string(expect)) << c;
    }

    for (long long v : {0LL, 7LL, -7LL, 999LL, 1000000LL, -2147483648LL, 2147483647LL}) {
        std::string blank, bare;
        append_int_text(blank, v);
        append_int_text(bare, v, false);
        EXPECT_EQ(blank, num_text(double(v)));
        EXPECT_EQ(bare, trim(num_text(double(v))));
    }
    std::string lowest;
    append_int_text(lowest, LLONG_MIN, false);
    EXPECT_EQ(lowest, "-9223372036854775808");
}

TEST(Split, EmptyPiecesAreKeptAndAnEmptyTextIsOnePiece)
{
    using Pieces = std::vector<std::string_view>;
    struct Case {
        std::string_view text;
        Pieces pieces;
    } cases[] = {
        {"", {""}},      {"a", {"a"}}, {"a_b", {"a", "b"}}, {"a__b", {"a", "", "b"}}, {"_a_", {"", "a", ""}},
        {"_", {"", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.text, '_'), c.pieces) << c.text;
}

TEST(Numbers, PriceTexts)
{
    struct Case {
        std::string_view text;
        long long grosze;  // -1: refused
        int whole_digits;
    } cases[] = {
        {"12", 1200, 2}, {"12,5", 1250, 2}, {"12.05", 1205, 2},       {"12.", 1200, 2},
        {",5", 50, 0},   {"007", 700, 3},   {"99999,99", 9999999, 5}, {"100000", -1, 0},  // above the złoty allowed
        {"", -1, 0},     {",", -1, 0},      {"1.234", -1, 0},         {"1,2,3", -1, 0},
        {" 1", -1, 0},   {"-1", -1, 0},     {"1 zł", -1, 0},
    };
    for (const Case& c : cases) {
        auto p = read_price_text(c.text, 99999);
        ASSERT_EQ(p.has_value(), c.grosze >= 0) << c.text;
        if (p) {
            EXPECT_EQ(p->grosze, c.grosze) << c.text;
            EXPECT_EQ(p->whole_digits, c.whole_digits) << c.text;
        }
    }
}

namespace {

// A folder of the test's own under the test temporary folder, removed at its end: two runs at
// once do not meet in it.
class FreshDir {
public:
    explicit FreshDir(const std::string& name) : tmp_(QString::fromStdString(::testing::TempDir() + name + "-XXXXXX"))
    {
        EXPECT_TRUE(tmp_.isValid()) << name;
    }
    std::string path() const { return tmp_.path().toStdString(); }

private:
    QTemporaryDir tmp_;
};

}  // namespace

TEST(Numbers, ReadingIgnoresTheLocale)
{
    FreshDir tmp("comma_locale");
    const std::string dir = tmp.path();
    std::string src = dir + "/src";
    ASSERT_TRUE(
        write_file_atomic(src, "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n"));
    std::system(("localedef -c -i '" + src + "' '" + dir + "/comma' >/dev/null 2>&1").c_str());
    setenv("LOCPATH", dir.c_str(), 1);
    bool set = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    unsetenv("LOCPATH");
    if (!set) GTEST_SKIP() << "no locale with a decimal comma could be made";
    EXPECT_DOUBLE_EQ(read_number("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(read_number("-0.123456789012345678"), -0.123456789012345678);
    EXPECT_EQ(read_int("2.5"), 3);
    EXPECT_EQ(num_text(12.5), " 12.5");
    EXPECT_EQ(money_text(3.5), "3.50");
    std::setlocale(LC_NUMERIC, "C");
}

TEST(Dates, TextFormAndToday)
{
    Day d = date_from_text(" 2027-01-05 ");
    EXPECT_NE(d, 0);
    EXPECT_EQ(date_to_text(d), "2027-01-05");
    EXPECT_EQ(date_to_text(d + 27), "2027-02-01");
    for (const char* bad : {"", "2027-13-01", "2027-02-30", "05.01.2027", "abcd-ef-gh", "2027-1-5"})
        EXPECT_EQ(date_from_text(bad), 0) << bad;
    EXPECT_EQ(date_to_text(0), "");
    set_today_for_tests(make_day(2026, 12, 16));
    EXPECT_EQ(date_to_text(today()), "2026-12-16");
    set_today_for_tests(0);
    EXPECT_NE(today(), 0);
}

TEST(Scanner, StepBackRules)
{
    // Option line: key then value, the "=" found again after the key.
    FieldScanner s("*tara=250/30#*vat= 23 #");
    EXPECT_EQ(s.scan('*', 100, '=').text, "tara");
    EXPECT_EQ(s.scan('=', 100, '#').text, "250/30");
    auto v = s.scan('=', 10, '#');
    EXPECT_EQ(v.text, "23");
    EXPECT_DOUBLE_EQ(v.number, 23);

    // After an empty field the next scan for "=" moves on to the next field.
    FieldScanner e("*link=#*cena=12.50#");
    EXPECT_EQ(e.scan('=', 100, '#').text, "");
    EXPECT_EQ(e.scan('=', 100, '#').text, "12.50");

    // No end byte: exactly max bytes; the position stays after them.
    FieldScanner n("~012=Zupa#");
    auto num = n.scan('~', 3, FieldScanner::kNoEnd);
    EXPECT_EQ(num.text, "012");
    EXPECT_EQ(n.pos(), 4u);

    // Missing start: empty; truncated at end of data: what was read.
    FieldScanner m("abc");
    EXPECT_EQ(m.scan('=', 5, '#').text, "");
    FieldScanner t("=ab");
    EXPECT_EQ(t.scan('=', 5, '#').text, "ab");
    // cp1250 bytes are decoded after the scan.
    FieldScanner p("=\xAF\xF3\xB3w#");
    EXPECT_EQ(p.scan('=', 100, '#').text, "Żółw");

    // The raw and text forms scan exactly as scan does.
    const char* input = "*tara= 250/30 #*vat=#= \xAF\xF3\xB3w #~012=x";
    struct Step {
        char start;
        int max;
        int end;
    } steps[] = {{'*', 100, '='},
                 {'=', 100, '#'},
                 {'*', 100, '='},
                 {'=', 10, '#'},
                 {'=', 10, '#'},
                 {'=', 100, '#'},
                 {'~', 3, FieldScanner::kNoEnd},
                 {'=', 5, '#'},
                 {'=', 5, '#'}};
    FieldScanner a(input), b(input), c(input);
    std::string text = "kept storage";
    for (const auto& st : steps) {
        auto r = a.scan(st.start, st.max, st.end);
        std::string_view raw = b.scan_raw(st.start, st.max, st.end);
        c.scan_text(st.start, st.max, st.end, text);
        EXPECT_EQ(cp1250_to_utf8(raw), r.text);
        EXPECT_EQ(text, r.text);
        EXPECT_DOUBLE_EQ(read_number(raw), r.number);
        EXPECT_EQ(b.pos(), a.pos());
        EXPECT_EQ(c.pos(), a.pos());
    }
}

TEST(Files, AtomicReplaceKeepsOldFileOnFailure)
{
    FreshDir tmp("files_test");
    const std::string dir = tmp.path();
    std::string path = dir + "/a.baz";
    ASSERT_TRUE(write_file_atomic(path, "one"));
    ASSERT_TRUE(write_file_atomic(path, "two\r\n"));
    EXPECT_EQ(*read_file(path), "two\r\n");
    EXPECT_FALSE(write_file_atomic(dir + "/missing/b.baz", "x"));
    ASSERT_TRUE(write_file_atomic_unsynced(path, "three"));
    EXPECT_EQ(*read_file(path), "three");
    ASSERT_TRUE(write_file_atomic_unsynced(path, "two\r\n"));
    EXPECT_FALSE(write_file_atomic_unsynced(dir + "/missing/b.baz", "x"));
    EXPECT_FALSE(read_file(dir + "/none").has_value());
    EXPECT_TRUE(append_file(path, "x"));
    EXPECT_EQ(file_size(path), 6);
}

// The folder listing answers as one stat per path would.
TEST(Files, ExistsCacheAgreesWithStat)
{
    FreshDir tmp("exists_cache");
    const std::string dir = tmp.path();
    std::string setup = "mkdir -p '" + dir + "/Potrawy/sub' && cd '" + dir +
                        "' && touch Potrawy/a.jpg top.jpg 'Potrawy/z sp.jpg' && ln -s a.jpg Potrawy/link.jpg && "
                        "ln -s missing.jpg Potrawy/dangling.jpg && ln -s sub Potrawy/dirlink";
    ASSERT_EQ(std::system(setup.c_str()), 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    struct Case {
        std::string path;
        bool exists;
    } cases[] = {
        {"Potrawy/a.jpg", true},
        {"Potrawy/z sp.jpg", true},
        {"top.jpg", true},
        {"./top.jpg", true},
        {dir + "/Potrawy/a.jpg", true},
        {"Potrawy/link.jpg", true},
        {"Potrawy//a.jpg", true},
        {"Potrawy/sub/../a.jpg", true},
        {"Potrawy/b.jpg", false},
        {"Potrawy/A.JPG", false},
        {"Potrawy/sub", false},
        {"Potrawy/dirlink", false},
        {"Potrawy/dangling.jpg", false},
        {"Potrawy/", false},
        {"Potrawy/.", false},
        {"Brak/a.jpg", false},
        {"top.jpg/a.jpg", false},
        {"", false},
        {"Potrawy\\a.jpg", false},
        {std::string("top.jpg\0x", 9), true},
    };
    FileExistsCache cache;
    for (int round = 0; round < 2; ++round)  // the second round answers from the listings
        for (const auto& c : cases) {
            EXPECT_EQ(file_exists(c.path), c.exists) << c.path;
            EXPECT_EQ(cache.exists(c.path), c.exists) << c.path;
        }

    // Kept for the next use: a folder unchanged for long is not listed again, and any change
    // to it, or another folder under the same name, is seen after recheck().
    ASSERT_EQ(std::system("touch -d '2020-01-01' Potrawy"), 0);
    cache.recheck();
    EXPECT_FALSE(cache.exists("Potrawy/nowe.jpg"));
    ASSERT_EQ(std::system("touch Potrawy/nowe.jpg && rm Potrawy/a.jpg"), 0);
    cache.recheck();
    EXPECT_TRUE(cache.exists("Potrawy/nowe.jpg"));
    EXPECT_FALSE(cache.exists("Potrawy/a.jpg"));
    ASSERT_EQ(
        std::system("mv Potrawy Stare && mkdir Potrawy && touch Potrawy/a.jpg && touch -d '2020-01-01' Potrawy Stare"),
        0);
    cache.recheck();
    EXPECT_TRUE(cache.exists("Potrawy/a.jpg"));
    EXPECT_FALSE(cache.exists("Potrawy/nowe.jpg"));
    ASSERT_EQ(chdir(cwd), 0);
}

namespace {

// Names in the folder, sorted.
std::string names_in(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += n + ' ';
    return out;
}

}  // namespace

// A write that fails below the atomic replace leaves the old file and no temporary one, and
// tells why in the operator's language.
TEST(Files, FailedWriteKeepsTheOldFileAndTellsWhy)
{
    FreshDir tmp("write_fault");
    const std::string dir = tmp.path();
    std::string path = dir + "/produkty.baz";
    ASSERT_TRUE(write_file_atomic(path, "stary\r\n"));
    struct Case {
        int error;
        const char* text;
    } cases[] = {{ENOSPC, "Brak miejsca na dysku"},
                 {EACCES, "Brak uprawnień"},
                 {EROFS, "System plików tylko do odczytu"},
                 {EISDIR, "Plik jest katalogiem"},
                 {EIO, "Input/output error"}};
    for (const auto& c : cases) {
        set_write_fault_for_tests([&](const std::string& p) { return p == path ? c.error : 0; });
        for (auto write : {write_file_atomic, write_file_atomic_unsynced}) {
            int error = 0;
            EXPECT_FALSE(write(path, "nowy\r\n", &error));
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(write_error_text(error), c.text);
            EXPECT_EQ(read_file(path).value_or(""), "stary\r\n");
            EXPECT_EQ(names_in(dir), "produkty.baz ");
        }
    }
    set_write_fault_for_tests(nullptr);

    // The system's own refusals: a target that is a folder, a folder that may not be written.
    ASSERT_EQ(::mkdir((dir + "/folder.baz").c_str(), 0755), 0);
    int error = 0;
    EXPECT_FALSE(write_file_atomic(dir + "/folder.baz", "x", &error));
    EXPECT_EQ(write_error_text(error), "Plik jest katalogiem");
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
        EXPECT_FALSE(write_file_atomic(path, "nowy\r\n", &error));
        EXPECT_EQ(write_error_text(error), "Brak uprawnień");
        ::chmod(dir.c_str(), 0755);
    }
    EXPECT_EQ(read_file(path).value_or(""), "stary\r\n");
}

// Two files replaced together: both new, or on a failure of either both old; what a crash
// leaves between the marker and the renames is finished at the next start.
TEST(Files, PairReplacedTogether)
{
    FreshDir tmp("pair");
    const std::string dir = tmp.path();
    std::string a = dir + "/produkty.baz", b = dir + "/menu.baz";
    auto reset = [&] {
        ASSERT_TRUE(write_file_atomic(a, "stare produkty"));
        ASSERT_TRUE(write_file_atomic(b, "stare menu"));
    };
    reset();
    ASSERT_TRUE(replace_pair(a, "nowe produkty", b, "nowe menu"));
    EXPECT_EQ(read_file(a).value_or(""), "nowe produkty");
    EXPECT_EQ(read_file(b).value_or(""), "nowe menu");
    EXPECT_EQ(names_in(dir), "menu.baz produkty.baz ");

    for (const std::string& failing : {a, b, a + std::string(kPairMarkerSuffix)}) {
        reset();
        set_write_fault_for_tests([&](const std::string& p) { return p == failing ? ENOSPC : 0; });
        std::string failed;
        int error = 0;
        EXPECT_FALSE(replace_pair(a, "nowe produkty", b, "nowe menu", &failed, &error)) << failing;
        set_write_fault_for_tests(nullptr);
        EXPECT_EQ(error, ENOSPC);
        EXPECT_EQ(failed, failing == b ? b : a);
        EXPECT_EQ(read_file(a).value_or(""), "stare produkty") << failing;
        EXPECT_EQ(read_file(b).value_or(""), "stare menu") << failing;
        EXPECT_EQ(names_in(dir), "menu.baz produkty.baz ") << failing;
    }

    // A crash after the marker: neither renamed yet, or the first one already.
    const std::string marker = a + std::string(kPairMarkerSuffix);
    for (bool first_done : {false, true}) {
        reset();
        ASSERT_TRUE(write_file_atomic(a + ".tmpAAAAAA", "nowe produkty"));
        ASSERT_TRUE(write_file_atomic(b + ".tmpBBBBBB", "nowe menu"));
        ASSERT_TRUE(write_file_atomic(marker, "produkty.baz.tmpAAAAAA\nprodukty.baz\nmenu.baz.tmpBBBBBB\nmenu.baz\n"));
        if (first_done) {
            ASSERT_TRUE(rename_file(a + ".tmpAAAAAA", a));
        }
        EXPECT_EQ(finish_pair_replacements(dir), 1);
        EXPECT_EQ(read_file(a).value_or(""), "nowe produkty");
        EXPECT_EQ(read_file(b).value_or(""), "nowe menu");
        EXPECT_EQ(names_in(dir), "menu.baz produkty.baz ");
    }
    // A marker naming files elsewhere, or files that are not temporaries of their targets,
    // moves nothing and goes.
    for (const char* text : {"../x.tmp1\nprodukty.baz\nmenu.baz.tmpB\nmenu.baz\n",
                             "einit.inf\nprodukty.baz\nmenu.baz.tmpB\nmenu.baz\n", "produkty.baz.tmpA\n"}) {
        reset();
        ASSERT_TRUE(write_file_atomic(dir + "/einit.inf", "~a=b#\r\n"));
        ASSERT_TRUE(write_file_atomic(marker, text));
        EXPECT_EQ(finish_pair_replacements(dir), 0);
        EXPECT_EQ(read_file(a).value_or(""), "stare produkty");
        EXPECT_EQ(names_in(dir), "einit.inf menu.baz produkty.baz ");
        remove_file(dir + "/einit.inf");
    }
}
