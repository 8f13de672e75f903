#pragma once
#include <string_view>

// Reads the working files kat_ctx.plik_produkty and kat_ctx.plik_menu into kat.
void wczytaj_katalog();
