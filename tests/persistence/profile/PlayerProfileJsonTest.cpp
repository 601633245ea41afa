/*
 * Pins the saved form of the player profile and the way it is read back. The shared fixture
 * supplies fakes for the inventory, heirlooms, collection and platform; Populate fills the record
 * and the fakes, Save runs the handler's prepare and serialise steps, and LoadAllProgressFromJson
 * does the reverse. Some members are refreshed from the services when saving, so the text holds
 * their values rather than those in the record. Handler and Record reach one shared instance,
 * which is why the round trip resets it before reading.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/json/JsonSerializer.h"
#include "engine/text/DateTimeFormatter.h"
#include "persistence/profile/ProfileTestSupport.h"

using namespace profile_test;
using Services::CollectionPlayerData::HeirloomData;

namespace {

// Adds a fully filled profile and a one-call save to the profile fixture.
class PlayerProfileJson : public ProfileTest {
protected:
    // Every saved member set to a value that is not its default.
    void Populate() {
        Data::PlayerData& p = Record();
        p.Version = 41;
        p.AudioActive = true;
        p.PushActive = false;
        p.StartIntro = true;
        p.FirstLaunch = true;
        p.CurrentLanguage = "English";
        p.FirstLaunchPrefs = true;
        p.CoinFlipGamePlayed = true;
        p.TilesCardsGamePlayed = false;
        p.MerchantNewItemSaw = true;
        p.TradeMissionNewItem = false;
        p.SeaExpansionNewItem = true;
        p.ExpeditionUnlockedNewItem = true;
        p.TechsToLeaderboard = 7;
        p.PrestigeGained = true;
        p.CompletedQuests = {"quest_1", "quest_2"};
        // The dates are plain text with the month first, and they are saved as given. The purchase
        // dates further down are DateTime values and go through the serializer.
        p.LastBoostDate = "03/04/2026 04:00:00";
        p.LastPlayedDate = "03/04/2026 00:00:00";
        p.RegistrationTimeStamp = "02/01/2026 00:00:00";
        p.DeviceType = DeviceType::Handheld;
        p.DeviceModel = "Pebble X";
        p.LastSessionTimeStamp = "03/03/2026 21:15:00";
        p.SessionStartTimeStamp = "03/04/2026 05:00:00";
        p.SessionEndTimeStamp = "02/01/2026 10:00:00";
        p.TotalKnowledgeSpent = 1234.5f;
        Data::IApPurchaseData purchase{4.99f, 0.0f, 0.25f, "diamond", "03/02/2026 10:11:12", "com.tessel.pack1"};
        p.iApPurchaseAmount = {purchase};
        Data::TimeExtendedIApPurchaseData monthly;
        monthly.StartDate = *engine::DateTime::FromParts(2026, 3, 1, 8, 0, 0);
        monthly.LastAddDate = *engine::DateTime::FromParts(2026, 3, 3, 8, 0, 0);
        monthly.DaysOfWork = 30;
        monthly.DailyBonusAmmount = 50;
        monthly.ResourceId = "diamond";
        monthly.NeedToRemove = false;
        p.TimeExtendedPurchases = {monthly};
        p.BoughtOffers = {"offer_a"};
        p.LastIApPurchase = purchase;
        p.CurrencySpent = 4.99f;
        // The list read at load; the save writes the count researched now.
        p.NumberOfTechnologiesPurchased = 1;
        p.NumberOfTechnologiesOpened = 3;
        // Replaced at save time by the collection's list, so "tech_old" must not return: the
        // profile reads back with "tech_a" and "tech_b", and the purchased number is 2 instead of
        // the 1 set above.
        p.ResearchedTechs = {"tech_old"};
        p.LocalUserID = "device-0001";
        p.LastDateRemoteSave = "03/04/2026 01:02:03";
        p.HCExpedition = 10;
        p.HCRespec = 20;
        p.HCPB = 30;
        p.HCRansom = 40;
        p.HCTech = 1;
        p.HCCopper = 2;
        p.HCIron = 3;
        p.HCCoal = 4;
        p.HCGold = 5;
        p.HCTin = 6;
        p.lastDailyDealChooseDate = "03/04/2026 03:00:00";
        p.currentDailyDealModificationId = "deal_mill";
        // Another value the save overrides. It reads back as 1772600767000, the fixture's time of
        // 03/04/2026 05:06:07 in milliseconds.
        p.ShutdownTimeStamp = 5;

        // The fractions are deliberate: 12.9 diamonds are saved as a balance of 12, so the balance
        // is cut and not rounded.
        inventory.Counts = {{"diamond", 12.9f}, {"!share", 2.0f}, {"!relic", 1.5f},
                            {"!workbench", 3.0f}, {"!workshop", 0.9f}, {"legacy", 4.0f}};
        collection.Techs = {"tech_a", "tech_b"};
        collection.Buildings = {{"house", 3}, {"mill", 1}};
        collection.Facilities = {{"well", 2}};
        // "wood" appears twice on purpose. After reading back there is one entry, in the first
        // position but with the later amount, 120.
        collection.Raw = {{"wood", 100}, {"stone", 50}, {"wood", 120}};
        collection.Crafted = {{"plank", 7}};
        collection.GoogleId = "g-77";
        heirlooms.Records = {HeirloomData{"h1", "Crown of Ash", {"p1", "n1", "s1", "o1"}, 2, 10.5f, 3, 40, 125,
                                          "bonus_gold", true}};
        // One slot in use and one free, so both forms of a slot pass through the file.
        heirlooms.Slots = {{"slot1", "h1"}, {"slot2", ""}};
    }

    std::string Save() {
        // Preparing comes first because it gathers the current service values into the data that
        // is then written.
        PlayerDataHandler::DataForSave data = Handler().PrepareDataForSave();
        std::string text;
        // An EXPECT rather than an ASSERT, since a helper that returns a value cannot use ASSERT.
        // If serialising fails, the test is marked failed and the caller goes on with whatever
        // text there is.
        EXPECT_TRUE(PlayerDataHandler::SaveDataToJsonForSave(data, false, text));
        return text;
    }
};

TEST_F(PlayerProfileJson, FullProfileIsWrittenInTheSavedOrderAndFormsAndReadsBack) {
    // The culture date form the game sets for other JSON does not reach the saved dates.
    struct CultureDates {
        // The converter is global to the serializer. Clearing it in the destructor restores the
        // default even when an ASSERT leaves the test early.
        CultureDates() {
            engine::json::JsonSerializer::SetDateTimeConverter(
                [](const engine::DateTime& d) { return engine::text::ToString(d); },
                [](std::string_view t) { return engine::text::ParseDateTime(t); });
        }
        ~CultureDates() { engine::json::JsonSerializer::SetDateTimeConverter({}, {}); }
    } cultureDates;
    Populate();
    const std::string text = Save();
    // Compares the whole text, so the order of members, the number forms and the spacing all
    // belong to the format.
    EXPECT_EQ(text, ReadFixture("full_profile.json"));

    // A fresh session reads it back to the same values.
    PlayerDataHandler::ResetInstance();
    // New fakes, so that what they hold after the load can only have come from the text. The
    // collection and platform are reused.
    FakeInventory loadedInventory;
    FakeHeirlooms loadedHeirlooms;
    Handler().SetServices({&loadedInventory, &loadedHeirlooms, &collection, &platform, nullptr});
    ASSERT_TRUE(Handler().LoadAllProgressFromJson(text));
    // Taken after the reset and the load, because a reference from before would belong to the
    // discarded instance.
    const Data::PlayerData& p = Record();
    EXPECT_EQ(p.Version, 41u);
    EXPECT_EQ(p.CompletedQuests, (std::vector<std::string>{"quest_1", "quest_2"}));
    EXPECT_EQ(p.DeviceType, DeviceType::Handheld);
    EXPECT_EQ(p.TotalKnowledgeSpent, 1234.5f);
    ASSERT_TRUE(p.LastIApPurchase.has_value());
    EXPECT_EQ(p.LastIApPurchase->BundleID, "com.tessel.pack1");
    ASSERT_EQ(p.TimeExtendedPurchases.size(), 1u);
    EXPECT_EQ(p.TimeExtendedPurchases[0].LastAddDate, *engine::DateTime::FromParts(2026, 3, 3, 8, 0, 0));
    EXPECT_EQ(p.NumberOfTechnologiesPurchased, 2);
    EXPECT_EQ(p.HCBalance, 12);
    EXPECT_EQ(p.ResearchedTechs, (std::vector<std::string>{"tech_a", "tech_b"}));
    EXPECT_EQ(p.LocalUserID, "device-0001");
    EXPECT_EQ(p.GoogleUserID, "");  // written, never read back
    EXPECT_EQ(p.CurrentRawResources, (Data::CountMap{{"wood", 120}, {"stone", 50}}));
    EXPECT_EQ(p.HCPB, 30);
    EXPECT_EQ(p.HCRespec, 20);
    // The record keeps the same inventory text that was passed to the inventory, which is loaded
    // exactly once.
    EXPECT_EQ(p.Inventory, loadedInventory.Json);
    EXPECT_EQ(loadedInventory.Loads, 1);
    EXPECT_EQ(loadedHeirlooms.Records, heirlooms.Records);
    EXPECT_EQ(loadedHeirlooms.Slots, heirlooms.Slots);
    EXPECT_EQ(Handler().RemoteProgressSaveDate, std::optional<std::string>("03/04/2026 01:02:03"));
    EXPECT_EQ(p.ShutdownTimeStamp, 1772600767000LL);

    // And writes it again unchanged.
    loadedHeirlooms.Records = heirlooms.Records;
    // The balance and other figures are worked out from these counts when saving, so they have to
    // match the first save for the text to come out the same.
    loadedInventory.Counts = inventory.Counts;
    Handler().SetServices({&loadedInventory, &loadedHeirlooms, &collection, &platform, nullptr});
    EXPECT_EQ(Save(), text);
}

TEST_F(PlayerProfileJson, NewProfileWithAndWithoutInventory) {
    // With false the inventory is left alone: it is not reset and the record has no inventory
    // text. With true, further down, it is reset once and the text is present.
    Handler().NewProgressInit(false);
    {
        // The inner block ends the life of this reference before NewProgressInit runs a second
        // time.
        const Data::PlayerData& p = Record();
        EXPECT_EQ(p.Version, 0u);
        EXPECT_TRUE(p.AudioActive);
        EXPECT_TRUE(p.PushActive);
        EXPECT_FALSE(p.StartIntro);
        EXPECT_TRUE(p.FirstLaunch);
        EXPECT_FALSE(p.FirstLaunchPrefs);
        EXPECT_FALSE(p.Inventory.has_value());
        EXPECT_FALSE(p.LastDateRemoteSave.has_value());
        EXPECT_EQ(p.CurrentLanguage, "English");
        EXPECT_EQ(p.LastBoostDate, "03/04/2026 05:06:07");
        // The last played and registration dates are cut to midnight, while the boost and session
        // end dates keep the time of day.
        EXPECT_EQ(p.LastPlayedDate, "03/04/2026 00:00:00");
        EXPECT_EQ(p.RegistrationTimeStamp, "03/04/2026 00:00:00");
        EXPECT_EQ(p.SessionEndTimeStamp, "03/04/2026 05:06:07");
        EXPECT_EQ(p.DeviceType, DeviceType::Desktop);
        EXPECT_EQ(p.DeviceModel, "Bench 9");
        EXPECT_EQ(p.LocalUserID, "device-0001");
        EXPECT_EQ(p.GoogleUserID, "none");
        EXPECT_EQ(p.ShutdownTimeStamp, 0);
        EXPECT_EQ(inventory.Resets, 0);
    }
    // The stored profile is the encrypted empty text.
    EXPECT_NE(StoredText().front(), '{');
    EXPECT_EQ(Data::DataManager::RawLoad(), std::optional<std::string>(""));

    Handler().NewProgressInit(true);
    EXPECT_EQ(Record().Inventory, std::optional<std::string>(""));
    // StartIntro and FirstLaunchPrefs follow the argument: both were false after the first call
    // and are true now.
    EXPECT_TRUE(Record().StartIntro);
    EXPECT_TRUE(Record().FirstLaunchPrefs);
    EXPECT_EQ(inventory.Resets, 1);
}

TEST_F(PlayerProfileJson, OldestFormatABareInventoryStillLoads) {
    const std::string bare = R"({"Type":"InventoryKeeper","Items":{"wood":{"Items":[{"Id":"wood","Count":3.0}]}}})";
    LogCapture log;
    EXPECT_TRUE(Handler().LoadAllProgressFromJson(bare));
    // The text is handed to the inventory whole, since in this format it is the inventory and
    // there is no profile around it.
    EXPECT_EQ(inventory.Json, bare);
    EXPECT_TRUE(log.Contains("Old Progress Format!"));

    // Not profiles, and not inventories either.
    for (const std::string text : {"{}", "", "not json", R"({"CompletedQuests":null,"Inventory":"x"})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Handler().LoadAllProgressFromJson(text));
    }
    // Still the one load from the bare inventory above, so none of the four refused texts reached
    // the inventory.
    EXPECT_EQ(inventory.Loads, 1);
}

TEST_F(PlayerProfileJson, MissingOrUnknownDeviceTypeReadsAsUnknown) {
    // The first case leaves the member out, the second gives a name that is not a device type.
    // Neither may make the load fail, and Version shows that the other members are still read.
    for (const std::string member : {"", R"("DeviceType":"Toaster",)"}) {
        SCOPED_TRACE(member);
        // The inventory is JSON text stored as a string inside the profile's JSON, hence the
        // escaped quotes.
        const std::string text = R"({"Version":3,)" + member + R"("CompletedQuests":[],"Inventory":)" +
                                 R"("{\"Type\":\"InventoryKeeper\",\"Items\":{}}"})";
        ASSERT_TRUE(Handler().LoadAllProgressFromJson(text));
        EXPECT_EQ(Record().DeviceType, DeviceType::Unknown);
        EXPECT_EQ(Record().Version, 3u);
    }
}

TEST_F(PlayerProfileJson, AFailedLoadChangesNothing) {
    Populate();
    const std::string good = Save();
    // Marks the state after the good save with values that no text below contains, so even a
    // partial load would show.
    Record().Version = 99;
    inventory.Json = "before";
    heirlooms.Loads = 0;

    std::string badHeirloom = good;
    // Each variant breaks one thing in a text that is otherwise good. Should the searched piece
    // not be found, replace throws on the npos position, so a changed format cannot quietly turn a
    // variant into the good text.
    badHeirloom.replace(badHeirloom.find("\"p1\""), 4, "\"unknown\"");
    std::string badInventory = good;
    badInventory.replace(badInventory.find("{\\\"Type\\\""), 9, "{\\\"Tipe\\\"");
    std::string noInventory = good;
    // The old inventory text moves to a member named "x", which keeps the JSON well formed: the
    // refusal must come from the null inventory and not from a syntax error.
    noInventory.replace(noInventory.find("\"Inventory\":\""), 13, "\"Inventory\":null,\"x\":\"");
    std::string typeError = good;
    // Turns 6 into 6.5, a fraction in a member that holds a whole number.
    typeError.replace(typeError.find("\"HCTin\":6"), 9, "\"HCTin\":6.5");

    for (const std::string* text : {&badHeirloom, &badInventory, &noInventory, &typeError}) {
        SCOPED_TRACE(*text);
        EXPECT_FALSE(Handler().LoadAllProgressFromJson(*text));
        // The four faults sit in different parts of the profile, yet the record, inventory and
        // heirlooms are untouched each time. The load therefore has to check all parts before it
        // changes the first one.
        EXPECT_EQ(Record().Version, 99u);
        EXPECT_EQ(inventory.Json, "before");
        EXPECT_EQ(heirlooms.Loads, 0);
    }
}

TEST_F(PlayerProfileJson, RemoteSaveDateIsFoundPlainOrEscaped) {
    struct Case {
        std::string text;
        std::optional<std::string> date;
    };
    // The date may stand directly in the text or inside a nested JSON string, where one or two
    // backslashes precede the quotes. If the direct field is null, an escaped "date" field is used
    // instead; with neither there is no date.
    const std::vector<Case> cases = {
        {R"({"a":1,"LastDateRemoteSave":"03/04/2026 01:02:03","b":2})", "03/04/2026 01:02:03"},
        {R"({"p":"{\\"LastDateRemoteSave\\":\\"01/02/2026 03:04:05\\"}"})", "01/02/2026 03:04:05"},
        {R"({"p":"{\"LastDateRemoteSave\":\"05/06/2026 07:08:09\"}"})", "05/06/2026 07:08:09"},
        {R"({"LastDateRemoteSave":null,"p":"{\"date\":\"09/10/2026 11:12:13\"}"})", "09/10/2026 11:12:13"},
        {R"({"LastDateRemoteSave":null})", std::nullopt},
        {R"({"Version":1})", std::nullopt},
        {"", std::nullopt},
        // Any length is read in one pass, and an unclosed value gives nothing.
        {R"({"LastDateRemoteSave":")" + std::string(200000, '7') + R"("})", std::string(200000, '7')},
        {R"({"LastDateRemoteSave":")" + std::string(200000, '7'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The value is returned as found, without checking that it is a date: the long run of
        // sevens comes back whole.
        EXPECT_EQ(PlayerDataHandler::GetDateFieldFromJson(c.text), c.date);
    }
}

TEST_F(PlayerProfileJson, MaxArrIsThePositionOfTheLastLargest) {
    // Positions count from 1 and a tie goes to the later one: 5 stands at positions 1 and 3, so
    // the result is 3. The same rule gives 2 for two zeros.
    EXPECT_EQ(PlayerDataHandler::MaxArr({5, 0, 5}), 3);
    EXPECT_EQ(PlayerDataHandler::MaxArr({0, 0}), 2);
    EXPECT_EQ(PlayerDataHandler::MaxArr({7}), 1);
    EXPECT_EQ(PlayerDataHandler::MaxArr({1, 9, 3}), 2);
}

}  // namespace
