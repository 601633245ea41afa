#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
namespace Data {
class PlayerData;
}

// The message records of the game's backend messages. Only SendEventsData
// travels now; the others are the records of an earlier protocol, kept so
// that texts in their form can still be read.
namespace Network::Data {

// The events of one upload, each the JSON object text of one event.
struct SendEventsData {
    std::vector<std::string> Events;
};

class ClientMessage {
public:
    class BaseClientMessage {};
    using SendEventsData = Data::SendEventsData;
    class SendProfileData {
    public:
        std::shared_ptr<::Data::PlayerData> Profile;
    };
    class SendMockProfileData {
    public:
        std::string Profile;
    };
    class TokenBaseData {};
};

class ServerMessage {
public:
    enum class PlayerDataErrors : int32_t { Exception = 0, PlayerDataNotFound = 1, PlayerDataFBNotFound = 2 };

    class LoginData {
    public:
        std::string LastAndroidClientVersion;
        std::string LastAppleClientVersion;
        std::string Token;
        bool Succeeded() const { return !Token.empty(); }
        static void Describe(engine::reflect::TypeBuilder<LoginData>& type);
    };

    class ClientVersion {
    public:
        std::string AndroidVersion;
        std::string AppleVersion;
        std::string ToString() const { return "Android " + AndroidVersion + "; Apple: " + AppleVersion; }
        static void Describe(engine::reflect::TypeBuilder<ClientVersion>& type);
    };

    // Result holds the answer's JSON text as it came.
    class RequestResult {
    public:
        bool IsSucceeded = false;
        std::string Result;
        std::string ErrorText;
        std::string Request;
    };

    template <typename T>
    class RequestResultOf {
    public:
        bool IsSucceeded = false;
        T Result{};
        std::string ErrorText;
        std::string Request;
    };

    template <typename T>
    class AuthResult {
    public:
        std::string Id;
        engine::DateTime Created;
        engine::DateTime Updated;
        int32_t Version = 0;
        T Payload{};
    };

    class PlayerDataResult {
    public:
        std::shared_ptr<::Data::PlayerData> PlayerData;
    };
};

class BaseRequestData {
public:
    std::string AccesToken;
    std::string SocialId;
    std::string DeviceId;
    std::string ExpirationDate;
    std::string Test;
};

class ProgressData {
public:
    // A profile JSON text.
    std::string Progress;
    // The reward was granted by an offer-wall service.
    bool OfferWallReward = false;
    static void Describe(engine::reflect::TypeBuilder<ProgressData>& type);
};

class LoginLogoutData {
public:
    std::string Message;
    int32_t Status = 0;
    std::string Time;
    ProgressData Progress;
    static void Describe(engine::reflect::TypeBuilder<LoginLogoutData>& type);
};

}  // namespace Network::Data
