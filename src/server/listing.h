#pragma once
// Looking a name up in a long Unix-style folder listing.
#include <string>
#include <string_view>

// One listing line: eight fields (permissions, link count, owner, group, size, month,
// day, time or year) and the name, the rest of the line from the ninth field on.
struct ListingLine {
    std::string fields[8];
    std::string name;
};

// The word at `pos` up to the next blank; `pos` moves past the blanks that follow.
std::string nastepne_slowo(std::string_view line, size_t& pos);

// Splits the line that starts at `pos` of the listing and moves `pos` to the next line;
// false at the end of the listing.
bool rozbierz_wiersz(std::string_view listing, size_t& pos, ListingLine& out);

// 1 for a file, 2 for a folder, 0 when the line tells neither.
int entry_kind(const ListingLine& line);

// 0 not found, 1 file found, 2 folder found; kind 2 asks for a folder, below 2 for a file.
int find_in_listing(std::string_view listing, const std::string& name, int kind);

// Looks the name up in the listing file, as find_in_listing.
int szukaj_na_liscie(const std::string& name, int kind);
