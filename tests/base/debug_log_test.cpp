/*
 * Runs the debug log in its own folder, once without and once with a DebugLogBatch alive, and
 * expects the same bytes both times. Afterwards it logs towards a folder that was never created.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/files.h"
#include "core/text.h"
#include "base/debug_log.h"

TEST(DebugLog, EachRunStartsAFreshFile)
{
    std::string dir = std::string(BINARY_DIR) + "/debug_log";
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string path = dir + "/debug.txt";
    for (bool batched : {false, true}) {
        core::write_file_atomic(path, "stary wpis\r\n");
        debug_log_reset_for_tests(dir);
        {
            // The optional ties the batch's life to the loop flag; it ends at the closing brace,
            // so "trzeci" is written outside it.
            std::optional<DebugLogBatch> batch;
            if (batched) batch.emplace();
            zapisz_debug("Błąd -> nazwa ");
            zapisz_debug("drugi");
        }
        zapisz_debug("trzeci");
        EXPECT_EQ(core::read_file(path).value_or(""), core::to_cp1250("Błąd -> nazwa \r\ndrugi\r\ntrzeci\r\n"))
            << batched;
    }
    // A folder that cannot take the file: no crash, nothing shown.
    debug_log_reset_for_tests(dir + "/brak");
    {
        DebugLogBatch batch;
        zapisz_debug("x");
    }
    zapisz_debug("y");
    debug_log_reset_for_tests("");
}
