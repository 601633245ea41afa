#pragma once

#include <string>

#include "engine/net/HttpHeaders.h"

namespace engine {

enum class HttpError {
    None,
    Status,          // an answer arrived, but not 2xx; the body is kept
    InvalidRequest,  // nothing was sent
    Connect,         // the host could not be resolved or reached
    Timeout,
    Cancelled,
    Redirect,        // a redirect was refused by the client's policy; nothing went to its target
    TooLarge,
    Transfer,        // any other failure while sending or receiving
};

const char* ToString(HttpError error);

// The outcome of one exchange; failures come back here, never as exceptions.
struct HttpResponse {
    bool Success = false;        // an answer with a 2xx status arrived
    long StatusCode = 0;         // 0 when no answer arrived
    HttpError Error = HttpError::None;
    std::string ErrorMessage;    // empty on success
    std::string Body;            // decoded; kept for error statuses too
    HttpHeaders Headers;         // of the final answer
    std::string FinalUrl;        // after the redirects followed
    // Body was unpacked from a Content-Encoding (the header is still listed):
    // a caller that unpacks its own payload must not unpack this one again.
    bool ContentDecoded = false;
    int Redirects = 0;

    bool ReceivedAnswer() const { return StatusCode != 0; }
};

}  // namespace engine
