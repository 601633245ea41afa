/*
 * Builds the small economy in which the modification and production cases run: emptied tables and
 * inventory, the link between them, a manual clock, and one fake that logs outgoing calls. The Add
 * helpers fill the tables, Give sets counts, and the cases then act on rows or through the bridge.
 * Analytics, age, save and event calls land in a single list, which TakeCalls hands over and
 * empties. SetUp and TearDown mirror each other, because the keepers are singletons that outlive a
 * case.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/inventory/InventoryBridge.h"
#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/IModificationServices.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsInventoryLink.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/signals/EventController.h"
#include "framework/signals/IEventSubscriber.h"
#include "tests/economy/EconomyRows.h"

namespace modification_test {

// Everything the buy path reaches outside the model, as one call log.
class FakeServices final : public IModificationAnalytics, public IModificationAges, public IModificationSaveRequests,
                           public IEventSubscriber {
public:
    void SendFirstTechEvent(const std::string& id) override { calls.push_back("firstTech:" + id); }
    void SendFirstBuildEvent(const std::string& id) override { calls.push_back("firstBuild:" + id); }
    void SetDeferredTechAgeUnlock() override { calls.push_back("deferredAge"); }
    void FireSaveRequest() override { calls.push_back("save"); }
    void OnEvent(const std::string& name) override { calls.push_back("event:" + name); }

    // One list serves all four interfaces, so a case can check the order between them, for example
    // that the save request follows the events.
    std::vector<std::string> calls;
};

using economy_test::ResourceShape;

// Fields left out stay empty, which stands for no such effect or rule. Designated initializers
// must name them in the order declared here.
struct RowShape {
    std::string ModificationType{};
    std::string ActivationEffectId{};
    std::string IsEnabledRuleId{};
    std::string ActivationRuleId{};
    std::string OnEffectId{};
    std::string OffEffectId{};
    std::string DeactivationEffectId{};
};

// Fresh tables and inventory, the real link between them, a manual clock and
// the fake services bound.
class ModificationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // Comes before the link and the bridge are created, so any time they read is the manual
        // clock's.
        engine::Time::SetCurrent(&clock);
        link = std::make_unique<ModificationsInventoryLink>();
        // Called for its effect alone: it creates the bridge now, after the reset, instead of at
        // first use.
        InventoryBridge::Instance();
        ModificationServices::BindAnalytics(&services);
        ModificationServices::BindAges(&services);
        ModificationServices::BindSaveRequests(&services);
        // There is no matching unsubscribe; ResetAll in TearDown drops the whole controller while
        // services still exists.
        EventController::Instance().SubscribeToAllEvents(services);
    }
    void TearDown() override {
        ModificationServices::BindAnalytics(nullptr);
        ModificationServices::BindAges(nullptr);
        ModificationServices::BindSaveRequests(nullptr);
        // The link goes while the keepers it connects are still there.
        link.reset();
        engine::Time::SetCurrent(nullptr);
        ResetAll();
    }
    // Runs at both ends of a case, so a case neither inherits state nor leaves any behind.
    static void ResetAll() {
        InventoryBridge::ResetInstance();
        InventoryKeeper::ResetInstance();
        ModificationsKeeper::ResetInstance();
        ResourcesKeeper::ResetInstance();
        EffectsKeeper::ResetInstance();
        RulesKeeper::ResetInstance();
        EventController::ResetInstance();
    }

    std::shared_ptr<Resource> AddResource(const std::string& id, ResourceShape shape = {}) {
        return economy_test::AddResourceRow(id, shape);
    }
    // Calls with the same id build up a group of effects; a later one does not replace an earlier
    // one.
    std::shared_ptr<Effect> AddEffect(const std::string& id, const std::string& targetId, float amount,
                                      const std::string& resultType = "Add", const std::string& attribute = "Count",
                                      const std::string& targetEvent = "") {
        return economy_test::AddEffectRow(id, targetId, attribute, resultType, amount, targetEvent);
    }
    // Rules sharing an id form a group as well, and addType says how a rule combines with the
    // others.
    std::shared_ptr<Rule> AddRule(const std::string& id, const std::string& resourceId, const std::string& type,
                                  float amount, const std::string& addType = "") {
        auto rule = std::make_shared<Rule>();
        rule->Id = id;
        rule->ResourceId = resourceId;
        rule->RuleType = type;
        rule->Amount = amount;
        rule->RuleAddType = addType;
        RulesKeeper::Instance().Add(rule);
        return rule;
    }
    std::shared_ptr<Modification> AddRow(const std::string& id, RowShape shape = {}) {
        auto row = std::make_shared<Modification>();
        row->Id = id;
        row->ModificationType = shape.ModificationType;
        row->ActivationEffectId = shape.ActivationEffectId;
        row->IsEnabledRuleId = shape.IsEnabledRuleId;
        row->ActivationRuleId = shape.ActivationRuleId;
        row->OnEffectId = shape.OnEffectId;
        row->OffEffectId = shape.OffEffectId;
        row->DeactivationEffectId = shape.DeactivationEffectId;
        // The keeper shares ownership of the returned row, so a case may still change its fields
        // after this point.
        ModificationsKeeper::Instance().Add(row);
        return row;
    }
    // Sets the count (creating the item) without the bridge's side effects.
    void Give(const std::string& id, float count) {
        // Adding 0 creates the item if it is absent and leaves an existing count alone; the
        // assignment then overwrites it. Giving 100 on top of 40 therefore yields 100, not 140.
        Keeper().Add(id, 0);
        if (auto item = Keeper().GetById(id)) item->Count = count;
        else ADD_FAILURE() << id << " has no resource row";
    }

    InventoryKeeper& Keeper() { return InventoryKeeper::Instance(); }
    InventoryBridge& Bridge() { return InventoryBridge::Instance(); }
    float CountOf(const std::string& id) { return Keeper().GetCountOf(id); }
    // Empties the log as it returns it, so the next check sees only newer calls.
    std::vector<std::string> TakeCalls() { return std::exchange(services.calls, {}); }

    // The clock and the services are bound by raw pointer, so they have to be members that live
    // until TearDown has unbound them.
    engine::ManualClock clock;
    FakeServices services;
    std::unique_ptr<ModificationsInventoryLink> link;
};

}  // namespace modification_test
