#pragma once
// Whole-file reads and writes for tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"

namespace testfiles {

// The bytes of a file; "<missing>" when it cannot be read.
inline std::string read(const std::filesystem::path& p) { return core::read_file(p.string()).value_or("<missing>"); }

// Writes the bytes, making the folders on the way; a failure fails the test.
inline void write(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(core::write_file_atomic(p.string(), bytes)) << p;
}

// The paths (relative to root) of the upload's temporary files left anywhere below root.
inline std::vector<std::string> temporaries(const std::filesystem::path& root)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0)
            out.push_back(std::filesystem::relative(e.path(), root).string());
    }
    return out;
}

}  // namespace testfiles
