#pragma once

#include <string>

// Where the player's language is kept (the profile's CurrentLanguage).
class ICurrentLanguage {
public:
    virtual ~ICurrentLanguage() = default;
    virtual std::string GetCurrentLanguage() const = 0;
    virtual void SetCurrentLanguage(const std::string& language) = 0;
};
