/*
 * Checks how typed portions, allergens and compositions become the stored form. In the tables
 * nullopt stands for refused text, while blank text is accepted and gives an empty value. Portions
 * and allergens are also converted onwards, to an amount or to names, so the two directions have
 * to agree.
 */
#include <gtest/gtest.h>

#include "catalogue/descriptions.h"

TEST(Descriptions, PortionsTakeOneWrittenForm)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"300ml", "300 ml"},
        {" 250 G ", "250 g"},
        {"0,5 L", "0,5 l"},
        {"0.33 l", "0,33 l"},
        {"2 szt", "2 szt."},
        {"2 SZT.", "2 szt."},
        {"1,250 kg", "1,250 kg"},
        {"007 g", "7 g"},
        {"", ""},
        {"   ", ""},
        {"0 g", std::nullopt},
        {"0,0 ml", std::nullopt},
        {"300", std::nullopt},
        {"ml", std::nullopt},
        {"1,2345 l", std::nullopt},
        {"-5 g", std::nullopt},
        {"5 dag", std::nullopt},
        {"5 g extra", std::nullopt},
        {"1e3 g", std::nullopt},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(porcja_z_tekstu(in), want) << in;

    // Litres and kilograms are scaled by 1000, and unit tells volume from weight: "0,5 l" gives
    // 500 with 'm'. A count of pieces has no such amount.
    char unit = 0;
    EXPECT_EQ(porcja_w_gramach("0,5 l", &unit), 500);
    EXPECT_EQ(unit, 'm');
    EXPECT_EQ(porcja_w_gramach("250 g", &unit), 250);
    EXPECT_EQ(unit, 'g');
    EXPECT_EQ(porcja_w_gramach("1,2 kg"), 1200);
    EXPECT_FALSE(porcja_w_gramach("2 szt."));
    EXPECT_FALSE(porcja_w_gramach(""));
}

TEST(Descriptions, AllergensByNumbersOrNames)
{
    // Allergen number n is bit n - 1, so 7 is 1u << 6.
    const unsigned gluten = 1u << 0, mleko = 1u << 6, mieczaki = 1u << 13;
    EXPECT_EQ(alergeny_numery(gluten | mleko | mieczaki), "1, 7, 14");
    EXPECT_EQ(alergeny_numery(0), "");
    EXPECT_EQ(alergeny_nazwy(gluten | mleko), "Zboża zawierające gluten, Mleko");

    const std::pair<const char*, std::optional<unsigned>> cases[] = {
        {"1, 7, 14", gluten | mleko | mieczaki},
        {"14 7 1", gluten | mleko | mieczaki},
        {"1;7", gluten | mleko},
        {"mleko, MIĘCZAKI, 1", gluten | mleko | mieczaki},
        {"ŁUBIN", 1u << 12},
        {"", 0u},
        {" , ", 0u},
        {"0", std::nullopt},
        {"15", std::nullopt},
        {"100", std::nullopt},
        {"orzech", std::nullopt},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(alergeny_z_tekstu(in), want) << in;
    // Names may hold spaces, as "Zboża zawierające gluten" does, though a space also parts numbers
    // in "14 7 1"; the full list must survive both.
    EXPECT_EQ(alergeny_z_tekstu(alergeny_nazwy((1u << kAlergeny) - 1)), (1u << kAlergeny) - 1);
}

TEST(Descriptions, CompositionIsOneLineOfAtMost200Letters)
{
    // The line break's two characters turn into a blank apiece, hence the double space.
    EXPECT_EQ(sklad_z_tekstu("  mąka,\r\njaja\t "), "mąka,  jaja");
    std::string longer;
    for (int i = 0; i < 300; ++i) longer += "ż";
    EXPECT_EQ(sklad_z_tekstu(longer).size(), 400u);  // 200 two-byte letters, none cut
}
