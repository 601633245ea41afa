/*
 * Builds a complete MIME mail in memory and hands it to an SMTP server through libcurl in one
 * blocking call. Send checks the settings, picks a boundary and has BuildMime assemble the text,
 * which curl then pulls piece by piece through ReadUpload. The connection is made only after the
 * message is complete, so an unreadable attachment ends the attempt before any network traffic.
 * The text, the recipient list and the read position live in Send's frame and must stay unchanged
 * until curl_easy_perform returns.
 */
#include "services/mailer/SmtpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Guid.h"
#include "engine/net/CurlGlobal.h"

namespace Mail {

namespace {

// Header values come from settings; a line break would start a header of its own.
std::string OneLine(const std::string& value) {
    std::string line;
    for (char c : value)
        if (c != '\r' && c != '\n') line += c;
    return line;
}

// MIME allows at most 76 characters on a base64 line, so 100 characters become lines of 76 and 24,
// each closed by CRLF. Empty input gives no line at all.
std::string Wrapped(const std::string& base64) {
    std::string out;
    for (std::size_t i = 0; i < base64.size(); i += 76) out += base64.substr(i, 76) + "\r\n";
    return out;
}

// One byte outside printable ASCII, even a tab, is enough to encode the whole text: "é" becomes
// =?UTF-8?B?w6k=?=. Empty text counts as plain.
std::string EncodedWord(const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
    if (plain) return text;
    return "=?UTF-8?B?" + engine::Base64::Encode(engine::AsBytes(text)) + "?=";
}

struct Upload {
    const std::string* data;
    std::size_t offset = 0;
};

// Curl calls this repeatedly and takes 0 as the end of the data. With a 16384-byte buffer, 40000
// bytes go out as 16384, 16384 and 7232.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t left = upload->data->size() - upload->offset;
    const std::size_t n = std::min(left, size * count);
    std::memcpy(buffer, upload->data->data() + upload->offset, n);
    upload->offset += n;
    return n;
}

std::string Angle(const std::string& address) { return "<" + OneLine(address) + ">"; }

}  // namespace

// On failure only error is written; mime is assigned at the very end, so the caller never sees
// half a message.
bool SmtpClient::BuildMime(const MailMessage& message, const std::string& boundary, std::string& mime,
                           std::string& error) {
    std::ostringstream out;
    out << "From: " << Angle(message.From) << "\r\n";
    out << "To: ";
    for (std::size_t i = 0; i < message.To.size(); ++i) out << (i ? ", " : "") << Angle(message.To[i]);
    out << "\r\n";
    // Line breaks go first; left in, they would count as non-printable and force the encoded form.
    out << "Subject: " << EncodedWord(OneLine(message.Subject)) << "\r\n";
    out << "MIME-Version: 1.0\r\n";
    out << "Content-Type: multipart/mixed; boundary=\"" << boundary << "\"\r\n\r\n";
    out << "--" << boundary << "\r\n";
    out << "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out << Wrapped(engine::Base64::Encode(engine::AsBytes(message.Body)));
    for (const MailAttachment& attachment : message.Attachments) {
        std::ifstream file(attachment.Path, std::ios::binary);
        if (!file) {
            // The error is shown to the player, so it carries the file name without its folder.
            error = "cannot read the attachment " + std::filesystem::path(attachment.Path).filename().string();
            return false;
        }
        std::ostringstream bytes;
        // Reads the whole file into memory. For an empty file this sets the fail bit on bytes, but
        // str() still returns an empty string and the part goes out without content.
        bytes << file.rdbuf();
        const std::string name = OneLine(std::filesystem::path(attachment.Path).filename().string());
        out << "--" << boundary << "\r\n";
        out << "Content-Type: " << OneLine(attachment.ContentType) << "; name=\"" << name << "\"\r\n";
        out << "Content-Disposition: attachment; filename=\"" << name << "\"\r\n";
        out << "Content-Transfer-Encoding: base64\r\n\r\n";
        out << Wrapped(engine::Base64::Encode(engine::AsBytes(bytes.str())));
    }
    // The two trailing dashes mark the end of the last part.
    out << "--" << boundary << "--\r\n";
    mime = out.str();
    return true;
}

SendResult SmtpClient::Send(const SmtpConnection& connection, const MailMessage& message) {
    SendResult result;
    if (connection.Host.empty() || message.To.empty()) {
        result.Error = "The bug-report mail is not set up.";
        return result;
    }
    // If no GUID can be made, a fixed word completes the boundary.
    const auto guid = engine::Guid::NewGuid();
    const std::string boundary = "=_brambleholt_" + (guid ? guid->ToStringN() : std::string("boundary"));
    std::string mime;
    if (!BuildMime(message, boundary, mime, result.Error)) return result;

    engine::CurlGlobal::EnsureInitialized();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.Error = "Could not start the mail client.";
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const std::string url = "smtp://" + OneLine(connection.Host) + ":" + std::to_string(connection.Port);
    const std::string from = Angle(message.From);
    curl_slist* recipients = nullptr;
    // curl_slist_append copies the text, so the temporary string may go.
    for (const std::string& to : message.To) recipients = curl_slist_append(recipients, Angle(to).c_str());
    Upload upload{&mime};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a file of its own the connection uses curl's default certificate store.
    if (!connection.CaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, connection.CaFile.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, connection.UserName.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, connection.Password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // curl_easy_setopt is variadic and converts nothing: the _LARGE options need a curl_off_t, the
    // other numeric ones a long.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));
    // Curl reads 0 as no limit here, so zero and negative settings become one second. This limit
    // covers the whole transfer, connecting included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(std::max(1, connection.TimeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::max(1, connection.TimeoutSeconds)));
    // Keeps curl from using signals for its timeouts, which matters because Send runs off the main
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        result.Success = true;
    } else {
        // Curl does not fill the buffer for every error; the general text for the code stands in
        // when it is empty.
        result.Error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    }
    // Curl keeps only a pointer to this list, so it can be freed only once the transfer is over.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace Mail
