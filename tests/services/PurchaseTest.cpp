/*
 * Follows a purchase from BuyProduct, or from an item the store reports, through the receipt check
 * and the grant rule to the profile, the server save and the analytics requests. A local store
 * signs the receipts. Start builds a new store and purchaser while the preferences and the profile
 * stay, so calling it again in a test acts as a restart of the game. Work passes through the main
 * thread queue, so a test drains it before looking at results. Counters on the signal bus and the
 * recorded popups show what the server and the player would get.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/sdk/DeviceInfo.h"
#include "engine/sdk/LocalStorePlatform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "framework/config/IAPSettingsRegistry.h"
#include "framework/session/IPopupsController.h"
#include "framework/session/ISessionProfile.h"
#include "framework/signals/AnalyticsSignals.h"
#include "framework/signals/InstallSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "framework/signals/ViewSignals.h"
#include "persistence/analytics/InAppPurchaseEvent.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "services/iap/ApplyIAPPurhcaseGameRule.h"
#include "services/iap/GrantedPurchases.h"
#include "services/iap/Purchaser.h"
#include "tests/economy/modifications/ModificationTestSupport.h"
#include "tests/framework/log/LogCapture.h"
#include "tests/services/ServicesTestSupport.h"

namespace {

using engine::sdk::PurchaseProcessingResult;

// The names the store knows. BuyProduct takes the row id without the prefix, while receipts and
// reported items carry these.
constexpr const char* SmallSku = "com.tessel.brambleholt.pack_diamonds_small";
constexpr const char* MonthlySku = "com.tessel.brambleholt.pack_monthly";

// Hands out the same two popups on each Show, so texts and setups add up over a test until it
// clears them. Other popup types get null.
class RecordingPopups final : public Session::IPopupsController {
public:
    class Info final : public Session::IInfoPopup {
    public:
        explicit Info(std::vector<std::string>& texts) : texts(texts) {}
        void Close() override {}
        void SetTitle(const std::string&) override {}
        void SetText(const std::string& text) override { texts.push_back(text); }
        // Refers to the owner's list, so a test that clears Texts also resets what this popup has
        // recorded.
        std::vector<std::string>& texts;
    };
    class Claim final : public Session::IClaimMonthPruchasePopup {
    public:
        void Close() override {}
        void Setup(const Session::MonthPackState& purchase) override { Setups.push_back(purchase); }
        std::vector<Session::MonthPackState> Setups;
    };
    void Initialize(engine::di::Container&) override {}
    Session::IBasePopup* Show(Session::PopupType type) override {
        if (type == Session::PopupType::InfoPopup) return &info;
        if (type == Session::PopupType::ClaimMonthPruchasePopup) return &claim;
        return nullptr;
    }
    std::vector<std::string> Texts;
    Info info{Texts};
    Claim claim;
};

// A small shop over the real buy path, the local store signing with the
// fixture's key, and the purchaser checking against its public half.
class Purchases : public modification_test::ModificationFixture {
protected:
    void SetUp() override {
        ModificationFixture::SetUp();
        engine::SceneManager::ResetForTests();
        engine::MainThread::BindToCurrentThread();
        // The store is a member of the fixture, so TearDown must take this pointer back before the
        // fixture goes.
        engine::PlayerPrefs::SetStore(&prefs);
        PlayerDataHandler::ResetInstance();
        Signals::InstallSignals(bus);
        bus.Subscribe<Signals::ProgressSignals::ServerSaveRequest>([this] { ++serverSaves; });
        bus.Subscribe<Signals::ViewSignals::RemoveLoadingPopup>([this] { ++loadingRemoved; });
        // Keeps the whole request, because the tests look at the event inside and at whether it is
        // sent at once.
        bus.Subscribe<Signals::AnalyticsSignals::SendEventRequest>(
            [this](const Signals::AnalyticsSignals::SendEventRequest& r) { requests.push_back(r); });

        AddResource("diamond");
        // The packs give different amounts, so a total tells which were granted: 25 and 40 make
        // 65.
        Pack("pack_diamonds_small", "IAP", 100);
        Pack("pack_monthly", "IAP_TIME", 25);
        Pack("pack_offer", "OFFER", 40);
        // Needs a flag nobody has: its rules refuse the grant.
        AddResource("!vip");
        // Asks for more than 0 of the flag: refused while nobody has it, met once a test gives 1.
        AddRule("vip_rule", "!vip", "More", 0);
        Pack("pack_vip", "IAP", 500, "vip_rule");
        // The last row has a store name but no payload and no pack behind it, which makes it the
        // known yet unavailable product.
        services_test::Populate(registry, nlohmann::json{{"_storePublicKey", services_test::StorePublicKey()},
                                                         {"RegistryItems",
                                                          {Row("pack_diamonds_small"), Row("pack_monthly"),
                                                           Row("pack_offer"), Row("pack_vip"),
                                                           {{"Id", "pack_gone"}, {"SKU", "com.tessel.brambleholt.gone"}}}}}
                                              .dump());
        rule = std::make_unique<ApplyIAPPurhcaseGameRule>(bus, records, &popups);
        rule->Initialize();
    }
    void TearDown() override {
        rule.reset();
        // Clears the scene, and with it the purchaser, before the store it was constructed with is
        // destroyed.
        engine::SceneManager::ResetForTests();
        store.reset();
        engine::MainThread::Clear();
        PlayerDataHandler::ResetInstance();
        engine::PlayerPrefs::SetStore(nullptr);
        ModificationFixture::TearDown();
    }
    // The payload id equals the row id, which is also the id Pack gives its modification, so the
    // three meet under one name.
    static nlohmann::json Row(const std::string& id) {
        return {{"Id", id}, {"Name", id}, {"SKU", "com.tessel.brambleholt." + id}, {"PayloadId", id}};
    }
    // Makes an effect that adds the diamonds and a modification that activates it. An enable rule,
    // when given, can refuse the grant.
    void Pack(const std::string& id, const std::string& kind, float diamonds, const std::string& enableRule = "") {
        AddEffect(id + "_buy", "diamond", diamonds);
        auto row = AddRow(id, {.ModificationType = "BoostTab_diamonds", .ActivationEffectId = id + "_buy",
                               .IsEnabledRuleId = enableRule});
        // The kind is kept in the description text, and here nothing else marks a pack as a plain,
        // time or offer purchase.
        row->DebugDescription = kind;
    }
    // The store and the purchaser as a fresh start makes them (the preferences stay).
    Purchaser& Start(std::string signingKey = services_test::StoreSigningKey()) {
        // The old purchaser refers to the old store, so the scene is cleared before the store is
        // replaced further down.
        engine::SceneManager::ResetForTests();
        Purchaser::ResetInstance();
        engine::sdk::LocalStorePlatform::Settings settings;
        settings.SigningKeyPem = std::move(signingKey);
        settings.Prices[SmallSku] = {"0.99", "USD", "Pouch of diamonds"};
        store = std::make_unique<engine::sdk::LocalStorePlatform>(settings);
        // The game object owns the component. This pointer is good only until the scene is
        // cleared, so a purchaser kept from before a second Start must not be used.
        purchaser = &engine::GameObject::Create("Purchaser").AddComponent<Purchaser>();
        purchaser->Construct(registry, bus, *store, *rule, popups);
        // Lets the start finish, including purchases the store still holds and reports again, so a
        // test can check results right after Start.
        Drain();
        return *purchaser;
    }
    void Drain() {
        // Several passes, so that work queued by other queued work gets its turn too.
        for (int i = 0; i < 3; ++i) engine::MainThread::Drain();
    }
    Data::PlayerData& Profile() { return PlayerDataHandler::Instance().PlayerData(); }
    // Searches from the newest request back and passes over other kinds of event. Returns an empty
    // text when no purchase was reported, so callers check for that first.
    std::string LastTransaction() {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (auto* p = dynamic_cast<Network::Events::InAppPurchaseEvent*>(it->Event.get())) return p->TransactionId;
        return "";
    }
    // Copies the store's own item for the product and replaces the transaction and the receipt.
    // Start must have run and the store must know the product. The item claims to have a receipt
    // even when the text is empty, which gives the "no receipt" case.
    engine::sdk::StoreItem Reported(const std::string& sku, const std::string& transaction, const std::string& receipt) {
        engine::sdk::StoreItem item = *store->WithId(sku);
        item.TransactionId = transaction;
        item.HasReceipt = true;
        item.Receipt = receipt;
        return item;
    }

    LogCapture log;
    // Survives Start, so what the game writes here is what it remembers over a restart.
    engine::PlayerPrefsStore prefs;
    engine::di::SignalBus bus;
    Config::IAPSettingsRegistry registry;
    Purchasing::ProfileIapPurchaseRecords records;
    RecordingPopups popups;
    std::unique_ptr<ApplyIAPPurhcaseGameRule> rule;
    std::unique_ptr<engine::sdk::LocalStorePlatform> store;
    Purchaser* purchaser = nullptr;
    int serverSaves = 0;
    int loadingRemoved = 0;
    std::vector<Signals::AnalyticsSignals::SendEventRequest> requests;
};

TEST_F(Purchases, ABoughtDiamondPackIsGrantedRecordedSavedAndReported) {
    Start().BuyProduct("pack_diamonds_small");
    Drain();

    EXPECT_FLOAT_EQ(CountOf("diamond"), 100);
    ASSERT_EQ(Profile().iApPurchaseAmount.size(), 1u);
    const Data::IApPurchaseData& record = Profile().iApPurchaseAmount[0];
    // In this record AdRevenue holds the diamonds granted, 100, and BundleCost the price paid,
    // 0.99.
    EXPECT_FLOAT_EQ(record.AdRevenue, 100);
    EXPECT_FLOAT_EQ(record.BundleCost, 0.99f);
    EXPECT_EQ(record.ResourceType, "diamond");
    EXPECT_EQ(record.BundleID, SmallSku);
    EXPECT_EQ(Profile().LastIApPurchase, record);
    EXPECT_FLOAT_EQ(Profile().CurrencySpent, 0.99f);
    EXPECT_EQ(serverSaves, 1) << "saved and uploaded at once";
    EXPECT_EQ(loadingRemoved, 1);

    // Two requests in a fixed order: a plain named event that may wait, then the purchase with its
    // details, which is sent at once.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Event->EventData, std::string("inapp_") + SmallSku);
    EXPECT_FALSE(requests[0].ImmediateSending);
    auto* purchase = dynamic_cast<Network::Events::InAppPurchaseEvent*>(requests[1].Event.get());
    ASSERT_NE(purchase, nullptr);
    EXPECT_TRUE(requests[1].ImmediateSending);
    EXPECT_EQ(purchase->IapId, SmallSku);
    EXPECT_EQ(purchase->Id, "pack_diamonds_small");
    EXPECT_EQ(purchase->Price.ToString(), "0.99");
    EXPECT_TRUE(store->PendingTransactions().empty()) << "the store was told the purchase is complete";
}

TEST_F(Purchases, AReceiptThatDoesNotVerifyIsNotGrantedAndStaysPending) {
    Start();
    // Makes receipts in the right form whose signature does not fit the public key in the
    // registry.
    engine::sdk::LocalStorePlatform::Settings otherSettings;
    otherSettings.SigningKeyPem = services_test::OtherSigningKey();
    engine::sdk::LocalStorePlatform otherStore(otherSettings);
    std::string forged = *store->MakeReceipt(SmallSku, "T-1", 1);
    // Changes the product name after signing. Both names are 19 characters long, so only the
    // signed content differs and the signature check has to notice it.
    forged.replace(forged.find("pack_diamonds_small"), 19, "pack_diamonds_large");

    struct Case {
        const char* Name;
        std::string Receipt;
    };
    // Each case reports the same product under T-1. The receipts for T-2 and for the monthly pack
    // carry a good signature, so they are refused only if the transaction and the product are
    // compared as well.
    const std::vector<Case> cases{
        {"signed by another key", *otherStore.MakeReceipt(SmallSku, "T-1", 1)},
        {"another product's data", forged},
        {"another transaction's receipt", *store->MakeReceipt(SmallSku, "T-2", 1)},
        {"a receipt for another product", *store->MakeReceipt(MonthlySku, "T-1", 1)},
        {"not JSON", "{{{"},
        {"no receipt", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(purchaser->ProcessPurchase(Reported(SmallSku, "T-1", c.Receipt)), PurchaseProcessingResult::Pending)
            << c.Name;
    }
    EXPECT_FLOAT_EQ(CountOf("diamond"), 0);
    EXPECT_TRUE(Profile().iApPurchaseAmount.empty());
    EXPECT_EQ(serverSaves, 0);
    EXPECT_EQ(popups.Texts.size(), cases.size()) << "the player is told each time";
    // The quoted key belongs to the receipt's JSON, so finding it in a line would mean a receipt
    // was written to the log.
    for (const auto& [level, line] : log.Lines()) EXPECT_EQ(line.find("\"Payload\""), std::string::npos) << line;

    // The same transaction succeeds after six refusals, so a refusal must not mark it as handled.
    EXPECT_EQ(purchaser->ProcessPurchase(Reported(SmallSku, "T-1", *store->MakeReceipt(SmallSku, "T-1", 1))),
              PurchaseProcessingResult::Complete)
        << "the same purchase with its own receipt";
    EXPECT_FLOAT_EQ(CountOf("diamond"), 100);
}

TEST_F(Purchases, APurchaseReportedTwiceIsGrantedOnceEvenAfterARestart) {
    Start().BuyProduct("pack_diamonds_small");
    Drain();
    const std::string transaction = LastTransaction();
    ASSERT_FALSE(transaction.empty());
    // Made while the first store still exists; the second Start signs with the same key, so the
    // receipt stays good.
    const std::string receipt = *store->MakeReceipt(SmallSku, transaction, 1);
    ASSERT_TRUE(store->ReportAgain(transaction));
    EXPECT_FLOAT_EQ(CountOf("diamond"), 100);

    Start();
    // The answer is Complete although nothing is granted this time. Pending would leave the
    // purchase with the store, to be reported again.
    EXPECT_EQ(purchaser->ProcessPurchase(Reported(SmallSku, transaction, receipt)), PurchaseProcessingResult::Complete)
        << "already granted: the store may forget it";
    EXPECT_FLOAT_EQ(CountOf("diamond"), 100);
    EXPECT_EQ(Profile().iApPurchaseAmount.size(), 1u);
    // The repeated report must not trigger a second upload.
    EXPECT_EQ(serverSaves, 1);
}

TEST_F(Purchases, APurchaseThatCannotBeGrantedStaysWithTheStoreAndIsGrantedAfterTheNextStart) {
    Start().BuyProduct("pack_vip");
    Drain();
    EXPECT_FLOAT_EQ(CountOf("diamond"), 0);
    ASSERT_EQ(store->PendingTransactions().size(), 1u) << "answered pending, not complete";
    EXPECT_FALSE(popups.Texts.empty());
    // Had the refused purchase been noted as granted, the next start would answer it as done and
    // the player would never get the diamonds.
    EXPECT_FALSE(Purchasing::GrantedPurchases().Contains(store->PendingTransactions()[0]));

    // Meets the pack's rule. No new purchase follows: the diamonds can only come from the one the
    // store kept.
    Give("!vip", 1);
    Start();
    EXPECT_FLOAT_EQ(CountOf("diamond"), 500) << "the store reports it again after a start";
    EXPECT_TRUE(store->PendingTransactions().empty());
}

TEST_F(Purchases, UnknownOrUnavailableProductsCloseTheLoadingPopupWithAMessage) {
    Start();
    // The first id has a row but nothing to sell, and the second has no row at all.
    for (const char* id : {"pack_gone", "no_such_row"}) {
        popups.Texts.clear();
        // The counter runs over the whole test, so each id is measured against its value just
        // before.
        const int before = loadingRemoved;
        purchaser->BuyProduct(id);
        Drain();
        EXPECT_EQ(loadingRemoved, before + 1) << id;
        EXPECT_EQ(popups.Texts.size(), 1u) << id;
    }
    EXPECT_FLOAT_EQ(CountOf("diamond"), 0);
}

TEST_F(Purchases, WithoutAStoreNothingIsBoughtAndTheLoadingPopupCloses) {
    // Without a signing key the store does not come up, and the purchaser stays uninitialized.
    Start("");
    EXPECT_FALSE(purchaser->IsInitialized());
    purchaser->BuyProduct("pack_diamonds_small");
    Drain();
    // The popup has to close on this path too, or the player would be left waiting behind it.
    EXPECT_EQ(loadingRemoved, 1);
    EXPECT_FLOAT_EQ(CountOf("diamond"), 0);
    bool said = false;
    for (const auto& [level, line] : log.Lines()) said |= line.find("BuyProductID FAIL. Not initialized.") != std::string::npos;
    EXPECT_TRUE(said);
}

// No shop is open here: the grant itself keeps the shop's records.
TEST_F(Purchases, TheMonthlyPackStartsItsThirtyDayRecordAndAnOfferIsMarkedBoughtWithoutTheShop) {
    // Midnight plus 15 hours, or 54,000,000 ms. Being well into the day, it would show a start
    // date that kept its time of day.
    clock.SetUtcNowMilliseconds(1'767'225'600'000LL + 15 * 3600 * 1000LL);  // 2026-01-01 15:00
    Start().BuyProduct("pack_monthly");
    Drain();
    ASSERT_EQ(Profile().iApPurchaseAmount.size(), 1u) << "a time pack is a store purchase too";
    EXPECT_FLOAT_EQ(Profile().iApPurchaseAmount[0].AdRevenue, 25);
    ASSERT_EQ(Profile().TimeExtendedPurchases.size(), 1u);
    const Data::TimeExtendedIApPurchaseData& pack = Profile().TimeExtendedPurchases[0];
    EXPECT_EQ(pack.DaysOfWork, 30);
    EXPECT_EQ(pack.DailyBonusAmmount, 5);
    EXPECT_EQ(pack.ResourceId, "diamond");
    // The lowest date means no daily bonus has been added yet, although the claim popup is already
    // open.
    EXPECT_EQ(pack.LastAddDate, engine::DateTime::MinValue());
    EXPECT_EQ(pack.StartDate, engine::Time::Current().Now().Date());
    ASSERT_EQ(popups.claim.Setups.size(), 1u) << "its first claim opens at once";

    purchaser->BuyProduct("pack_offer");
    Drain();
    // 25 from the monthly pack and 40 from the offer.
    EXPECT_FLOAT_EQ(CountOf("diamond"), 65);
    // Still the monthly pack's record alone; the offer leaves its trace only in the list of bought
    // offers.
    EXPECT_EQ(Profile().iApPurchaseAmount.size(), 1u) << "an offer is not recorded";
    EXPECT_EQ(Profile().TimeExtendedPurchases.size(), 1u);
    EXPECT_EQ(Profile().BoughtOffers, std::vector<std::string>{"pack_offer"});
}

}  // namespace
