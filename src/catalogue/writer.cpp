#include "catalogue/writer.h"

#include "catalogue/catalogue.h"

bool zapisz_katalog(const std::string&) { return false; }
void rodzaj_na_opcje(int, int) {}
int opcja_na_rodzaj(int) { return 0; }
