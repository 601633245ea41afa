// Reply bodies of the game's backend: the discovery document, the login
// reply, game-data records, offers, packs, bonuses and the server time.
// Each input is read as every record; a refused read leaves the value it
// was given as it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "persistence/backend_client/DeviceLoginModel.h"
#include "persistence/backend_client/GameDataModel.h"
#include "persistence/backend_client/LoginToken.h"
#include "persistence/backend_client/OfferModel.h"
#include "persistence/backend_client/UrlServicesModel.h"

namespace nimbrel = TesselClientApi::Nimbrel;

namespace {

// The kind is part of the text, so a date that keeps its ticks but changes its kind still counts
// as changed.
std::string dateText(const engine::DateTime& d) {
    return std::to_string(d.Ticks()) + "/" + std::to_string(static_cast<int>(d.Kind()));
}
// A dash marks a missing date, which sets it apart from a date of zero ticks.
std::string dateText(const std::optional<engine::DateTime>& d) { return d ? dateText(*d) : "-"; }
template <typename T>
std::string numberText(const std::optional<T>& v) {
    // Missing and zero must differ here, or a refused read that cleared the field to 0 would look
    // unchanged.
    return v ? std::to_string(*v) : "-";
}

// The describe overloads turn a record into text so that it can be compared before and after a
// read. A change in a field left out of its overload would go unnoticed.
std::string describe(const nimbrel::Helper::UrlServicesModel& m) {
    return m.LoginService + "|" + m.GameService + "|" + m.GameDataService + "|" + m.EventService + "|" +
           m.PaymentService + "|" + m.LeaderboardService;
}
std::string describe(const nimbrel::Accounts::UserLoggedModel& m) {
    return m.Token + "|" + (m.AppInfo ? std::to_string(m.AppInfo->MinimalVersion) : "-");
}
std::string describe(const nimbrel::GameData::GameDataModel& m) {
    return m.Id + "|" + dateText(m.Created) + "|" + std::to_string(m.Version) + "|" + m.Document + "|" + m.Hash;
}
std::string describe(const nimbrel::GameData::RelationClientGameDataModel& m) {
    return m.Id + "|" + m.ClientVersion + "|" + std::to_string(m.GameDataVersion);
}
std::string describe(const nimbrel::Payments::OfferModelInternal& m) {
    return m.BundleId + "|" + m.CountryISOId + "|" + m.Name + "|" + std::to_string(m.BonusType) + "|" +
           dateText(m.Start) + "|" + dateText(m.Finish) + "|" + std::to_string(m.Price);
}
std::string describe(const nimbrel::Payments::PackModel& m) {
    return std::to_string(m.RewardId) + "|" + std::to_string(m.Count);
}
std::string describe(const nimbrel::Payments::BonusModel& m) {
    return std::to_string(m.Id) + "|" + numberText(m.PromotionId) + "|" + m.BundleId + "|" + std::to_string(m.Limit) +
           "|" + std::to_string(m.RewardType) + "|" + std::to_string(m.Value);
}
// Lets the bare server time go through readChecked like the records.
std::string describe(std::int64_t v) { return std::to_string(v); }
// Stands after the overloads for single items because a plain integer or an item type from another
// namespace is matched only to those declared above.
template <typename T>
std::string describe(const std::vector<T>& list) {
    // The length comes first, so an empty list reads "0" and a list of one starts with "1;".
    std::string text = std::to_string(list.size());
    for (const T& item : list) text += ";" + describe(item);
    return text;
}

// Reads text into a value that already holds something; a refusal must keep it.
template <typename T>
std::optional<T> readChecked(std::string_view text, T value, const char* what) {
    // Taken before the read, since Read works on value itself. The parameter is a copy, so the
    // caller's object stays as it was and can be used again.
    const std::string before = describe(value);
    // An accepted read is returned without a check on its content; the comparison below is for
    // refusals.
    if (!nimbrel::ReplyReader<T>::Read(text, value)) return value;
    fuzz::ExpectUnchanged(before, describe(value), what);
    return std::nullopt;
}

}  // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

// Runs once per input. The records are built anew each time, so no values carry over from one
// input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);

    nimbrel::Helper::UrlServicesModel services;
    // A field that starts out empty could be cleared by a refused read without a trace; a filled
    // one shows it.
    services.LoginService = "https://login.example";
    readChecked(text, services, "the discovery document");

    nimbrel::Accounts::UserLoggedModel logged;
    logged.Token = "kept";
    // Filled in so that a refused read that drops the optional part shows up as a dash.
    logged.AppInfo = nimbrel::Accounts::AppInfo{7};
    // The token is built only from a reply that was accepted; a refused one gives an empty
    // optional and skips this.
    if (auto read = readChecked(text, logged, "the login reply")) {
        // The login reads the claims of the token it was given.
        nimbrel::LoginToken token(std::string(text), read->Token);
        (void)token;
    }

    nimbrel::GameData::GameDataModel gameData;
    gameData.Id = "kept";
    // Not the usual zero, so a reset of the number shows as well as a reset of the id.
    gameData.Version = 3;
    readChecked(text, gameData, "a game-data record");
    readChecked(text, nimbrel::GameData::RelationClientGameDataModel{"kept", "1.0", 2}, "a version relation");

    nimbrel::Payments::OfferModelInternal offer;
    offer.Name = "kept";
    // The list starts with one offer, so a refusal that empties it or adds to it changes the
    // length in the text. Accepted offers also go through the conversion; its result is dropped,
    // as only the run matters.
    if (auto read = readChecked(text, std::vector<nimbrel::Payments::OfferModelInternal>{offer}, "the offers"))
        for (const auto& o : *read) nimbrel::Payments::Convert::ToOfferModel(o);
    readChecked(text, std::vector<nimbrel::Payments::PackModel>{{1, 2}}, "the packs");
    readChecked(text, nimbrel::Payments::BonusModel{1, 2, "kept", 3, 4, 5.0f}, "a bonus");
    // A number with no fields around it, so the whole text has to be read as the value.
    readChecked(text, std::int64_t{42}, "the server time");
    // Zero is returned for refused texts too, so libFuzzer may keep them in its corpus.
    return 0;
}
