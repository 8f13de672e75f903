/*
 * Checks the wording of counted nouns: 1 takes the first form, endings 2 to 4 outside 12 to 14 the
 * second, and the rest, 21 and 101 included, the third.
 */
#include <gtest/gtest.h>

#include "core/plural.h"

TEST(Plural, PolishCountedNouns)
{
    struct {
        long long n;
        const char* text;
    } cases[] = {
        {0, "0 pozycji"},     {1, "1 pozycję"},     {2, "2 pozycje"},     {4, "4 pozycje"},       {5, "5 pozycji"},
        {11, "11 pozycji"},   {12, "12 pozycji"},   {14, "14 pozycji"},   {21, "21 pozycji"},     {22, "22 pozycje"},
        {101, "101 pozycji"}, {112, "112 pozycji"}, {124, "124 pozycje"}, {1002, "1002 pozycje"}, {-2, "-2 pozycje"},
    };
    for (auto& c : cases) EXPECT_EQ(core::count_text(c.n, "pozycję", "pozycje", "pozycji"), c.text) << c.n;
}
