#pragma once
// Whole-file reads and writes for tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files.h"

namespace testfiles {

// The bytes of a file; "<missing>" when it cannot be read.
inline std::string read(const std::filesystem::path& p)
{
    return core::read_file(p.string()).value_or("<missing>");
}

// Writes the bytes, making the folders on the way; a failure fails the test.
inline void write(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(core::write_file_atomic(p.string(), bytes)) << p;
}

}  // namespace testfiles
