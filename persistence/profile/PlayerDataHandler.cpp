/*
 * Owns the current profile record and carries it to and from JSON through SerializedData. Saving
 * has two steps: PrepareDataForSave gathers the record, statistics, balances, heirlooms and an
 * inventory snapshot, and SaveDataToJsonForSave writes that bundle without reading the live
 * record. Loading runs in reverse: ParseProfile reads the text, ApplySerialized builds a new
 * record beside the live one, and LoadAllProgressFromJson puts it in place once the heirlooms and
 * the inventory have been accepted. The services are optional pointers, tested before use.
 */
#include "persistence/profile/PlayerDataHandler.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/crypto/Hash.h"
#include "engine/json/JsonSerializer.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/DateTimeFormatter.h"
#include "framework/time/Timer.h"
#include "persistence/save/DataManager.h"

using Services::CollectionPlayerData::HeirloomData;

namespace {

constexpr const char* DateFormat = "MM/dd/yyyy HH:mm:ss";
// DateFormat yields 19 characters, so 64 leaves a wide margin before ParseProfile treats a date as
// damage.
constexpr std::size_t MaxDateTextLength = 64;

int32_t Truncated(float value) {
    // Converting NaN or an out-of-range float to int32_t is undefined, hence the checks before the
    // cast. As a float, 2147483647 rounds up to 2147483648, so >= catches the first value that
    // does not fit.
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A repeated key keeps its first place and its last value, as a dictionary would.
Data::CountMap WithoutRepeats(Data::CountMap map) {
    // For example a=1, b=2, a=3 becomes a=3, b=2. Each key is searched for linearly, which suits
    // short maps.
    Data::CountMap result;
    result.reserve(map.size());
    for (auto& [key, value] : map) {
        bool found = false;
        for (auto& entry : result)
            if (entry.first == key) {
                entry.second = value;
                found = true;
                break;
            }
        if (!found) result.emplace_back(std::move(key), value);
    }
    return result;
}

// The members the live record and the saved form share, by the one field list.
template <typename From, typename To>
void CopyShared(const From& from, To& to) {
// Each shared entry of the field list becomes one assignment, so a member added there is copied on
// both save and load. Members whose name or type differs between the two forms are converted by
// hand in PrepareDataForSave and ApplySerialized.
#define BRAMBLEHOLT_COPY_FIELD(type, name) to.name = from.name;
    BRAMBLEHOLT_PROFILE_FIELDS(BRAMBLEHOLT_COPY_FIELD, BRAMBLEHOLT_PROFILE_NONE)
#undef BRAMBLEHOLT_COPY_FIELD
}

}  // namespace

void PlayerDataHandler::SerializedData::Describe(engine::reflect::TypeBuilder<SerializedData>& type) {
    using S = SerializedData;
// The member's own identifier becomes its saved name, so renaming a field cuts it off from
// existing saves. Both lists are described here, including the members CopyShared leaves out.
#define BRAMBLEHOLT_DESCRIBE_FIELD(type, name) .Field(#name, &S::name)
    type BRAMBLEHOLT_PROFILE_FIELDS(BRAMBLEHOLT_DESCRIBE_FIELD, BRAMBLEHOLT_DESCRIBE_FIELD);
#undef BRAMBLEHOLT_DESCRIBE_FIELD
}

// Starts with a default record, so there is one to read and to assign into before any load or new
// profile.
PlayerDataHandler::PlayerDataHandler() : _playerData(std::make_shared<Data::PlayerData>()) {}

PlayerDataHandler::~PlayerDataHandler() = default;

std::string PlayerDataHandler::NowText() { return engine::text::ToString(engine::Time::Current().Now(), DateFormat); }

std::string PlayerDataHandler::TodayText() {
    const engine::DateTime now = engine::Time::Current().Now();
    // Midnight in the same format, so two texts from the same day are equal. The current time
    // stands in if the date cannot be built.
    const auto midnight = engine::DateTime::FromParts(now.Year(), now.Month(), now.Day());
    return engine::text::ToString(midnight.value_or(now), DateFormat);
}

void PlayerDataHandler::NewProgressInit(bool needInitInventory) {
    Data::DataManager::RawSave("");
    auto record = std::make_shared<Data::PlayerData>();
    Data::PlayerData& p = *record;
    // Each text is made once and reused, so the new record's timestamps agree with one another.
    const std::string now = NowText();
    const std::string today = TodayText();
    p.Version = 0;
    // A new profile is a first run: the session writes the first-run data (and the install
    // report) once and clears the flag; a loaded profile clears it on load.
    p.FirstLaunch = true;
    p.AudioActive = true;
    p.PushActive = true;
    p.CurrentLanguage = services_.Platform ? services_.Platform->StartLanguage() : std::string();
    p.LastBoostDate = now;
    p.LastPlayedDate = today;
    p.RegistrationTimeStamp = today;
    if (services_.Platform) {
        p.DeviceType = services_.Platform->GetDeviceType();
        p.DeviceModel = services_.Platform->DeviceModel();
        p.LocalUserID = services_.Platform->DeviceId();
    }
    p.LastSessionTimeStamp = now;
    p.SessionStartTimeStamp = now;
    p.SessionEndTimeStamp = now;
    p.TimeStamp = now;
    p.lastDailyDealChooseDate = now;
    p.GoogleUserID = "none";
    // Puts a new object in place, whereas loading assigns into the existing one. A reference held
    // across this call still refers to the previous record.
    _playerData = std::move(record);

    if (needInitInventory) {
        _playerData->Inventory = std::string();
        _playerData->FirstLaunchPrefs = true;
        _playerData->StartIntro = true;
        // Runs after the new record is current, so code it reaches that asks for the profile meets
        // the new one. Without needInitInventory the live inventory stays as it is.
        if (services_.Inventory) services_.Inventory->ResetToStart();
    }
}

// Call it where the live services may be read. What it returns is detached, so later changes to
// the profile do not reach a save in progress.
PlayerDataHandler::DataForSave PlayerDataHandler::PrepareDataForSave() {
    const Data::PlayerData& p = *_playerData;
    DataForSave data;
    SerializedData& s = data.serializedData;
    CopyShared(p, s);
    s.DeviceType = DeviceTypeName(p.DeviceType);
    s.CompletedQuests = p.CompletedQuests;
    // Logs is left without a value while PurchasedEvents is present but empty. The inventory text
    // copied from the record is dropped, as it may be older than the live inventory;
    // SaveDataToJsonForSave fills it from the snapshot.
    s.Logs.reset();
    s.PurchasedEvents.emplace();
    s.Inventory.reset();

    Data::IGameDataCollection* collection = services_.Collection;
    if (collection) {
        // Replaces the lists copied from the record with fresh ones. Without a collection service
        // the copied lists stand.
        s.ResearchedTechs = collection->GetAllResearchedTechs();
        s.BoughtBuildings = WithoutRepeats(collection->GetBoughtBuildings());
        s.BoughtFacilities = WithoutRepeats(collection->GetBoughtFacilities());
        s.CurrentRawResources = WithoutRepeats(collection->GetCurrentRawRecources());
        s.CurrentCraftedResources = WithoutRepeats(collection->GetCurrentCraftRecources());
        s.GoogleUserID = collection->GetGooglePlusID();
    } else {
        s.GoogleUserID = "none";
    }
    // The count of what is researched now, not of the list read at load.
    s.NumberOfTechnologiesPurchased = static_cast<int32_t>(s.ResearchedTechs.size());

    if (Data::IProfileInventory* inventory = services_.Inventory) {
        // Fractions are cut, so 12.7 is saved as 12. The balances are read in the same pass that
        // takes the snapshot, so that numbers and rows describe the same moment.
        s.HCBalance = Truncated(inventory->GetCountOf("diamond"));
        s.BoughtCasinoShare = Truncated(inventory->GetCountOf("!share"));
        s.BoughtCasinoRelic = Truncated(inventory->GetCountOf("!relic"));
        s.BoughtCraftWorkbench = Truncated(inventory->GetCountOf("!workbench"));
        s.BoughtCraftWorkshop = Truncated(inventory->GetCountOf("!workshop"));
        s.Prestige = Truncated(inventory->GetCountOf("legacy"));
        data.inventoryKeeperItems = inventory->Snapshot();
    }
    // ApplySerialized reads this back into LocalUserID, which is also the fallback when no
    // platform service is set.
    s.UserID = services_.Platform ? services_.Platform->DeviceId() : p.LocalUserID;
    s.TimeStamp = NowText();
    if (services_.Heirlooms) {
        // The service's current heirlooms replace those copied from the record; without the
        // service the copied ones are saved again.
        s.HeirloomDatas = services_.Heirlooms->GetSaveData();
        s.HeirloomSlots = services_.Heirlooms->GetSlotSaveData();
    }
    s.ShutdownTimeStamp = Timer::GetTimestamp();
    return data;
}

// Works on the bundle alone and also changes it, storing the inventory text and perhaps the remote
// date. When it returns false, out must not be stored.
bool PlayerDataHandler::SaveDataToJsonForSave(DataForSave& dataForSave, bool savetoserver, std::string& out) {
    SerializedData& s = dataForSave.serializedData;
    std::string inventory;
    if (dataForSave.inventoryKeeperItems) {
        // A profile without its inventory cannot be read back: never write one.
        if (!dataForSave.inventoryKeeperItems->ToJson(inventory)) {
            engine::Debug::LogError("PlayerDataHandler: the inventory could not be written; the save is skipped");
            return false;
        }
        // The inventory's JSON travels as a string member, so its quotes are escaped inside the
        // profile's JSON.
        s.Inventory = std::move(inventory);
    }
    // Stamped in the bundle, not in the live record. A local save keeps the date
    // PrepareDataForSave put there.
    if (savetoserver) s.LastDateRemoteSave = NowText();
    engine::json::JsonResult written = engine::json::JsonSerializer::Write(s, out);
    if (!written) {
        engine::Debug::LogError("PlayerDataHandler: the profile could not be written: " + written.Message);
        return false;
    }
    return true;
}

// The last two checks run after out has been filled, so its contents mean nothing when the result
// is false.
bool PlayerDataHandler::ParseProfile(const std::string& json, SerializedData& out, bool logFailure) const {
    if (json.empty()) return false;
    engine::json::JsonResult read = engine::json::JsonSerializer::ReadWithTypeDefaults(json, out);
    if (!read) {
        if (logFailure) {
            // The parser quotes the text near a syntax error: keep the profile's contents out of the log.
            std::string message = read.Message;
            // Cuts the message at the marker where the quoted text begins; the limit of 300
            // characters bounds what is left.
            if (std::size_t quoted = message.find("; last read"); quoted != std::string::npos) message.resize(quoted);
            engine::Debug::LogWarning("LoadFromJson. " + message.substr(0, 300));
        }
        return false;
    }
    // The presence of this member marks the text as a profile. A bare inventory in the old format
    // can parse without it, and refusing it here sends LoadAllProgressFromJson to its old-format
    // branch.
    if (!out.CompletedQuests) return false;
    // A date text is short; anything longer is damage, not a profile.
    if (out.LastDateRemoteSave && out.LastDateRemoteSave->size() > MaxDateTextLength) {
        if (logFailure)
            engine::Debug::LogWarning("LoadFromJson. LastDateRemoteSave is " +
                                      std::to_string(out.LastDateRemoteSave->size()) + " characters long");
        return false;
    }
    return true;
}

Data::PlayerData PlayerDataHandler::ApplySerialized(const SerializedData& parsed) const {
    // Members that are not saved keep their values.
    Data::PlayerData next = *_playerData;
    // Carried around the copy, so the current user id stays and the one in the save is not
    // adopted.
    const std::string googleUserId = next.GoogleUserID;
    CopyShared(parsed, next);
    next.GoogleUserID = googleUserId;
    next.CompletedQuests = parsed.CompletedQuests.value_or(std::vector<std::string>{});
    next.DeviceType = DeviceTypeFromName(parsed.DeviceType);
    // "Unknown" is itself a valid saved name, so the warning is for other texts that map to no
    // device type. The text is cut to 40 characters for the log.
    if (next.DeviceType == DeviceType::Unknown && parsed.DeviceType != "Unknown")
        engine::Debug::LogWarning("LoadFromJson. Unknown DeviceType \"" + parsed.DeviceType.substr(0, 40) +
                                  "\", read as Unknown");
    next.LocalUserID = parsed.UserID;
    return next;
}

// Replaces the record alone; the inventory and heirloom services are not told. A text that cannot
// be parsed leaves the record unchanged.
bool PlayerDataHandler::LoadFromJson(const std::string& json) {
    SerializedData parsed;
    if (!ParseProfile(json, parsed, true)) return false;
    *_playerData = ApplySerialized(parsed);
    return true;
}

// One entry for both passes: with checkOnly it asks whether the records can be loaded and changes
// nothing, without it they are loaded. A missing service counts as success, and the loading pass
// returns true whatever happens, so its result is ignored below.
bool PlayerDataHandler::LoadHeirlooms(const std::vector<HeirloomData>& records, const Data::SlotMap& slots,
                                      bool checkOnly, std::string& error) {
    Data::IProfileHeirlooms* heirlooms = services_.Heirlooms;
    if (!heirlooms) return true;
    if (checkOnly) return heirlooms->CanLoad(records, error);
    heirlooms->Load(records, slots);
    return true;
}

bool PlayerDataHandler::LoadAllProgressFromJson(const std::string& json) {
    try {
        SerializedData parsed;
        std::string error;
        if (ParseProfile(json, parsed, true)) {
            // A profile without its inventory is refused here, before the live record, inventory
            // or heirlooms have been touched.
            if (!parsed.Inventory || parsed.Inventory->empty()) {
                engine::Debug::LogWarning("> LOCAL INVENTORY IN SEPARATE PATH NOT EXIST!");
                engine::Debug::LogWarning("> TRY LOAD FROM REMOTE PROGRESS!");
                return false;
            }
            // Everything is read and checked before anything live changes.
            Data::PlayerData next = ApplySerialized(parsed);
            // The dry run has to come before the inventory is loaded: an unknown effect id then
            // ends the load while the live inventory is still the old one.
            if (!LoadHeirlooms(parsed.HeirloomDatas, parsed.HeirloomSlots, true, error)) {
                engine::Debug::LogWarning("LoadAllProgressFromJson. " + error);
                return false;
            }
            // The last step that can refuse. The record and heirlooms are still the previous ones
            // if it does. With no inventory service the text is accepted unread.
            if (services_.Inventory && !services_.Inventory->LoadFromJson(*parsed.Inventory)) {
                engine::Debug::LogWarning("LoadAllProgressFromJson. The inventory could not be read");
                return false;
            }
            *_playerData = std::move(next);
            // Set on this path alone; an old-format load leaves the earlier date in place.
            RemoteProgressSaveDate = parsed.LastDateRemoteSave;
            // Reads from the live record because next has just been moved from.
            LoadHeirlooms(_playerData->HeirloomDatas, _playerData->HeirloomSlots, false, error);
            return true;
        }
        // Reached for any text ParseProfile refused, damaged profiles included, so the inventory
        // loader decides whether it is usable.
        engine::Debug::LogWarning("LoadAllProgressFromJson. Old Progress Format!");
        // The old format holds an inventory and no heirlooms, so the current record's own are
        // checked here and loaded again once the inventory is in.
        if (!LoadHeirlooms(_playerData->HeirloomDatas, _playerData->HeirloomSlots, true, error)) {
            engine::Debug::LogWarning("LoadAllProgressFromJson. " + error);
            return false;
        }
        // An empty text would "load" as an unchanged inventory.
        const bool loaded = !json.empty() && services_.Inventory && services_.Inventory->LoadFromJson(json);
        if (!loaded) {
            engine::Debug::LogWarning("Old Progress as Inventory not loaded!");
            return false;
        }
        LoadHeirlooms(_playerData->HeirloomDatas, _playerData->HeirloomSlots, false, error);
        return true;
    } catch (const std::exception& e) {
        // An exception is reported as an ordinary failed load, so callers have only the result to
        // test.
        engine::Debug::LogWarning(std::string("LoadAllProgressFromJson. ") + e.what());
        return false;
    }
}

namespace {

// The value after the first opening that is followed by a value and its
// closing. Linear in the text, with no backtracking or recursion, so a text
// of any length is safe. escapedQuotes: a \" inside the value belongs to it.
std::optional<std::string> ValueAfter(std::string_view text, std::string_view opening, std::string_view closing,
                                      bool escapedQuotes) {
    // An opening whose value does not end in the closing is passed over, and the search resumes
    // one character further on.
    for (std::size_t at = text.find(opening); at != std::string_view::npos; at = text.find(opening, at + 1)) {
        std::size_t end = at + opening.size();
        while (end < text.size()) {
            const char c = text[end];
            // Steps over the pair so that the quote does not end the value. The value a\"b is
            // returned with its backslash, since nothing is unescaped here.
            if (escapedQuotes && c == '\\' && end + 1 < text.size() && text[end + 1] == '"') {
                end += 2;
                continue;
            }
            // Without escapedQuotes a backslash ends the value too, because the closing then
            // begins with one. Any other backslash fails the comparison below and rejects this
            // opening.
            if (c == '"' || (!escapedQuotes && c == '\\')) break;
            ++end;
        }
        // A value that runs to the end closes for no later opening either.
        if (end >= text.size()) return std::nullopt;
        if (text.substr(end, closing.size()) == closing)
            return std::string(text.substr(at + opening.size(), end - at - opening.size()));
    }
    return std::nullopt;
}

}  // namespace

// Finds the remote save date by text search, without parsing, so it also works when the profile is
// nested as a string in another document. The patterns allow no space around the colon, and the
// first form that matches wins.
std::optional<std::string> PlayerDataHandler::GetDateFieldFromJson(const std::string& json) {
    if (json.empty()) return std::nullopt;
    // The member in plain JSON, then inside a text escaped twice, then once.
    if (auto plain = ValueAfter(json, R"("LastDateRemoteSave":")", R"(")", true)) return plain;
    if (auto twice = ValueAfter(json, R"(\\"LastDateRemoteSave\\":\\")", R"(\\")", false)) return twice;
    if (auto once = ValueAfter(json, R"(\"LastDateRemoteSave\":\")", R"(\")", false)) return once;
    // Last resort: a member named date, looked for in its once-escaped form alone. If this fails
    // too, there is no value.
    return ValueAfter(json, R"(\"date\":\")", R"(\")", false);
}

bool PlayerDataHandler::IsFirstLaunch() const {
    const std::string stored = engine::PlayerPrefs::GetString(FirstLaunchKey, "");
    engine::Debug::Log("CheckFirstLaunch: " + stored);
    // Relies on the stored preference, not on the record's FirstLaunch flag. Anything but the
    // exact text TRUE counts as a first launch.
    return stored != "TRUE";
}

void PlayerDataHandler::AddQuestCompleteEvent(const std::string& questId) {
    // Recorded even when no event service is set. Repeats are not filtered, so a quest reported
    // twice is listed twice.
    _playerData->CompletedQuests.push_back(questId);
    if (services_.Events) services_.Events->SendQuestCompleteEvent(questId);
}

// Sends the event and leaves the record unchanged, unlike AddQuestCompleteEvent.
void PlayerDataHandler::AddQuestCollectionEvent(const std::string& questId) {
    if (services_.Events) services_.Events->SendQuestCollectionEvent(questId);
}

void PlayerDataHandler::InstallEvent() {
    if (services_.Events) services_.Events->SendInstallEvent();
}

void PlayerDataHandler::AddHCPurchaseEvent(const std::string& type, float ammount, const std::string& name) {
    Data::PurchaseEventKeeper purchase;
    purchase.PurchaseType = type;
    // A purchase without a name is reported under its type, so the event's name is blank only if
    // both are.
    purchase.PurchaseName = name.empty() ? type : name;
    purchase.TimeStamp = NowText();
    purchase.Ammount = ammount;
    AddInGamePurchaseEvent(purchase);
}

void PlayerDataHandler::AddInGamePurchaseEvent(const Data::PurchaseEventKeeper& purchase) {
    // The purchase goes to the event service and is not kept in the profile; without the service
    // it is dropped.
    if (services_.Events) services_.Events->SendPurchaseKeeperEvent(purchase);
}

// Builds the entry and returns it without storing it, so keeping it is up to the caller. The stack
// trace is filled in for exceptions alone.
Data::LogData PlayerDataHandler::AddInnerApplicationLog(const std::string& condition, const std::string& stackTrace,
                                                         const std::string& logType, bool isException) {
    Data::LogData log;
    log.Condition = condition;
    log.LogType = logType;
    log.SubmitTime = NowText();
    log.StackTrace = isException ? stackTrace : std::string();
    return log;
}

// Returns the one-based position of the largest value, not the value itself, which leaves 0 free
// to mean an empty list.
int32_t PlayerDataHandler::MaxArr(const std::vector<int32_t>& values) {
    if (values.empty()) return 0;
    std::size_t best = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] >= values[best]) best = i;
    return static_cast<int32_t>(best + 1);
}
