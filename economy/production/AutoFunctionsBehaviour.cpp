#include "economy/production/AutoFunctionsBehaviour.h"

#include <cmath>
#include <exception>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Debug.h"
#include "framework/config/Constants.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/time/TimerEventArgs.h"

namespace {

constexpr std::string_view militaryGettedType = "MilitaryGetted";
constexpr std::string_view jobsGettedType = "JobsGetted";

InventoryBridge& bridge() { return InventoryBridge::Instance(); }

// Closes the tick's batch also when a step throws, so the inventory does not
// stay silent for the rest of the session.
class Batch {
public:
    Batch() { bridge().BeginUpdate(); }
    ~Batch() {
        if (std::uncaught_exceptions() == 0) {
            bridge().EndUpdate();
            return;
        }
        try {
            bridge().EndUpdate();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Production tick: closing the batch failed: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("Production tick: closing the batch failed");
        }
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

const Modification* asModification(const std::shared_ptr<KeeperItem>& row) {
    return dynamic_cast<const Modification*>(row.get());
}

}  // namespace

AutoFunctionsBehaviour::AutoFunctionsBehaviour() = default;

AutoFunctionsBehaviour::~AutoFunctionsBehaviour() { unhook(); }

void AutoFunctionsBehaviour::Init() {
    if (Timer* timer = Timer::Instance()) Init(*timer);
}

void AutoFunctionsBehaviour::Init(Timer& timer) {
    if (initialized) return;
    initialized = true;
    hookedTimer = &timer;
    tickHandle =
        timer.SubscribeForEvent(TimerEventType::Tick, [this](const TimerEventArgs& args) { RawResourcesAddingTimer(args); });
    firstLaunchHandle =
        timer.SubscribeForEvent(TimerEventType::FirstLaunch, [this](const TimerEventArgs& args) { AddFirstResources(args); });
    bridge().SetProduction(this);
    boundToBridge = true;
}

void AutoFunctionsBehaviour::OnDestroy() {
    unhook();
    TesselSingleton::OnDestroy();
}

void AutoFunctionsBehaviour::unhook() {
    if (Timer* timer = hookedTimer.Get()) {
        timer->UnSubscribeFromEvent(TimerEventType::Tick, tickHandle);
        timer->UnSubscribeFromEvent(TimerEventType::FirstLaunch, firstLaunchHandle);
    }
    hookedTimer.Reset();
    tickHandle = firstLaunchHandle = TimerEvent::NoHandle;
    if (boundToBridge && InventoryBridge::HasInstance()) bridge().SetProduction(nullptr);
    boundToBridge = false;
}

void AutoFunctionsBehaviour::RawResourcesAddingTimer(const TimerEventArgs& args) {
    CalcEffectResults(args.DeltaTime);
    Batch batch;
    UpdateInventory(args.DeltaTime * TickFactor);
    UpdateDeactivation();
    CheckCitizensActivation();
}

void AutoFunctionsBehaviour::CalcEffectResults(float /*deltaTime*/) {
    EffectResults production;
    EffectResults consumption;
    _effectResultsForLastStep.clear();

    for (const auto& pair : bridge().GetCollectedModificators()) {
        const Modification* row = asModification(pair.Modification);
        if (!row || !pair.Item) continue;
        std::shared_ptr<EffectResults> results = row->GetEffectResults();
        if (!results) continue;
        results->Multiply(pair.Item->Count.Value());
        results->SeparateEffects(production, consumption);
        _effectResultsForLastStep[row->Id] = std::move(results);
    }

    production.IntegrateGlobal(bridge().GetCountOf(std::string(Constants::globalRes)));
    production.IntegrateConsumption(consumption);
    _lastStepResults = std::move(production);
    hasStepped = true;
}

void AutoFunctionsBehaviour::UpdateInventory(float deltaTime) {
    const ResourcesKeeper& resources = ResourcesKeeper::Instance();
    for (const auto& result : _lastStepResults.Results) {
        const std::string& target = result->TargetId;
        if (!resources.GetById(target)) continue;
        const float amount = result->CalculateAddResult();
        if (target != Constants::globalRes) bridge().AddToInventory(target, amount * deltaTime, nullptr);
        const float count = bridge().GetCountOf(target);
        if (count < 0) bridge().AddToInventory(target, -count, nullptr);
    }
}

void AutoFunctionsBehaviour::UpdateDeactivation() {
    // By index over the live buffer: a switch rebuilds it, and the walk goes on
    // at the same index of the rebuilt one.
    const auto& buffer = bridge().GetCollectedModificators();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const std::shared_ptr<KeeperItem> rowItem = buffer[i].Modification;
        const Modification* row = asModification(rowItem);
        if (!row || row->ModificationType == militaryGettedType) continue;
        const auto stored = _effectResultsForLastStep.find(row->Id);
        if (stored == _effectResultsForLastStep.end() || !stored->second) continue;
        for (const auto& result : stored->second->Results) {
            if (result->Add >= 0 || bridge().GetCountOf(result->TargetId) > 0) continue;
            bridge().SetActive(row->Id, false);
            break;
        }
    }
}

void AutoFunctionsBehaviour::CheckCitizensActivation() {
    for (const auto& row : ModificationsKeeper::Instance().GetByModificationType(std::string(jobsGettedType))) {
        const float owned = bridge().GetCountOf(row->Id);
        if (!(owned > 0)) continue;
        // Only a real off-to-on change: a job that is on already would get its
        // on-effects granted again on every tick.
        if (bridge().IsActive(row->Id)) continue;
        const std::shared_ptr<EffectResults> results = row->GetEffectResults();
        if (!results) continue;
        bool hasConsumption = false;
        bool inputsAvailable = true;
        for (const auto& result : results->Results) {
            if (!result->isConsumption()) continue;
            hasConsumption = true;
            const float stock = bridge().GetCountOf(result->TargetId);
            // One second of full consumption must be there.
            if (!(stock > 0) || !(stock > std::fabs(owned * result->Add))) {
                inputsAvailable = false;
                break;
            }
        }
        if (hasConsumption && inputsAvailable) bridge().SetActive(row->Id, true);
    }
}

void AutoFunctionsBehaviour::AddFirstResources(const TimerEventArgs& /*args*/) {
    engine::Debug::Log("AddFirstResources");
    for (const auto& resource : ResourcesKeeper::Instance().GetAllItems())
        if (resource && resource->CountAtStart != 0) bridge().AddToInventory(resource->Id, resource->CountAtStart, nullptr);
}

std::vector<std::shared_ptr<Resource>> AutoFunctionsBehaviour::GetAvailableRawResources() const {
    std::vector<std::shared_ptr<Resource>> available;
    for (const auto& resource : ResourcesKeeper::Instance())
        if (resource && resource->DebugDescription == "Raw" && bridge().GetMaxCountOf(resource->Id) > 0)
            available.push_back(resource);
    return available;
}

int64_t AutoFunctionsBehaviour::CountTimeToFullRawResources() const {
    if (!hasStepped) return 0;
    float longest = 0;
    for (const auto& resource : GetAvailableRawResources()) {
        float rate = 0;
        for (const auto& result : _lastStepResults.Results)
            if (result->TargetId == resource->Id) rate += result->CalculateAddResult();
        if (!(rate > 0)) continue;
        const float time = (bridge().GetMaxCountOf(resource->Id) - bridge().GetCountOf(resource->Id)) / rate;
        if (time > longest) longest = time;
    }
    return static_cast<int64_t>(longest);
}

bool AutoFunctionsBehaviour::IsThatBoostActivated(const Modification& row) {
    if (row.ModificationType != "BoostTab_boost" && row.ModificationType != "Chest_boost") return false;
    return bridge().GetCountOf(row.Id) > 1;
}
