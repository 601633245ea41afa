#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistry.h"

namespace Config {

// The bug-report mail account. The password is a setting (the shipped file
// holds a placeholder); a real one comes from the environment
// (BRAMBLEHOLT_SMTP_PASSWORD). It is never logged or shown.
class BugReportMailSettings : public IRegistry {
public:
    std::string Host;
    int Port = 587;
    std::string SenderAddress;
    std::string ReportAddress;
    // Extra trusted certificates (a PEM file), for a server on a private authority; empty: the system's.
    std::string CaFile;
    int TimeoutSeconds = 30;

    const std::string& Password() const { return _password; }
    void SetPassword(std::string password) { _password = std::move(password); }
    // Takes BRAMBLEHOLT_SMTP_PASSWORD when it is set.
    void ApplyEnvironment();

    static void Describe(engine::reflect::TypeBuilder<BugReportMailSettings>& type);

private:
    std::string _password;
};

}  // namespace Config
