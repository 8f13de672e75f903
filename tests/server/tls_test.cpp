// FTP over TLS against vsftpd with a certificate the test makes with openssl: explicit and
// implicit TLS, trust on first use, a changed key refused, a server in clear refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <algorithm>
#include <cstring>
#include <map>

#include "app/program_state.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"
#include "base/registers.h"
#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "core/dates.h"
#include "server/executor.h"
#include "server/ftp.h"
#include "server/operations.h"
#include "server/settings.h"
#include "server/settings_window.h"
#include "support/demo_program.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/real_ftp.h"
#include "ui/ui.h"
#include "window/build.h"

namespace fs = std::filesystem;
using testfiles::read;
using testfiles::write;
using Strings = std::vector<std::string>;

namespace {

const std::string kProdukty = "produkty Smakosz_Kasa1.baz";
const std::string kMenu = "menu Smakosz_Kasa1.baz";
const char* const kNoTls = "Serwer nie obsługuje szyfrowania (TLS)";

std::map<std::string, std::string> tree(const fs::path& root)
{
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = read(e.path());
    return out;
}

// openssl's own account of a certificate file: the SHA-256 fingerprint and the key's pin.
std::string shell(const std::string& command)
{
    QProcess p;
    p.start("sh", {"-c", QString::fromStdString(command)});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().trimmed().toStdString();
}

// Hex digits only, so that fingerprints compare however they are broken into groups.
std::string bare(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == ':'; }), text.end());
    return text;
}

std::string openssl_fingerprint(const std::string& cert)
{
    std::string out = shell("openssl x509 -noout -fingerprint -sha256 -in '" + cert + "'");
    return out.substr(out.find('=') + 1);
}

std::string openssl_pin(const std::string& cert)
{
    return "sha256//" + shell("openssl x509 -pubkey -noout -in '" + cert +
                              "' | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary | base64");
}

}  // namespace

class Tls : public ::testing::Test {
public:
    realftp::Server certs;  // only its folder: the certificates, kept across servers
    std::unique_ptr<realftp::Server> server;
    QTemporaryDir program;
    QString old_dir;
    fs::path prog, kasa_dir;
    std::string host;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(demoprog::enter(program, prog, old_dir));
        otworz_historie();
    }

    void TearDown() override
    {
        if (HasFailure()) std::printf("debug.txt:\n%s\n", read(prog / "debug.txt").c_str());
        zamknij_sesje();
        zamknij_historie();
        core::set_today_for_tests(0);
        reset_program_state();
        QDir::setCurrent(old_dir);
    }

    // vsftpd with these lines over the demo's server tree, serwer.log with `line7`, the editor
    // on the demo register.
    void serve(const std::string& conf, const std::string& line7)
    {
        server = std::make_unique<realftp::Server>();
        ASSERT_TRUE(server->start_vsftpd(conf)) << server->failure;
        kasa_dir = demoprog::serve_demo_tree(*server);
        host = "127.0.0.1:" + std::to_string(server->port);
        write(prog / "serwer.log", "serwer testowy\r\nserwer\r\n0\r\n" + host + "\r\n" + server->user + "\r\n" +
                                       server->password + "\r\n1\r\n" + line7 + (line7.empty() ? "" : "\r\n"));
        czytaj_kasy();
        ustaw_kase(1);
        buduj_okno();
        wczytaj_katalog();
        ks.zaladowana_kasa = 1;
        ks.zaladowana = ks.kasy[1];
    }

    // The same server again with other lines, on the port it had.
    void restart(const std::string& conf)
    {
        int port = server->port;
        server->stop();
        // A session process of the old server may hold the port for a moment.
        bool up = false;
        for (int attempt = 0; attempt < 50 && !up; ++attempt) {
            up = server->start_vsftpd(conf + "listen_port=" + std::to_string(port) + "\n");
            if (!up) QThread::msleep(100);
        }
        ASSERT_TRUE(up) << server->failure;
        ASSERT_EQ(server->port, port);
    }

    Strings of_kind(const char* kind)
    {
        Strings out;
        for (const auto& m : shown_messages())
            if (m.kind == kind) out.push_back(m.text);
        return out;
    }

    // An operation of the "Serwer" menu; the export's review answers "Wyślij do kasy".
    void pick(int entry)
    {
        shown_messages().clear();
        if (entry == 2) ui::script().window_answers.push_back(0);
        ui::script().popup_answers.push_back(entry);
        edata_Click(header::kServer);
    }

    // What the hand-over did: the server's files and what the operator was told.
    struct Outcome {
        std::map<std::string, std::string> files;
        Strings said;
    };

    void note(Outcome& o)
    {
        for (const auto& m : shown_messages()) o.said.push_back(m.kind + ": " + m.text);
    }

    // Save, fetch, export, status and confirmation of the demo.
    Outcome hand_over()
    {
        Outcome o;
        kat.items[2].new_price = 2390;
        pick(0);
        EXPECT_EQ(of_kind("xy"), (Strings{"Dane zostały zapisane", "end"}));
        note(o);
        write(kasa_dir / kMenu, read(kasa_dir / kMenu) + "\r\n");
        pick(1);
        EXPECT_EQ(of_kind("xy"), (Strings{"Odczyt z serwer...", "Odczyt udany", "end"}));
        note(o);
        wczytaj_katalog();
        kat.new_prices_date = core::make_day(2027, 2, 1);
        pick(2);
        EXPECT_EQ(of_kind("xy").back(), "end");
        note(o);
        pick(5);
        note(o);
        pick(4);
        note(o);

        EXPECT_TRUE(testfiles::temporaries(server->root()).empty());
        o.files = tree(server->root());
        return o;
    }

    std::string cert_of(const std::string& conf)
    {
        size_t at = conf.find("rsa_cert_file=") + 14;
        return conf.substr(at, conf.find('\n', at) - at);
    }
};

// The whole hand-over over explicit and over implicit TLS leaves the server's files byte for
// byte as over plain FTP. The self-signed certificate is shown once, with openssl's
// fingerprint, before the password goes; TAK keeps its key's pin and no later session asks.
TEST_F(Tls, HandOverOverTlsAsInClear)
{
    ASSERT_NO_FATAL_FAILURE(serve("", ""));
    const Outcome plain = hand_over();
    EXPECT_EQ(plain.files.at("Smakosz/Kasa1/" + kProdukty), read(prog / kProdukty));

    for (bool implicit : {false, true}) {
        SCOPED_TRACE(implicit ? "implicit" : "explicit");
        TearDown();
        SetUp();
        std::string conf = certs.tls_conf(implicit);
        ASSERT_FALSE(conf.empty()) << certs.failure;
        ASSERT_NO_FATAL_FAILURE(serve(conf, implicit ? "tls-implicit" : "tls"));
        ui::script().question_answers.push_back(true);
        Sesja s;
        doftp(s, "open", "", "");
        EXPECT_TRUE(s.ok());
        const Strings asked = of_kind("pytanie");
        ASSERT_EQ(asked.size(), 1u);
        std::string shown = asked[0];
        EXPECT_NE(shown.find("Zaufać temu serwerowi?"), std::string::npos);
        EXPECT_NE(shown.find("Serwer testowy"), std::string::npos) << shown;
        EXPECT_NE(bare(shown).find(bare(openssl_fingerprint(cert_of(conf)))), std::string::npos) << shown;
        EXPECT_EQ(klucz_serwera(host), openssl_pin(cert_of(conf)));
        zamknij_sesje();

        const Outcome tls = hand_over();
        EXPECT_TRUE(tls.files == plain.files);
        EXPECT_EQ(tls.said, plain.said);
        for (const auto& m : tls.said) EXPECT_EQ(m.rfind("pytanie", 0), std::string::npos) << m;
        EXPECT_EQ(read(prog / "debug.txt").find(server->password), std::string::npos);
    }
}

// A key other than the one trusted is refused with both fingerprints and nothing is sent;
// a server in clear is refused when TLS is set, by serwer.log or by the editor's setting; the
// editor's "brak" overrides the line.
TEST_F(Tls, RefusedConnections)
{
    {
        SCOPED_TRACE("changed key");
        const std::string first = certs.tls_conf(false);
        const std::string second = certs.tls_conf(false, "/CN=inny");
        ASSERT_FALSE(second.empty()) << certs.failure;
        ASSERT_NO_FATAL_FAILURE(serve(first, "tls"));
        ui::script().question_answers.push_back(true);
        Sesja s;
        doftp(s, "open", "", "");
        EXPECT_TRUE(s.ok());
        zamknij_sesje();
        ASSERT_EQ(klucz_serwera(host), openssl_pin(cert_of(first)));

        ASSERT_NO_FATAL_FAILURE(restart(second));
        const auto before = tree(server->root());
        kat.items[2].new_price = 2390;
        pick(0);
        EXPECT_TRUE(of_kind("pytanie").empty());
        EXPECT_TRUE(srv.klucz_zmieniony);
        const Strings told = of_kind("xy");
        ASSERT_EQ(told.size(), 2u);
        EXPECT_NE(told[0].find("Klucz serwera jest inny niż zaufany"), std::string::npos) << told[0];
        EXPECT_NE(bare(told[0]).find(bare(openssl_fingerprint(cert_of(first)))), std::string::npos) << told[0];
        EXPECT_NE(bare(told[0]).find(bare(openssl_fingerprint(cert_of(second)))), std::string::npos) << told[0];
        EXPECT_TRUE(tree(server->root()) == before);
        EXPECT_EQ(klucz_serwera(host), openssl_pin(cert_of(first)));
    }
    {
        SCOPED_TRACE("not trusted");
        TearDown();
        SetUp();
        const std::string conf = certs.tls_conf(false);
        ASSERT_NO_FATAL_FAILURE(serve(conf, "tls"));
        ui::script().question_answers.push_back(false);
        Sesja s;
        EXPECT_EQ(doftp(s, "open", "", "").reason, "Certyfikat serwera nie jest zaufany, połączenie przerwane");
        EXPECT_EQ(of_kind("pytanie").size(), 1u);
        EXPECT_EQ(klucz_serwera(host), "");
        zamknij_sesje();
    }
    for (const char* line7 : {"tls", "tls-implicit"}) {
        SCOPED_TRACE(line7);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(serve("", line7));
        Sesja s;
        EXPECT_EQ(doftp(s, "open", "", "").reason, kNoTls);
        EXPECT_FALSE(s.ok());
        zamknij_sesje();
        kat.items[2].new_price = 2390;
        pick(0);
        EXPECT_EQ(of_kind("xy"), (Strings{kNoTls, "end"}));
    }
    {
        SCOPED_TRACE("the editor's setting over the line");
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(serve("", ""));
        ustaw_szyfrowanie("tls");
        Sesja s;
        EXPECT_EQ(doftp(s, "open", "", "").reason, kNoTls);
        zamknij_sesje();
        write(prog / "serwer.log", read(prog / "serwer.log") + "tls\r\n");
        ustaw_szyfrowanie("brak");
        Sesja again;
        doftp(again, "open", "", "");
        EXPECT_TRUE(again.ok());
    }
}

// With nothing set, a server that offers TLS is used as before, and the debug log says it
// could be encrypted; one that does not offers nothing to say.
TEST_F(Tls, OfferNotedWithNothingSet)
{
    std::string conf = certs.tls_conf(false);
    ASSERT_FALSE(conf.empty()) << certs.failure;
    for (const char* f : {"force_anon_logins_ssl=YES", "force_anon_data_ssl=YES"})
        conf.replace(conf.find(f), std::strlen(f), std::string(f).replace(std::strlen(f) - 3, 3, "NO"));
    ASSERT_NO_FATAL_FAILURE(serve(conf, ""));
    Sesja s;
    doftp(s, "open", "", "");
    EXPECT_TRUE(s.ok());
    EXPECT_TRUE(srv.oferuje_tls);
    EXPECT_NE(read(prog / "debug.txt").find("szyfrowanie (TLS)"), std::string::npos);
    EXPECT_TRUE(of_kind("pytanie").empty());
    zamknij_sesje();
    okno_serwera_przelacz(0, "set");
    okno_serwera_przelacz(0, "red");
    EXPECT_EQ(ui::label("eserwerszyfr_opis", 1).caption, "Serwer obsługuje szyfrowanie - zalecane TLS.");
    EXPECT_EQ(ui::label("eserwerszyfr", 0).back, ui::rgb(0, 0, 128));  // none in force

    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(serve("", ""));
    Sesja again;
    doftp(again, "open", "", "");
    EXPECT_TRUE(again.ok());
    EXPECT_FALSE(srv.oferuje_tls);
}

// A certificate the authorities vouch for is used as it is: no question, no key kept.
TEST_F(Tls, CertificateOfTheAuthoritiesUsedAsItIs)
{
    const std::string conf = certs.tls_conf(false);
    ASSERT_FALSE(conf.empty()) << certs.failure;
    ftp::set_authorities_for_tests(cert_of(conf));
    ASSERT_NO_FATAL_FAILURE(serve(conf, "tls"));
    Sesja s;
    doftp(s, "open", "", "");
    ftp::set_authorities_for_tests("");
    EXPECT_TRUE(s.ok());
    EXPECT_TRUE(of_kind("pytanie").empty());
    EXPECT_EQ(klucz_serwera(host), "");
}

// The pin of a certificate's bytes is openssl's; cut or damaged bytes give none and no fault.
TEST_F(Tls, PinOfCertificateBytes)
{
    const std::string conf = certs.tls_conf(false);
    ASSERT_FALSE(conf.empty()) << certs.failure;
    const std::string cert = cert_of(conf);
    const std::string der = QByteArray::fromBase64(QByteArray::fromStdString(shell("openssl x509 -outform der -in '" +
                                                                                   cert + "' | base64 -w0")))
                                .toStdString();
    std::string pin, fingerprint;
    ASSERT_TRUE(ftp::certificate_pin(der, pin, fingerprint));
    EXPECT_EQ(pin, openssl_pin(cert));
    EXPECT_EQ(fingerprint, openssl_fingerprint(cert));
    for (size_t n = 0; n < der.size(); ++n) EXPECT_FALSE(ftp::certificate_pin(der.substr(0, n), pin, fingerprint)) << n;
    for (size_t i = 0; i < 40; ++i) {  // every byte of the headers up to the key, flipped
        std::string bad = der;
        bad[i] = static_cast<char>(bad[i] ^ 0xff);
        ftp::certificate_pin(bad, pin, fingerprint);
    }
}

// The server window shows the encryption in force and keeps the operator's choice; after a
// refused key it offers to trust the new one, which asks about it and keeps it on TAK.
TEST_F(Tls, ServerWindowChoosesAndTrustsAgain)
{
    const std::string kept = certs.tls_conf(false, "/CN=dawny");
    const std::string conf = certs.tls_conf(false);
    ASSERT_FALSE(conf.empty()) << certs.failure;
    ASSERT_NO_FATAL_FAILURE(serve(conf, "tls"));
    zapamietaj_klucz_serwera(host, openssl_pin(cert_of(kept)), openssl_fingerprint(cert_of(kept)));
    ui::main_window()->show();
    okno_serwera_przelacz(0, "set");
    okno_serwera_przelacz(0, "red");
    sprawdz_w_oknie_serwera();
    EXPECT_TRUE(srv.klucz_zmieniony);
    EXPECT_EQ(ui::surface("efrm4").back(), ui::rgb(255, 0, 0));
    pixels::flush();
    EXPECT_TRUE(pixels::drawn(ui::label("eserwerklucz")));
    EXPECT_TRUE(pixels::drawn(ui::label("eserwerszyfr", 1)));  // TLS, from serwer.log
    EXPECT_EQ(ui::label("eserwerszyfr", 1).back, ui::rgb(0, 0, 128));
    EXPECT_EQ(ui::label("eserwerszyfr_opis", 1).caption, "Klucz serwera jest inny niż zaufany.");

    shown_messages().clear();
    ui::script().question_answers.push_back(true);
    ui::click("eserwerklucz");
    const Strings asked = of_kind("pytanie");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(bare(asked[0]).find(bare(openssl_fingerprint(cert_of(conf)))), std::string::npos) << asked[0];
    EXPECT_EQ(klucz_serwera(host), openssl_pin(cert_of(conf)));
    EXPECT_EQ(ui::surface("efrm4").back(), ui::rgb(100, 255, 100));
    pixels::flush();
    EXPECT_TRUE(pixels::not_drawn(ui::label("eserwerklucz")));

    ui::click("eserwerszyfr", 2);
    EXPECT_EQ(szyfrowanie(), "tls-implicit");
    pixels::flush();
    EXPECT_TRUE(pixels::drawn(ui::label("eserwerszyfr", 2)));
    EXPECT_EQ(ui::label("eserwerszyfr", 2).back, ui::rgb(0, 0, 128));
    EXPECT_EQ(ui::label("eserwerszyfr", 1).back, ui::rgb(255, 255, 255));
    ui::click("eserwerszyfr", 0);
    EXPECT_EQ(szyfrowanie(), "brak");  // over the line's "tls"
}
