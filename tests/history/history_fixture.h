/*
 * Gives a test its own folder, made before it runs and deleted with its contents afterwards, and
 * lets it read the database without going through the store. The fixture merely names the database
 * file; creating it is left to the test.
 */
#pragma once
// A fresh temporary folder for each history test, with the store's file inside it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "history/store.h"

class HistoryDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "taryfik-history-XXXXXX").string();
        // mkdtemp overwrites the X's in the buffer it is given, so dir_ can take the path only
        // after the call.
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir() const { return dir_; }
    std::string db() const { return dir_ + "/historia.db"; }

    // One query's rows on a separate connection, as an outside tool sees the file.
    std::vector<std::vector<std::string>> query(const std::string& sql) const
    {
        std::vector<std::vector<std::string>> rows;
        sqlite3* c = nullptr;
        // Read-only without the create flag: a missing database is an error and no empty file
        // appears.
        EXPECT_EQ(sqlite3_open_v2(db().c_str(), &c, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(c, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(c);
        // After a failed prepare the statement is null, so the loop is skipped and the result is
        // empty.
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                // The byte count keeps text with zero bytes whole. An SQL null becomes the word
                // NULL, which can't be told from the same text stored in a column.
                row.push_back(p ? std::string(p, sqlite3_column_bytes(s, i)) : "NULL");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(s);
        sqlite3_close(c);
        return rows;
    }

private:
    std::string dir_;
};
