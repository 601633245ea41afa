// What the profile record keeps beside its saved form: the goal conditions
// (saved there by their service, left out of the JSON, kept across a load,
// dropped with a new profile) and the purchase records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/effects/Effect.h"
#include "framework/util/ConditionService.h"
#include "persistence/profile/GameDataCollectionService.h"
#include "framework/util/ConditionsFactory.h"
#include "persistence/profile/ProfileTestSupport.h"

using namespace profile_test;
using Conditions::ConditionData;
using Data::GoalTypes;
using Utils::Currency;

namespace {

// A goal whose offset and goal are saved as given; zero ones are saved as none.
class RecordedCondition final : public Conditions::ICondition {
public:
    // The journal is held by reference and belongs to the fixture, so it must outlive each
    // condition made here.
    explicit RecordedCondition(GoalTypes type, std::vector<std::string>& journal) : type(type), journal(journal) {}
    const std::string& Id() const override { return id; }
    GoalTypes GoalType() const override { return type; }
    const Currency& CurrentProgress() const override { return progress; }
    const Currency& GoalValue() const override { return goal; }
    // This overload is given no offset and sets it to 1, so a goal started through it saves "1" as
    // its offset. The word "start" in the journal marks this path.
    void Initialize(std::string_view newId, const Currency& goalValue, const std::vector<std::string>& ids) override {
        Set(newId, Currency(1), goalValue, ids);
        journal.push_back("start " + id);
    }
    // The journal text differs from the other overload's, which lets a test tell which of the two
    // the service called.
    void Initialize(std::string_view newId, const Currency& offsetValue, const Currency& goalValue,
                    const std::vector<std::string>& ids) override {
        Set(newId, offsetValue, goalValue, ids);
        journal.push_back("start from zero " + id);
    }
    // Turns the saved texts back into amounts and logs both, so the journal line shows that the
    // values made the trip as well as the id.
    void Load(std::string_view newId, std::string_view offsetValue, std::string_view goalValue,
              const std::vector<std::string>& ids) override {
        Set(newId, Currency(offsetValue), Currency(goalValue), ids);
        journal.push_back("load " + id + " " + offset.ToString() + "/" + goal.ToString());
    }
    ConditionData GetConditionData() const override {
        // An offset of 1 and a goal of 500 become "1" and "500", while a zero amount becomes an
        // empty text rather than "0".
        return {id, type, offset.IsZero() ? "" : offset.ToString(), goal.IsZero() ? "" : goal.ToString(), targets};
    }
    void Dispose() override {}

private:
    void Set(std::string_view newId, const Currency& offsetValue, const Currency& goalValue,
             const std::vector<std::string>& ids) {
        id = std::string(newId);
        offset = offsetValue;
        goal = goalValue;
        targets = ids;
    }
    GoalTypes type;
    std::vector<std::string>& journal;
    std::string id;
    Currency progress, offset, goal;
    std::vector<std::string> targets;
};

class ProfileConditions : public ProfileTest {
protected:
    // Declared before the factory, whose lambda hands a reference to it to each condition it
    // builds.
    std::vector<std::string> journal;
    Conditions::ConditionsFactory factory{[this](GoalTypes type) -> std::unique_ptr<Conditions::ICondition> {
        return std::make_unique<RecordedCondition>(type, journal);
    }};
};

TEST_F(ProfileConditions, SavedInTheProfileRecordKeptAcrossALoadAndGoneWithANewProfile) {
    {
        // The service lives only in this block, so whatever the later checks find must have been
        // copied into the record by SaveToPlayerState.
        Conditions::ConditionService service(factory);
        ASSERT_NE(service.CreateConditionProgress("cash", Currency(500), GoalTypes::EarnedCashByLastSongIncome,
                                                  {"gold"}),
                  nullptr);
        ASSERT_NE(service.CreateConditionProgress("taps", Currency(9), GoalTypes::TapOnStudio, {}), nullptr);
        service.SaveToPlayerState(Record());
    }
    ASSERT_EQ(Record().ConditionDatas.size(), 2u);
    // The offset "1" comes from the Initialize overload without an offset; the goal "500" is the
    // amount passed at creation.
    EXPECT_EQ(Record().ConditionDatas[0],
              (ConditionData{"cash", GoalTypes::EarnedCashByLastSongIncome, "1", "500", {"gold"}}));

    // Not part of the saved form; a load of a saved text keeps them.
    PlayerDataHandler::DataForSave data = Handler().PrepareDataForSave();
    // The text is made from a snapshot and not through the store, so the check sees the plain
    // JSON.
    std::string text;
    ASSERT_TRUE(PlayerDataHandler::SaveDataToJsonForSave(data, false, text));
    const nlohmann::json saved = nlohmann::json::parse(text);
    EXPECT_FALSE(saved.contains("ConditionDatas"));
    EXPECT_FALSE(saved.contains("ZeroOffsetConditions"));
    // Both goals must still be there after the load although the text just read has no field for
    // them.
    ASSERT_TRUE(Handler().LoadFromJson(text));
    ASSERT_EQ(Record().ConditionDatas.size(), 2u);

    // A goal saved with neither offset nor goal comes back in its zero-offset form.
    Record().ConditionDatas.pop_back();
    // Only "cash" is left among the full records after the pop; "taps" is now known by its id
    // alone, with no amounts.
    Record().ZeroOffsetConditions = {"taps"};
    // Drops the lines of the first service, so the comparison below covers the restored one alone.
    journal.clear();
    Conditions::ConditionService restored(factory);
    restored.LoadFromPlayerState(Record());
    EXPECT_EQ(restored.GetConditionTargetValue("cash"), Currency(500));
    // Loading logged nothing for "taps", as there were no amounts to load. Its goal of 9 arrives
    // with this call, and the listed id steers the service to the overload that takes an offset.
    restored.CreateConditionProgress("taps", Currency(9), GoalTypes::TapOnStudio, {});
    EXPECT_EQ(journal, (std::vector<std::string>{"load cash 1/500", "start from zero taps"}));

    restored.SaveToPlayerState(Record());
    // Saving again must list the id again, so the zero-offset form lasts over more than one save
    // and load.
    EXPECT_EQ(Record().ZeroOffsetConditions, (std::vector<std::string>{"taps"}));
    // Both lists are filled at this point, so finding them empty afterwards shows that starting a
    // new profile cleared them.
    Handler().NewProgressInit(false);
    EXPECT_TRUE(Record().ConditionDatas.empty());
    EXPECT_TRUE(Record().ZeroOffsetConditions.empty());
}

}  // namespace

namespace {

class ProfilePurchases : public ProfileTest {};

TEST_F(ProfilePurchases, AStorePurchaseAndAnOfferRewardAreRecordedNewestLast) {
    Effect grant;
    grant.TargetId = "diamond";
    // The granted amount is expected in AdRevenue below and the price in BundleCost, so 500 and
    // 4.99 must not be swapped when the record is built.
    grant.TargetAmount = 500;
    GameDataCollectionService::AddIApPurchase(grant, 4.99f, "com.brambleholt.diamonds_500");
    GameDataCollectionService::AddOfferRevenue("gold", 25);

    const Data::PlayerData& p = Record();
    ASSERT_EQ(p.iApPurchaseAmount.size(), 2u);
    const Data::IApPurchaseData& bought = p.iApPurchaseAmount[0];
    EXPECT_FLOAT_EQ(bought.BundleCost, 4.99f);
    EXPECT_FLOAT_EQ(bought.AdRevenue, 500);
    EXPECT_FLOAT_EQ(bought.OfferRevenue, 0);
    EXPECT_EQ(bought.ResourceType, "diamond");
    EXPECT_EQ(bought.BundleID, "com.brambleholt.diamonds_500");
    // The exact match holds because the fixture's manual clock is not moved between the purchase
    // and this check.
    EXPECT_EQ(bought.BuyTime, PlayerDataHandler::NowText());
    // An offer reward shares the list with store purchases but has no bundle id, and 25 is its one
    // amount that is not zero.
    EXPECT_EQ(p.iApPurchaseAmount[1],
              (Data::IApPurchaseData{0, 0, 25, "gold", PlayerDataHandler::NowText(), ""}));
    // The last purchase follows the newest entry, even when that entry is an offer reward and not
    // a store purchase.
    EXPECT_EQ(p.LastIApPurchase, p.iApPurchaseAmount[1]);
    EXPECT_FLOAT_EQ(p.CurrencySpent, 4.99f) << "an offer costs nothing";
}

}  // namespace
