/*
 * Loads test data and runs the reader on bytes in memory, so a test can check both the filled
 * Catalogue and the lines logged on the way.
 */
#pragma once
// Shared helpers of the catalogue tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "core/files.h"

inline std::string fixture(const std::string& name)
{
    auto bytes = core::read_file(std::string(TEST_DATA_DIR) + "/" + name);
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or("");
}

// Reads products (and optionally menu) bytes into k; returns the debug lines.
inline std::vector<std::string> read_bytes(Catalogue& k, const std::string& products, const std::string* menu = nullptr,
                                           bool tryb_grup = false)
{
    std::vector<std::string> log;
    ReadEnv env;
    env.tryb_grup = tryb_grup;
    // A non-empty link counts as an existing photo, so only an empty one gets logged.
    env.photo_exists = [](const std::string& link) { return !link.empty(); };
    env.log = [&](const std::string& line) { log.push_back(line); };
    std::string_view p = products, m;
    if (menu) m = *menu;
    // Without a menu the reader gets a null pointer, not an empty view.
    read_catalogue(&p, menu ? &m : nullptr, k, env);
    return log;
}
