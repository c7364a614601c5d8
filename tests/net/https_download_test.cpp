// HTTPS downloads against real TLS servers on loopback, with a test CA and certificates made
// for each test: a file server for real files, and a scripted TLS server for certificates that must not be trusted, handshakes that break off and replies that
// end early. A failure must leave an older file as it was, and a failed handshake must say why
// in exactly one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "runtime/net/net.h"
#include "tls_peers.h"
#include "support/environment_changes.h"
#include "runtime/os/system_folders.h"

namespace qnb {
namespace {

using qnb_test::CertificateFiles;
using qnb_test::CertificateSpec;
using qnb_test::HandshakeEnd;
using qnb_test::ScriptedTlsServer;
using qnb_test::TempFolder;
using qnb_test::TlsScript;

// Seconds in a day, used as certificate validity offsets from now.
constexpr long kDay = 86400;

// The fixture points the temp folder variable at its own log folder and QUENBIT_CA_FILE at the
// test CA. It restores both afterwards and checks that no networking start or descriptor is left
// over.
class HttpsDownload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(certificates_.ok());
        // The log goes to $TMPDIR; a folder of its own lets the test count its lines.
        const char* tmp = std::getenv(qnb::os::temp_folder_variable());
        // The saved value and the flag together tell an unset variable apart from an empty one, so
        // TearDown can restore either exactly.
        saved_tmpdir_ = tmp != nullptr ? tmp : "";
        had_tmpdir_ = tmp != nullptr;
        qnb::test::set_env(qnb::os::temp_folder_variable(), log_folder_.path().c_str());
        qnb::test::set_env("QUENBIT_CA_FILE", certificates_.ca_file().c_str());
        // good_ is a certificate for localhost with default settings, used by every test that
        // expects a handshake to succeed.
        good_ = certificates_.issue("localhost", CertificateSpec{});
    }
    void TearDown() override {
        EXPECT_EQ(net_start_count(), 0);
        EXPECT_EQ(descriptors_.now(), descriptors_.before());
        qnb::test::unset_env("QUENBIT_CA_FILE");
        if (had_tmpdir_) {
            qnb::test::set_env(qnb::os::temp_folder_variable(), saved_tmpdir_.c_str());
        } else {
            qnb::test::unset_env(qnb::os::temp_folder_variable());
        }
    }

    // Reads ErrorLog.txt from the fixture's log folder into one string per line.
    std::vector<std::string> log_lines() const {
        std::istringstream log(qnb_test::read_file(log_folder_.file("ErrorLog.txt")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }

    // A download into a file that already holds an older one must fail and leave it alone.
    void expect_failed_download_keeps_older_file(const std::string& host, int port, int timeout_ms,
                                                 int32_t error) {
        TempFolder saved;
        qnb_test::write_file(saved.file("target.bin"), "older download");
        EXPECT_EQ(https_get_to_file(RtString(host), "/x", port, RtString(saved.file("target.bin")), timeout_ms), 0);
        EXPECT_EQ(socket_last_error(), error) << net_error_text().str();
        EXPECT_EQ(qnb_test::read_file(saved.file("target.bin")), "older download");
        EXPECT_EQ(saved.names(), std::vector<std::string>{"target.bin"});
    }

    TempFolder log_folder_;
    TempFolder certificate_folder_;
    // certificates_ is declared after certificate_folder_ because members are built in declaration
    // order, so the folder exists when the certificates are made in it.
    qnb_test::TestCertificates certificates_{certificate_folder_.path()};
    CertificateFiles good_;

private:
    std::string saved_tmpdir_;
    bool had_tmpdir_ = false;
    qnb_test::DescriptorCount descriptors_;
};

TEST_F(HttpsDownload, FilesAndTextsFromAFileServer) {
    TempFolder served;
    TempFolder saved;
    // Writes 8 << 20 bytes (8 MiB).
    const std::string large = qnb_test::random_bytes(8 << 20, 8);
    qnb_test::write_file(served.file("large.bin"), large);
    qnb_test::write_file(served.file("small.txt"), "just some text\n");
    int port;
    {
        qnb_test::FolderHttpsServer server(served.path(), good_);
        port = server.port();
        ASSERT_NE(port, 0) << "the file server could not load its certificate";

        ASSERT_EQ(https_get_to_file("localhost", "/large.bin", port, RtString(saved.file("large.bin")), 5000), 1)
            << net_error_text().str();
        EXPECT_TRUE(qnb_test::read_file(saved.file("large.bin")) == large);

        EXPECT_EQ(https_get_to_text("localhost", "/small.txt", port, 1000, 5000), "just some text\n");
        // An address is checked against the certificate's IP entries.
        EXPECT_EQ(https_get_to_text("127.0.0.1", "/small.txt", port, 4, 5000), "just");
        RtString binary = https_get_to_text("localhost", "/large.bin", port, 100000, 5000);
        EXPECT_EQ(binary.view(), std::string_view(large).substr(0, 100000));

        std::string missing = https_get_to_text("localhost", "/missing", port, 10000, 5000).str();
        EXPECT_NE(missing.find("404"), std::string::npos) << missing;
    }
    // Successful handshakes write nothing to the log.
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
    // The server has gone: a refused connect, and no handshake to log.
    expect_failed_download_keeps_older_file("localhost", port, 2000, 10061);
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

// Under TLS a server can end the stream with a close notice or by just closing the socket;
// only the notice, or an announced length that arrived in full, proves the body complete.
TEST_F(HttpsDownload, HowTheReplyEndsDecidesWhetherTheBodyIsComplete) {
    struct Case {
        const char* name;
        TlsScript script;
        const char* body;  // nullptr: the download must fail
        int32_t error;
    };
    // Builds a script that sends the pieces in order and ends with or without a TLS close notice.
    auto reply = [](std::vector<std::string> pieces, bool close_notify) {
        TlsScript script;
        script.pieces = std::move(pieces);
        script.close_notify = close_notify;
        return script;
    };
    // The head announces 5 bytes, while the bare head gives no length, so only a close notice can
    // complete its body.
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n";
    const std::string bare = "HTTP/1.0 200 OK\r\n\r\n";
    // Without a length, the missing close notice makes the reply fail. With the length fully
    // arrived, the notice is not needed. A short body fails even with the notice.
    std::vector<Case> cases = {
        {"announced length, close notice", reply({head, "hel", "lo"}, true), "hello", 0},
        {"announced length, no close notice", reply({head, "hello"}, false), "hello", 0},
        {"no length, close notice", reply({bare, "hel", "lo"}, true), "hello", 0},
        {"no length, no close notice", reply({bare, "hello"}, false), nullptr, kNetConnectionReset},
        {"short body, close notice", reply({head, "hel"}, true), nullptr, kNetConnectionReset},
        {"closed inside the header", reply({"HTTP/1.0 200 OK\r\nServer: x\r\n"}, true), nullptr,
         kNetConnectionReset},
        {"a redirect is a body like any other",
         reply({"HTTP/1.0 301 Moved\r\nLocation: https://elsewhere/\r\nContent-Length: 5\r\n\r\nmoved"}, true),
         "moved", 0},
    };
    // After the short body, this server resets the connection instead of closing it.
    TlsScript reset = reply({head, "hel"}, true);
    reset.reset_at_end = true;
    cases.push_back({"short body, reset", reset, nullptr, kNetConnectionReset});
    // This server completes the handshake and receives the request but never replies, so the
    // download must time out.
    TlsScript silent;
    silent.stay_silent = true;
    cases.push_back({"silent after the request", silent, nullptr, kNetTimedOut});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTlsServer server(good_, c.script);
        ASSERT_NE(server.port(), 0);
        auto started = qnb_test::Clock::now();
        // A complete body is fetched twice, once to a file and once as text, and both must match.
        if (c.body != nullptr) {
            TempFolder saved;
            qnb_test::write_file(saved.file("target.bin"), "older download");
            EXPECT_EQ(https_get_to_file("localhost", "/x", server.port(), RtString(saved.file("target.bin")), 2000), 1)
                << net_error_text().str();
            EXPECT_EQ(qnb_test::read_file(saved.file("target.bin")), c.body);
            EXPECT_EQ(https_get_to_text("localhost", "/x", server.port(), 100, 2000), c.body);
            // One connection per call shows the 301's Location is not followed.
            EXPECT_EQ(server.connections(), 2);  // nothing is followed
        } else {
            // Failing cases use a 400 ms timeout, so the silent server reports kNetTimedOut
            // quickly.
            expect_failed_download_keeps_older_file("localhost", server.port(), 400, c.error);
            EXPECT_EQ(https_get_to_text("localhost", "/x", server.port(), 100, 400), "");
        }
        EXPECT_LT(qnb_test::Clock::now() - started, std::chrono::seconds(5));
        // Every script receives the exact plain request, so these handshakes all succeeded before
        // the reply mattered.
        EXPECT_EQ(server.request(),
                  "GET /x HTTP/1.0\r\nHost:localhost\r\nAccept: */*\r\nUser-Agent: Quenbit\r\n\r\n");
    }
    EXPECT_EQ(log_lines(), std::vector<std::string>{});  // every handshake succeeded
}

TEST_F(HttpsDownload, CertificatesThatMustNotBeTrustedFailTheHandshake) {
    struct Case {
        const char* name;
        CertificateSpec spec;
        const char* host;
        const char* reason;
    };
    // This certificate names only other.example, so a request for localhost must not match it.
    CertificateSpec other_name;
    other_name.common_name = "other.example";
    other_name.alt_names = "DNS:other.example";
    CertificateSpec no_address;
    // Only a DNS name is listed, so a connection by address has nothing to match.
    no_address.alt_names = "DNS:localhost";
    CertificateSpec expired;
    // Valid from ten days ago until yesterday, relative to when it is issued.
    expired.valid_from_s = -10 * kDay;
    expired.valid_until_s = -kDay;
    CertificateSpec not_yet_valid;
    // Valid from tomorrow to ten days ahead.
    not_yet_valid.valid_from_s = kDay;
    not_yet_valid.valid_until_s = 10 * kDay;
    CertificateSpec self_signed;
    self_signed.self_signed = true;
    const Case cases[] = {
        {"made for another host name", other_name, "localhost", "hostname mismatch"},
        {"not naming the address", no_address, "127.0.0.1", "IP address mismatch"},
        {"expired", expired, "localhost", "certificate has expired"},
        {"not yet valid", not_yet_valid, "localhost", "certificate is not yet valid"},
        {"self-signed, not in the store", self_signed, "localhost", "self-signed certificate"},
    };
    // The log accumulates across cases, so each case checks only the lines it added.
    size_t lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsScript script;
        script.pieces = {"HTTP/1.0 200 OK\r\n\r\nsecret"};
        ScriptedTlsServer server(certificates_.issue("server", c.spec), script);
        ASSERT_NE(server.port(), 0);
        // A failed handshake reports the same code as a refused connect.
        expect_failed_download_keeps_older_file(c.host, server.port(), 2000, 10061);
        EXPECT_EQ(https_get_to_text(c.host, "/x", server.port(), 100, 2000), "");
        EXPECT_EQ(socket_last_error(), 10061);
        std::vector<std::string> log = log_lines();
        // The file download and the text download each fail once, so each case adds exactly two
        // identical lines naming host, port and reason.
        ASSERT_EQ(log.size(), lines + 2);  // one line per failed download
        lines = log.size();
        const std::string expected = "HTTPS: handshake with " + std::string(c.host) + ":" +
                                     std::to_string(server.port()) + " failed: certificate not accepted: " +
                                     c.reason;
        EXPECT_EQ(log[lines - 2], expected);
        EXPECT_EQ(log[lines - 1], expected);
        // The request is never sent, because the handshake fails before it.
        EXPECT_EQ(server.request(), "");  // nothing was sent to a server that is not trusted
    }
}

TEST_F(HttpsDownload, TheTrustedCertificatesComeFromTheStoreInUse) {
    TlsScript script;
    script.pieces = {"HTTP/1.0 200 OK\r\n\r\nsecret"};
    ScriptedTlsServer server(good_, script);
    ASSERT_NE(server.port(), 0);
    // The first call succeeds with the test CA and logs nothing, so the log below holds only the
    // two failures.
    ASSERT_EQ(https_get_to_text("localhost", "/x", server.port(), 100, 2000), "secret");

    // The system's store does not know the test CA.
    qnb::test::unset_env("QUENBIT_CA_FILE");
    expect_failed_download_keeps_older_file("localhost", server.port(), 2000, 10061);
    // A CA file that cannot be read trusts nothing, rather than falling back to the system.
    qnb::test::set_env("QUENBIT_CA_FILE", certificate_folder_.file("missing.pem").c_str());
    expect_failed_download_keeps_older_file("localhost", server.port(), 2000, 10061);

    std::vector<std::string> log = log_lines();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("failed: certificate not accepted: unable to get local issuer certificate"),
              std::string::npos) << log[0];
    EXPECT_NE(log[1].find("failed: cannot read the CA file " + certificate_folder_.file("missing.pem")),
              std::string::npos) << log[1];
}

TEST_F(HttpsDownload, HandshakesThatBreakOffFailWithinTheTimeout) {
    struct Case {
        const char* name;
        HandshakeEnd end;
        int32_t error;
        const char* reason;
    };
    // A silent server ends as kNetInProgress at the timeout. A close or a plain-text answer
    // reports the connect error code, each with its own log reason.
    const Case cases[] = {
        {"server silent after the hello", HandshakeEnd::kSilent, kNetInProgress, "handshake timed out"},
        {"server closes after the hello", HandshakeEnd::kClose, 10061,
         "the server closed the connection during the handshake"},
        {"server answers in plain HTTP", HandshakeEnd::kPlainReply, 10061, "handshake failed: "},
    };
    size_t lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsScript script;
        script.handshake = c.end;
        script.plain_reply = "HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
        ScriptedTlsServer server(good_, script);
        ASSERT_NE(server.port(), 0);
        auto started = qnb_test::Clock::now();
        expect_failed_download_keeps_older_file("localhost", server.port(), 400, c.error);
        // The 400 ms handshake timeout must end even a silent server well within 3 s.
        EXPECT_LT(qnb_test::Clock::now() - started, std::chrono::seconds(3));
        std::vector<std::string> log = log_lines();
        // Each broken handshake adds one log line, because only the file download is tried per
        // case.
        ASSERT_EQ(log.size(), lines + 1);
        lines = log.size();
        EXPECT_NE(log.back().find(c.reason), std::string::npos) << log.back();
    }
}

TEST_F(HttpsDownload, TlsOneTwoIsEnoughAndOlderVersionsAreRefused) {
    TlsScript script;
    script.pieces = {"HTTP/1.0 200 OK\r\n\r\nhello"};
    // A server capped at TLS 1.2 is still accepted.
    script.highest_version = TLS1_2_VERSION;
    {
        ScriptedTlsServer server(good_, script);
        EXPECT_EQ(https_get_to_text("localhost", "/x", server.port(), 100, 2000), "hello");
    }
    // Capped at TLS 1.1, the server is refused, and the handshake failure is logged once.
    script.highest_version = TLS1_1_VERSION;
    ScriptedTlsServer server(good_, script);
    expect_failed_download_keeps_older_file("localhost", server.port(), 2000, 10061);
    EXPECT_EQ(log_lines().size(), 1u);
}

TEST_F(HttpsDownload, TheHttpDownloadStaysPlain) {
    // A TLS server's answer to plain HTTP is no HTTP reply: the plain download does not switch.
    TlsScript script;
    script.pieces = {"HTTP/1.0 200 OK\r\n\r\nhello"};
    ScriptedTlsServer server(good_, script);
    // The plain GET reaches a TLS server, which records no request from it, and the download fails
    // with an empty text instead of retrying over TLS.
    EXPECT_EQ(http_get_to_text("localhost", "/x", server.port(), 100, 400), "");
    EXPECT_EQ(server.request(), "");
}

}  // namespace
}  // namespace qnb
