// The promotion block said in words: only the aspects that differ, each as the operator reads it.
#include <gtest/gtest.h>

#include "promotions/in_words.h"

namespace {

using Aspects = std::vector<PromotionAspect>;

// Only number 7 has a name. The empty string for any other number is what makes the last case
// expect "nr 8" where a name would stand.
std::string name(int n) { return n == 7 ? "Kotlet schabowy" : ""; }

}  // namespace

TEST(PromotionInWords, OnlyTheAspectsThatDiffer)
{
    // Both blocks keep days code 0 and hours 11-20, so only the state and the cells differ. Items
    // read day/hour/level with Monday as 0: 0/12/1 and 0/13/1 are neighbouring hours at one level
    // and merge into "12-14 10%".
    const std::string off = "<0/0/11/20_\r\n\r\n>";
    // Monday 12-14 at 10 %, Friday 17 at 50 %.
    const std::string mon = "<1/0/11/20_\r\n0/12/1_0/13/1_4/17/3\r\n>";
    // Row 9 carries the product's reduction: 9/0/7 is the number, 9/1/2 the level (20%) and 9/2/1
    // the term. Without a 9/2 item the term reads "tylko dzisiaj".
    const struct {
        const char* what;
        std::string before, after;
        Aspects expected;
    } cases[] = {
        {"same block", mon, mon, {}},
        {"switched on with discounts",
         off,
         mon,
         {{"stan", "wyłączona", "włączona"},
          {"Poniedziałek", "bez rabatu", "12-14 10%"},
          {"Piątek", "bez rabatu", "17-18 50%"}}},
        {"no block before",
         "brak",
         "<0/2/10/22_\r\n\r\n>",
         {{"dni", "czynne 5 dni", "czynne 7 dni"},
          {"godziny", "11:00-18:00", "10:00-22:00"},
          {"Sobota", "zamknięte", "bez rabatu"},
          {"Niedziela", "zamknięte", "bez rabatu"}}},
        {"a product's reduction, named",
         off,
         "<0/0/11/20_\r\n9/0/7_9/1/2_9/2/1\r\n>",
         {{"obniżka ceny", "brak", "Kotlet schabowy 20%, do odwołania"}}},
        {"an unknown product by number",
         off,
         "<0/0/11/20_\r\n9/0/8_9/1/3\r\n>",
         {{"obniżka ceny", "brak", "nr 8 50%, tylko dzisiaj"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(promotion_changes(c.before, c.after, name), c.expected) << c.what;
}
