#pragma once
// Whole-file read and atomic replace.
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The whole file as bytes; nullopt when it cannot be opened.
std::optional<std::string> read_file(const std::string& path);

// Writes the bytes to a temporary file in the target's folder and renames it over the
// target, so the target is either the old file or the whole new one. Creates no folders.
bool write_file_atomic(const std::string& path, std::string_view bytes);

// Appends bytes, creating the file when missing.
bool append_file(const std::string& path, std::string_view bytes);

bool file_exists(const std::string& path);
long long file_size(const std::string& path);  // -1 when missing
bool remove_file(const std::string& path);
bool rename_file(const std::string& from, const std::string& to);

}  // namespace core
