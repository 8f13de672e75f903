#include "catalogue/reader.h"

#include "catalogue/catalogue.h"

void wczytaj_katalog() {}
