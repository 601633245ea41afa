/*
 * Writes the two login request bodies as JSON and reads the login reply. Both writers go through
 * putDevice, so the device members keep the same names and order in either body. The social body
 * puts AuthSystem and Token ahead of them.
 */
#include "persistence/backend_client/DeviceLoginModel.h"

#include "persistence/backend_client/JsonForm.h"

namespace TesselClientApi::Nimbrel {
namespace Accounts {
namespace {

// Works on either model because both structs name these members alike; a member added here must
// exist in both.
void putDevice(JsonForm::OrderedJson& json, const auto& model) {
    json["DeviceId"] = model.DeviceId;
    json["DeviceType"] = model.DeviceType;
    json["DeviceName"] = model.DeviceName;
    json["AdvertisingId"] = model.AdvertisingId;
    json["BaseUtcOffset"] = model.BaseUtcOffset;
    json["LocalZoneId"] = model.LocalZoneId;
    json["LocalZoneDisplayName"] = model.LocalZoneDisplayName;
    json["AppVersion"] = model.AppVersion;
}

}  // namespace

std::string ToJson(const DeviceLoginModel& model) {
    JsonForm::OrderedJson json = JsonForm::OrderedJson::object();
    putDevice(json, model);
    return JsonForm::Dump(json);
}

std::string ToJson(const OAuthLoginModel& model) {
    JsonForm::OrderedJson json = JsonForm::OrderedJson::object();
    json["AuthSystem"] = model.AuthSystem;
    json["Token"] = model.Token;
    putDevice(json, model);
    return JsonForm::Dump(json);
}

}  // namespace Accounts

std::optional<std::string> ReplyReader<Accounts::UserLoggedModel>::Read(std::string_view text,
                                                                         Accounts::UserLoggedModel& value) {
    return JsonForm::ReadRecord(text, "UserLoggedModel", [&](const JsonForm::Json& json) -> JsonForm::Error {
        Accounts::UserLoggedModel model;
        if (auto error = JsonForm::Read(json, "Token", model.Token)) return error;
        // An absent or null AppInfo is accepted and leaves the optional empty, while any other
        // non-object, such as 5, fails the read.
        if (const auto* info = JsonForm::Member(json, "AppInfo"); info && !info->is_null()) {
            if (!info->is_object()) return std::string("Member \"AppInfo\": expected an object, found a JSON ") +
                                           JsonForm::KindName(*info);
            Accounts::AppInfo appInfo;
            if (auto error = JsonForm::Read(*info, "MinimalVersion", appInfo.MinimalVersion)) return error;
            model.AppInfo = appInfo;
        }
        // Assigned last, so a read that fails part way leaves the caller's value as it was.
        value = std::move(model);
        return std::nullopt;
    });
}

}  // namespace TesselClientApi::Nimbrel
