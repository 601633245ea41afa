#pragma once

#include <string>
#include <vector>

namespace Mail {

struct MailAttachment {
    std::string Path;
    std::string ContentType = "image/jpeg";
};

struct MailMessage {
    std::string From;
    std::vector<std::string> To;
    std::string Subject;
    std::string Body;
    std::vector<MailAttachment> Attachments;
};

struct SmtpConnection {
    std::string Host;
    int Port = 587;
    // The account: the sender address and its password.
    std::string UserName;
    std::string Password;
    std::string CaFile;
    int TimeoutSeconds = 30;
};

struct SendResult {
    bool Success = false;
    // For the player; never holds the password.
    std::string Error;
};

// Mail over SMTP: the connection is upgraded with STARTTLS before logging in
// (a server that cannot is refused) and the server's certificate is checked
// the standard way, chain and host name. Blocks: call it off the main thread.
class SmtpClient {
public:
    static SendResult Send(const SmtpConnection& connection, const MailMessage& message);
    // The message as it goes over the wire (CRLF line ends, multipart/mixed
    // when there are attachments). Fails when an attachment cannot be read.
    static bool BuildMime(const MailMessage& message, const std::string& boundary, std::string& mime,
                          std::string& error);
};

}  // namespace Mail
