#pragma once
// A fresh temporary current directory for each test, with the program's state reset.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue.h"
#include "core/files.h"
#include "core/text.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"

#include <QDir>
#include <QTemporaryDir>

class WorkDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        old_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(tmp_.path()));
        debug_log_reset_for_tests(tmp_.path().toStdString());
        reset_program_state();
        plik_blokady_dla_testow(path() + "/taryfik.lock");
    }
    void TearDown() override
    {
        reset_program_state();
        zwolnij_blokade();
        QDir::setCurrent(old_);
    }

    // Writes a UTF-8 text to a file as cp1250.
    static void put(const std::string& name, const std::string& utf8)
    {
        ASSERT_TRUE(core::write_file_atomic(name, core::to_cp1250(utf8)));
    }
    static std::string get(const std::string& name) { return core::read_file(name).value_or("<missing>"); }

    static std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (auto& m : shown_messages()) out.push_back(m.text);
        return out;
    }

    std::string path() const { return tmp_.path().toStdString(); }

    // The demo register's two catalogue files copied into the current folder.
    static constexpr const char* kDemoProdukty = "produkty Smakosz_Kasa1.baz";
    static constexpr const char* kDemoMenu = "menu Smakosz_Kasa1.baz";
    static void copy_demo_catalogue()
    {
        for (const char* f : {kDemoProdukty, kDemoMenu}) {
            auto bytes = core::read_file(std::string(SOURCE_DIR) + "/examples/demo/" + f);
            ASSERT_TRUE(bytes) << f;
            ASSERT_TRUE(core::write_file_atomic(f, *bytes)) << f;
        }
    }

    // ... and made the current register's files, as choosing it would.
    static void open_demo_catalogue()
    {
        copy_demo_catalogue();
        kat_ctx.biezaca_kasa = 1;
        kat_ctx.firma = "Smakosz";
        kat_ctx.kasa = "Kasa1";
        kat_ctx.plik_produkty = kDemoProdukty;
        kat_ctx.plik_menu = kDemoMenu;
    }

private:
    QTemporaryDir tmp_;
    QString old_;
};
