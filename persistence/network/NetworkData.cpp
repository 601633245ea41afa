/*
 * Tells the reflection which fields of the earlier protocol's records to read and under what
 * names. The strings are the keys in the text: a member can be renamed freely, but changing its
 * string stops older texts from matching.
 */
#include "persistence/network/NetworkData.h"

#include "engine/reflect/TypeInfo.h"

namespace Network::Data {

void ServerMessage::LoginData::Describe(engine::reflect::TypeBuilder<LoginData>& type) {
    // Succeeded() has no entry because it is worked out from Token.
    type.Field("LastAndroidClientVersion", &LoginData::LastAndroidClientVersion)
        .Field("LastAppleClientVersion", &LoginData::LastAppleClientVersion)
        .Field("Token", &LoginData::Token);
}

void ServerMessage::ClientVersion::Describe(engine::reflect::TypeBuilder<ClientVersion>& type) {
    type.Field("AndroidVersion", &ClientVersion::AndroidVersion).Field("AppleVersion", &ClientVersion::AppleVersion);
}

void ProgressData::Describe(engine::reflect::TypeBuilder<ProgressData>& type) {
    type.Field("Progress", &ProgressData::Progress).Field("OfferWallReward", &ProgressData::OfferWallReward);
}

void LoginLogoutData::Describe(engine::reflect::TypeBuilder<LoginLogoutData>& type) {
    type.Field("Message", &LoginLogoutData::Message)
        .Field("Status", &LoginLogoutData::Status)
        .Field("Time", &LoginLogoutData::Time)
        .Field("Progress", &LoginLogoutData::Progress);
}

}  // namespace Network::Data
