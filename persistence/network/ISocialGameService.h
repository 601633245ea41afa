/*
 * Defines what the login code needs from a sign-in provider: start it, log in with an answer
 * through a callback, and read the resulting user with its token. The user is an optional, so
 * callers must test it before they read it.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Services::Authentication {

// Says how the token text beside it in TokenData is to be read.
enum class TokenType { oauthToken = 0, idToken = 1 };
enum class AuthSystem { google = 0, apple = 1, email = 2, device = 3, anonymous = 4, dummy = 5, standalone = 6 };

const char* ToString(TokenType type);

struct TokenData {
    TokenType Type = TokenType::oauthToken;
    // A credential: never logged.
    std::string Token;
};

class SocialUser {
public:
    SocialUser() = default;
    SocialUser(std::string id, TokenData tokenData, std::string name)
        : TokenData(std::move(tokenData)), Id(std::move(id)), Name(std::move(name)) {}

    Authentication::TokenData TokenData;
    std::string Id;
    std::string Name;
};

// A sign-in provider.
class ISocialGameService {
public:
    using LogInCallback = std::function<void(bool)>;

    virtual ~ISocialGameService() = default;
    virtual std::string Token() const = 0;
    // The return type is qualified because the method's own name hides the enum inside the class.
    virtual Authentication::AuthSystem AuthSystem() const = 0;
    // Nothing until someone is signed in.
    virtual const std::optional<SocialUser>& User() const = 0;
    virtual void Initialize() = 0;
    virtual void LogIn(LogInCallback callback) = 0;
    virtual void LogOut() = 0;
};

// The narrower view of a provider, without Token or AuthSystem. Its calls have the same signatures
// as in ISocialGameService, so a class that derives from both overrides each of them once.
class IAuthProvider {
public:
    virtual ~IAuthProvider() = default;
    virtual const std::optional<SocialUser>& User() const = 0;
    virtual void Initialize() = 0;
    virtual void LogIn(ISocialGameService::LogInCallback callback) = 0;
    virtual void LogOut() = 0;
};

}  // namespace Services::Authentication
