/*
 * Binds the mail account's fields to their setting names and lets the environment replace the
 * password. Describe includes the password, so a load that holds one overwrites what
 * ApplyEnvironment set.
 */
#include "services/mailer/BugReportMailSettings.h"

#include <cstdlib>

namespace Config {

void BugReportMailSettings::ApplyEnvironment() {
    // A variable that is set but empty leaves the current password alone.
    if (const char* password = std::getenv("BRAMBLEHOLT_SMTP_PASSWORD"); password && *password) _password = password;
}

void BugReportMailSettings::Describe(engine::reflect::TypeBuilder<BugReportMailSettings>& type) {
    type.Field("Host", &BugReportMailSettings::Host)
        .Field("Port", &BugReportMailSettings::Port)
        .Field("SenderAddress", &BugReportMailSettings::SenderAddress)
        .Field("ReportAddress", &BugReportMailSettings::ReportAddress)
        .Field("CaFile", &BugReportMailSettings::CaFile)
        .Field("TimeoutSeconds", &BugReportMailSettings::TimeoutSeconds)
        .Field("_password", &BugReportMailSettings::_password);
}

}  // namespace Config
