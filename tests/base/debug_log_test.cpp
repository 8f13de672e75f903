/*
 * Checks the debug log through the bytes of debug.txt in a folder rebuilt for each test. One test
 * writes lines directly, with and without a batch; the other lets a catalogue read produce them.
 * Both plant an old log first and expect it to be gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "core/files.h"
#include "core/text.h"
#include "base/debug_log.h"

TEST(DebugLog, EachRunStartsAFreshFile)
{
    std::string dir = std::string(BINARY_DIR) + "/debug_log";
    // The quotes keep a build path with spaces as one argument, and "&&" lets a failed removal
    // fail the assertion below.
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string path = dir + "/debug.txt";
    for (bool batched : {false, true}) {
        core::write_file_atomic(path, "stary wpis\r\n");
        debug_log_reset_for_tests(dir);
        {
            std::optional<DebugLogBatch> batch;
            // The optional holds the batch open to the end of the inner block, so "trzeci" is
            // written after it has ended.
            if (batched) batch.emplace();
            zapisz_debug("Błąd -> nazwa ");
            zapisz_debug("drugi");
        }
        zapisz_debug("trzeci");
        // Both passes must give the same bytes: CP1250, CRLF after each line, and the trailing
        // space of "nazwa " kept.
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

// The reader's lines go to the debug log as the program wires it.
TEST(DebugLog, TakesTheReadersLines)
{
    std::string dir = std::string(BINARY_DIR) + "/debug_log_reader";
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    reset_catalogue();
    kat_ctx.plik_produkty = dir + "/produkty A_B.baz";
    kat_ctx.plik_menu = dir + "/menu A_B.baz";
    const std::string data = std::string(TEST_DATA_DIR) + "/";
    ASSERT_TRUE(core::write_file_atomic(kat_ctx.plik_produkty, *core::read_file(data + "empty_fields_old_writer.baz")));
    ASSERT_TRUE(core::write_file_atomic(kat_ctx.plik_menu, *core::read_file(data + "slot_value_zero.baz")));
    debug_log_reset_for_tests(dir);
    // Planted after the reset, so the old content must go when the run's lines are written, not at
    // the reset itself.
    core::write_file_atomic(dir + "/debug.txt", "z poprzedniego uruchomienia\r\n");
    wczytaj_katalog();
    // Bigos's photo is missing (Żurek has no link); the old log is gone.
    EXPECT_EQ(core::read_file(dir + "/debug.txt").value_or(""),
              core::to_cp1250("Błąd -> vat Żurek\r\nBłąd -> link Bigos\r\n"));
    debug_log_reset_for_tests("");
    reset_catalogue();
}
