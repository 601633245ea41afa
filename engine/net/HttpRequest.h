#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/CancellationToken.h"
#include "engine/net/HttpHeaders.h"

namespace engine {

enum class HttpMethod { Get, Post, Put, Patch, Delete, Head };

const char* ToString(HttpMethod method);

// One part of a multipart/form-data body (RFC 7578).
struct MultipartPart {
    std::string Name;
    std::string Data;                    // raw bytes, NUL included
    std::optional<std::string> FileName; // set for a file part
    std::string ContentType;             // empty: the part carries no content type
};

struct MultipartForm {
    std::vector<MultipartPart> Parts;

    MultipartForm& AddText(std::string name, std::string value, std::string contentType = "text/plain; charset=utf-8");
    MultipartForm& AddFile(std::string name, std::string fileName, std::string bytes, std::string contentType = "");
};

struct HttpRequest {
    HttpMethod Method = HttpMethod::Get;
    std::string Url;
    // Override the client's default headers of the same name.
    HttpHeaders Headers;
    std::string Body;
    // Content type of Body; ignored when Form is set (curl writes the boundary).
    std::string ContentType;
    std::optional<MultipartForm> Form;
    // Zero: the client's time-out. Covers the whole exchange, redirects included.
    std::chrono::milliseconds Timeout{0};
    // Whether the client's bearer (if any) goes with this request.
    bool SendBearer = true;
    std::shared_ptr<CancellationToken> Cancellation;
    // Bytes received so far and the expected total (0 when unknown), on the transfer's thread.
    std::function<void(std::uint64_t received, std::uint64_t total)> OnProgress;

    static HttpRequest Get(std::string url);
    static HttpRequest PostJson(std::string url, std::string json);
    static HttpRequest PostForm(std::string url, MultipartForm form);
};

}  // namespace engine
