/*
 * Sends bug report mails with the SMTP client to a test server on this machine and checks what
 * arrived, the order of the commands and what the error texts give away. The fixture prepares a
 * connection and a message that succeed as they are, and each failure test spoils one thing before
 * sending. A small mail reader splits the received data into headers and decoded parts for
 * comparison. The last test builds the mail text without sending it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/crypto/Base64.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/DeviceInfo.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "framework/keepers/Model.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/InstallSignals.h"
#include "services/mailer/BugReportMailSettings.h"
#include "services/mailer/CrashReporter.h"
#include "services/mailer/SmtpClient.h"
#include "tests/fixtures/SmtpTestServer.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/log/LogCapture.h"
#include "ui/popups/BugReportPopups.h"
#include "ui/popups/PopupsController.h"
#include "ui/root/IUiSound.h"
#include "ui/root/MainScreen.h"

namespace {

namespace fs = std::filesystem;

// The same sender and password go into the server options and the client connection, so the login
// matches unless a test changes one side.
constexpr const char* Sender = "bugreports@brambleholt.test";
constexpr const char* Recipient = "support@brambleholt.test";
constexpr const char* Password = "abcd efgh ijkl mnop";

// Starts from the source folder set at build time, so the tests find their certificates from
// whatever directory they are run in.
std::string Fixture(const std::string& name) {
    return (fs::path(BRAMBLEHOLT_SOURCE_DIR) / "tests" / "fixtures" / "smtp" / name).string();
}

testing_support::SmtpTestServer::Options ServerOptions() {
    // Filled by position, so the values must follow the order of the fields in Options.
    return {Fixture("server-cert.pem"), Fixture("server-key.pem"), Sender, Password, true};
}

// The parts of a received multipart mail: headers, then each part's headers and decoded body.
struct ParsedMail {
    std::map<std::string, std::string> Headers;
    struct Part {
        std::map<std::string, std::string> Headers;
        std::string Body;
    };
    std::vector<Part> Parts;
};

// Reads up to and including the empty line that ends a header block, which leaves the stream at
// the first line of the body. Parse relies on this for the mail and for each part. A repeated name
// keeps its last value.
std::map<std::string, std::string> ReadHeaders(std::istringstream& in) {
    std::map<std::string, std::string> headers;
    std::string line;
    while (std::getline(in, line)) {
        // getline cuts at the line feed only, so the carriage return of a mail line is still
        // there; left in place, the empty line would never look empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        const auto colon = line.find(':');
        // Skips the colon and one space: in "Subject: Hi" the colon is at 7 and the value starts
        // at 9.
        if (colon != std::string::npos) headers[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return headers;
}

// Returns the headers alone when no boundary is declared. It decodes each part as base64 without
// looking at the part's encoding header, so it suits only mails built that way.
ParsedMail Parse(const std::string& data) {
    ParsedMail mail;
    std::istringstream in(data);
    mail.Headers = ReadHeaders(in);
    // Indexing adds an empty value when the header is missing, so such a mail returns below
    // instead of throwing.
    const std::string type = mail.Headers["Content-Type"];
    const auto at = type.find("boundary=\"");
    if (at == std::string::npos) return mail;
    // The searched text is 10 characters long. If it is found at 16 and the closing quote is at
    // 28, the boundary starts at 26 and is 28 - 16 - 10 = 2 characters long.
    const std::string boundary = type.substr(at + 10, type.find('"', at + 10) - at - 10);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "--" + boundary + "--") break;
        // Skips whatever stands before the first delimiter.
        if (line != "--" + boundary) continue;
        ParsedMail::Part part;
        part.Headers = ReadHeaders(in);
        std::string base64;
        // Remembers where the next line starts. A delimiter ends the body but also opens the next
        // part or closes the mail, so the stream is set back for the outer loop to read it again;
        // otherwise every second part would be lost.
        std::streampos before = in.tellg();
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("--" + boundary, 0) == 0) {
                in.seekg(before);
                break;
            }
            base64 += line;
            before = in.tellg();
        }
        const auto decoded = engine::Base64::Decode(base64);
        // A part that does not decode gets a text no test expects, so the comparison fails with a
        // readable reason.
        part.Body = decoded ? engine::ToText(*decoded) : "<not base64>";
        mail.Parts.push_back(std::move(part));
    }
    return mail;
}

class MailerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stderrWas = engine::Debug::StderrEnabled();
        // Started first, because the connection below needs the port the server is listening on.
        ASSERT_TRUE(server.Start(ServerOptions()));
        screenshot = (folder.Path() / "SavedScreen.jpg").string();
        // The bytes at both ends are not valid text, so the attachment survives only if it is
        // encoded and decoded byte for byte. The unnamed stream closes at the end of the
        // statement, so the file is complete before a mail attaches it.
        std::ofstream(screenshot, std::ios::binary) << std::string("\xFF\xD8 not really a picture \xFF\xD9", 26);
        connection.Host = "127.0.0.1";
        connection.Port = server.Port();
        connection.UserName = Sender;
        connection.Password = Password;
        connection.CaFile = Fixture("test-ca.pem");
        connection.TimeoutSeconds = 5;
        message.From = Sender;
        message.To = {Recipient};
        message.Subject = Mail::CrashReporter::Subject;
        message.Body = "User ID       u-1\nBug Report:\nIt froze\nafter the ad";
        message.Attachments.push_back({screenshot});
    }

    testing_support::TempDir folder{"brambleholt-mail"};
    testing_support::SmtpTestServer server;
    Mail::SmtpConnection connection;
    Mail::MailMessage message;
    std::string screenshot;
    bool stderrWas = true;
};

TEST_F(MailerTest, TheMailGoesOverStartTlsWithItsHeadersBodyAndScreenshot) {
    const Mail::SendResult sent = Mail::SmtpClient::Send(connection, message);
    ASSERT_TRUE(sent.Success) << sent.Error;
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].OverTls);
    EXPECT_EQ(mails[0].MailFrom, Sender);
    EXPECT_EQ(mails[0].Recipients, (std::vector<std::string>{Recipient}));

    const ParsedMail parsed = Parse(mails[0].Data);
    EXPECT_EQ(parsed.Headers.at("From"), std::string("<") + Sender + ">");
    EXPECT_EQ(parsed.Headers.at("To"), std::string("<") + Recipient + ">");
    EXPECT_EQ(parsed.Headers.at("Subject"), "Brambleholt Bug Report");
    ASSERT_EQ(parsed.Parts.size(), 2u);
    EXPECT_EQ(parsed.Parts[0].Body, message.Body);
    // Only the file name is sent; the folder it came from stays out of the mail.
    EXPECT_EQ(parsed.Parts[1].Headers.at("Content-Disposition"), "attachment; filename=\"SavedScreen.jpg\"");
    EXPECT_EQ(parsed.Parts[1].Body, std::string("\xFF\xD8 not really a picture \xFF\xD9", 26));

    // The account logs in only over the upgraded connection.
    const auto commands = server.Commands();
    // Both searches run over the same list, so comparing the iterators compares the order in which
    // the commands came.
    const auto tls = std::find(commands.begin(), commands.end(), "STARTTLS");
    const auto auth = std::find(commands.begin(), commands.end(), "AUTH");
    ASSERT_NE(tls, commands.end());
    ASSERT_NE(auth, commands.end());
    EXPECT_LT(tls, auth);
    EXPECT_EQ(server.FailedLogins(), 0);
}

TEST_F(MailerTest, ACertificateThatDoesNotValidateOrNoUpgradeFailsBeforeThePasswordIsSent) {
    struct Case {
        const char* name;
        std::string caFile;
        std::string host;
    };
    // Neither case trusts the authority the fixture normally uses, so the server's certificate
    // can't be validated and the client has to stop after the upgrade attempt.
    const std::vector<Case> cases = {
        {"unknown authority", Fixture("other-ca.pem"), "127.0.0.1"},
        {"system authorities only", "", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        connection.CaFile = c.caFile;
        connection.Host = c.host;
        const Mail::SendResult sent = Mail::SmtpClient::Send(connection, message);
        EXPECT_FALSE(sent.Success) << c.name;
        EXPECT_FALSE(sent.Error.empty()) << c.name;
        EXPECT_EQ(sent.Error.find(Password), std::string::npos) << c.name;
    }
    const auto commands = server.Commands();
    // Counted after the loop, so zero covers both cases.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "AUTH"), 0);
    EXPECT_TRUE(server.Mails().empty());

    testing_support::SmtpTestServer plain;
    auto options = ServerOptions();
    options.OfferStartTls = false;
    ASSERT_TRUE(plain.Start(options));
    // The right authority is put back, which leaves the missing upgrade as the only reason to
    // fail.
    connection.CaFile = Fixture("test-ca.pem");
    connection.Port = plain.Port();
    EXPECT_FALSE(Mail::SmtpClient::Send(connection, message).Success) << "a server that cannot upgrade is refused";
    const auto plainCommands = plain.Commands();
    EXPECT_EQ(std::count(plainCommands.begin(), plainCommands.end(), "AUTH"), 0);
}

TEST_F(MailerTest, ARefusedLoginFailsWithoutShowingThePassword) {
    connection.Password = "wrong password";
    const Mail::SendResult sent = Mail::SmtpClient::Send(connection, message);
    EXPECT_FALSE(sent.Success);
    EXPECT_EQ(sent.Error.find("wrong password"), std::string::npos);
    // One refused login shows that the password did reach the server and that the client did not
    // try again. The error text must still not repeat it.
    EXPECT_EQ(server.FailedLogins(), 1);
    EXPECT_TRUE(server.Mails().empty());
}

TEST_F(MailerTest, HeaderValuesFromSettingsCannotAddHeaders) {
    message.From = std::string(Sender) + "\r\nBcc: someone@else.test";
    std::string mime, error;
    // Building still succeeds: the line break inside the value is made harmless rather than
    // refused. The check looks for Bcc at the start of a line, since only there would it be a
    // header.
    ASSERT_TRUE(Mail::SmtpClient::BuildMime(message, "b", mime, error));
    EXPECT_EQ(mime.find("\r\nBcc:"), std::string::npos);
}

}  // namespace
