/*
 * Builds requests and multipart forms for HttpClient and turns the method and error enums into
 * text. The factories fill in only what differs from a default HttpRequest, so time-out, headers
 * and cancellation can still be set on the result before it is sent.
 */
#include "engine/net/HttpRequest.h"

#include "engine/net/HttpResponse.h"

namespace engine {

// The text is used as the method word on the wire for Put, Patch and Delete, so it must stay in
// upper case.
const char* ToString(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Patch: return "PATCH";
        case HttpMethod::Delete: return "DELETE";
        case HttpMethod::Head: return "HEAD";
    }
    return "GET";
}

const char* ToString(HttpError error) {
    switch (error) {
        case HttpError::None: return "None";
        case HttpError::Status: return "Status";
        case HttpError::InvalidRequest: return "InvalidRequest";
        case HttpError::Connect: return "Connect";
        case HttpError::Timeout: return "Timeout";
        case HttpError::Cancelled: return "Cancelled";
        case HttpError::Redirect: return "Redirect";
        case HttpError::TooLarge: return "TooLarge";
        case HttpError::Transfer: return "Transfer";
    }
    return "Transfer";
}

MultipartForm& MultipartForm::AddText(std::string name, std::string value, std::string contentType) {
    // The values follow the member order of MultipartPart. An empty FileName is what marks a text
    // part: runHop then writes no file name.
    Parts.push_back({std::move(name), std::move(value), std::nullopt, std::move(contentType)});
    return *this;
}

MultipartForm& MultipartForm::AddFile(std::string name, std::string fileName, std::string bytes, std::string contentType) {
    Parts.push_back({std::move(name), std::move(bytes), std::move(fileName), std::move(contentType)});
    return *this;
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.Url = std::move(url);
    return request;
}

HttpRequest HttpRequest::PostJson(std::string url, std::string json) {
    HttpRequest request;
    request.Method = HttpMethod::Post;
    request.Url = std::move(url);
    request.Body = std::move(json);
    request.ContentType = "application/json; charset=utf-8";
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, MultipartForm form) {
    HttpRequest request;
    request.Method = HttpMethod::Post;
    request.Url = std::move(url);
    // ContentType is left empty because libcurl writes the multipart type and its boundary.
    request.Form = std::move(form);
    return request;
}

}  // namespace engine
