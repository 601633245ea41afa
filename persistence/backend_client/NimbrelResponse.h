#pragma once

#include <string>
#include <utility>

namespace TesselClientApi::Nimbrel {

// The result of every backend call. A refused call, a failed reply and a broken
// connection all come back here with IsSuccessed false; nothing is thrown.
// NimbrelResponse<> is the untyped form, NimbrelResponse<T> adds the reply body read into T.
template <typename T = void>
struct NimbrelResponse;

template <>
struct NimbrelResponse<void> {
    bool IsSuccessed = false;
    std::string ErrorMessage;
    // The reply's status, or 401, 502 or 504 made by the client itself
    // (0 when a request was refused before anything could be sent for another reason).
    int StatusCode = 0;
    std::string ResultText;

    NimbrelResponse() = default;
    NimbrelResponse(bool isSuccessed, std::string errorMessage, int statusCode, std::string resultText)
        : IsSuccessed(isSuccessed),
          ErrorMessage(std::move(errorMessage)),
          StatusCode(statusCode),
          ResultText(std::move(resultText)) {}
};

template <typename T>
struct NimbrelResponse : NimbrelResponse<void> {
    T Value{};

    NimbrelResponse() = default;
    NimbrelResponse(T value, bool isSuccessed, std::string errorMessage, int statusCode, std::string resultText)
        : NimbrelResponse<void>(isSuccessed, std::move(errorMessage), statusCode, std::move(resultText)),
          Value(std::move(value)) {}
    // The status fields of another result, with a value of this type.
    NimbrelResponse(const NimbrelResponse<void>& status, T value)
        : NimbrelResponse<void>(status), Value(std::move(value)) {}
};

namespace Responses {
inline constexpr int NotLoggedStatus = 401;
inline constexpr int NotInitialisedStatus = 502;
inline constexpr int ExceptionStatus = 504;
inline constexpr const char* NotLogged = "Not logged!";
inline constexpr const char* NotInitialised = "Url services not initialised!";

inline NimbrelResponse<> Failure(int status, std::string message) {
    return NimbrelResponse<>(false, std::move(message), status, "");
}
}  // namespace Responses

}  // namespace TesselClientApi::Nimbrel
