/*
 * Runs the chests in two rules that meet only through signals. ChestUpdateGameRule counts timers
 * down on each tick, shows and hides the chest models and keeps the new-chest badge in step with
 * them. OpenChestGameRule draws rewards and passes them to the popup. Both listen to
 * OpenChestRequest: the first hides the chest and gives it a new delay, the second starts the ad.
 * Each rule needs Construct before Initialize.
 */
#include "economy/chests/ChestRules.h"

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/core/Debug.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/session/IPopupsController.h"
#include "framework/signals/ChestSignals.h"
#include "framework/signals/ViewSignals.h"
#include "framework/util/GameExtensions.h"
#include "framework/util/RandomTool.h"

namespace {

using Utils::GameExtensions;

// Null both for an unknown id and for a modification that cannot be used now, so callers need a
// single check.
std::shared_ptr<Modification> Usable(const std::string& id) {
    std::shared_ptr<Modification> row = ModificationsKeeper::Instance().GetById(id);
    return row && row->CanUse() ? row : nullptr;
}

std::vector<std::shared_ptr<Modification>> UsableOf(const Data::ChestReward& group) {
    std::vector<std::shared_ptr<Modification>> rows;
    for (const std::string& id : group.ItemIDs)
        if (auto row = Usable(id)) rows.push_back(row);
    return rows;
}

}  // namespace

// ---------------------------------------------------------------- timers

void ChestUpdateGameRule::Construct(engine::di::SignalBus& signalBus, ChestRepository& chestRepository,
                                    Services::CheckInternetConnectionService& checkInternetConnectionService) {
    BindToTick(signalBus);
    _signalBus = &signalBus;
    _chestRepository = &chestRepository;
    _checkInternetConnectionService = &checkInternetConnectionService;
}

// The chest repository should be filled by now: a model that gets no delay here starts with its
// timer at 0 and shows on the first tick that allows chests.
void ChestUpdateGameRule::Initialize() {
    subscriptions.emplace_back(_signalBus->Subscribe<ChestSignals::OpenChestRequest>(
        [this](const ChestSignals::OpenChestRequest& request) {
            // The chest is hidden as soon as opening is asked for, whether or not the ad is then
            // watched.
            Deactivate(request.TypeID);
            TimersUpdate(request.TypeID);
        }));
    for (ChestTypes type : _chestTypes) TimersUpdate(type);
}

// Draws a delay between 0 and the chest's AppearingTimeInSeconds, so chests with the same setting
// don't all appear together.
void ChestUpdateGameRule::TimersUpdate(ChestTypes type) {
    if (ChestModel* chest = _chestRepository->GetChestByType(type))
        chest->SetAppearingTimer(GameExtensions::GetRandomInRange(0, chest->AppearingTimeInSeconds));
}

// A missing connection service counts as being offline.
bool ChestUpdateGameRule::AppearingRule() const {
    return InventoryBridge::Instance().GetCountOf("!Military_tab") > 0 && _checkInternetConnectionService &&
           _checkInternetConnectionService->GetInternetStatus();
}

void ChestUpdateGameRule::GameTick() {
    if (AppearingRule()) {
        // Appearing runs before life, so a chest shown in this tick already loses this tick's
        // time: a life of 30 with a tick of 0.1 starts at 29.9.
        UpdateAppearingTimers(DeltaTime());
        UpdateLifeTimers(DeltaTime());
        return;
    }
    // Only the state is cleared. A hidden chest resumes its remaining delay later, while one that
    // was showing still has a timer at or below zero and returns, with a full life, on the next
    // tick that allows chests.
    for (ChestTypes type : _chestTypes) Deactivate(type);
}

void ChestUpdateGameRule::UpdateAppearingTimers(float dt) {
    for (ChestTypes type : _chestTypes) {
        ChestModel* chest = _chestRepository->GetChestByType(type);
        if (!chest) continue;
        if (!chest->GetState() && chest->GetCurrentAppearingTime() > 0) chest->UpdateCurrentAppearingTimer(dt);
        // True on every tick while the chest is showing, as its timer stays at or below zero;
        // ActivateChest returns early then, so the life time isn't refilled.
        if (chest->GetCurrentAppearingTime() <= 0) ActivateChest(type);
    }
}

void ChestUpdateGameRule::UpdateLifeTimers(float dt) {
    // Collected over the loop so that the badge is checked once, after all chests have been
    // updated.
    bool expired = false;
    for (ChestTypes type : _chestTypes) {
        ChestModel* chest = _chestRepository->GetChestByType(type);
        if (!chest) continue;
        if (!chest->GetState()) continue;
        chest->UpdateCurrentLifeTime(dt);
        if (chest->GetCurrentLifeTime() <= 0) {
            chest->SetState(false);
            expired = true;
            // Only a chest whose life ran out draws a new delay: a hidden
            // chest keeps counting down the one it has.
            TimersUpdate(type);
        }
    }
    // The badge of a chest that went away on its own goes with it.
    if (expired && _chestRepository->IsTheAllChestAreDisabled())
        _signalBus->TryFire(Signals::ViewSignals::UpdateNewChestNotificationState(false));
}

void ChestUpdateGameRule::ActivateChest(ChestTypes type) {
    ChestModel* chest = _chestRepository->GetChestByType(type);
    if (!chest || chest->GetState() || chest->DontShowChest) return;
    chest->SetState(true);
    // The life time must be refilled on showing: the last one has run down, and UpdateLifeTimers
    // would hide the chest at once.
    chest->SetLifeTime();
    _signalBus->TryFire(Signals::ViewSignals::UpdateNewChestNotificationState(true));
}

// The badge goes off only when no chest is left showing, so opening one of two keeps it lit.
void ChestUpdateGameRule::Deactivate(ChestTypes type) {
    if (ChestModel* chest = _chestRepository->GetChestByType(type)) chest->SetState(false);
    if (_chestRepository->IsTheAllChestAreDisabled())
        _signalBus->TryFire(Signals::ViewSignals::UpdateNewChestNotificationState(false));
}

// ---------------------------------------------------------------- opening

void OpenChestGameRule::Construct(Config::ChestSettingsRegistry& chestSettings, engine::di::SignalBus& signalBus,
                                  IChestRewardedAds& rewardedAds, Session::IPopupsController& popupsController,
                                  Session::ISessionEvents& events) {
    _chestSettings = &chestSettings;
    _signalBus = &signalBus;
    ads = &rewardedAds;
    popups = &popupsController;
    progressEvents = ProgressEventSender(&signalBus, &events);
}

void OpenChestGameRule::Initialize() {
    subscriptions.emplace_back(_signalBus->Subscribe<ChestSignals::OpenChestRequest>(
        [this](const ChestSignals::OpenChestRequest& request) {
            const ChestTypes type = request.TypeID;
            // The ad may answer after this rule is gone. The callback holds only a weak pointer to
            // self, which expires with the rule, so a late answer does nothing.
            std::weak_ptr<OpenChestGameRule*> alive = self;
            ads->ShowRewardedAds(Config::AdvertismentType::Chest_Offer, [alive, type](bool watched) {
                auto owner = alive.lock();
                if (owner && watched) (*owner)->GenerateAwards(type);
            });
        }));
    subscriptions.emplace_back(_signalBus->Subscribe<ChestSignals::OpenChestForDiamondsRequest>(
        [this](const ChestSignals::OpenChestForDiamondsRequest& request) {
            // True means the popup has the rewards, so the price is kept; any false from
            // GenerateAwards leads to the refund below.
            if (GenerateAwards(request.TypeID)) return;
            // Nothing to give: the diamonds the shop took come back.
            InventoryBridge::Instance().AddToInventory("diamond", GoldChestDiamondPrice, nullptr);
            engine::Debug::LogWarning("[OpenChestGameRule] the bought chest held nothing; its diamonds were returned");
        }));
}

// Picks a quantity by weight, then for each reward a group by weight and a row within that group.
// The first gold chest skips all this and holds heirloom_gold_1 alone. Nothing is granted here;
// the caller passes the list on.
std::vector<std::shared_ptr<Modification>> OpenChestGameRule::DrawRewards(ChestTypes type) {
    std::vector<std::shared_ptr<Modification>> rewards;
    const Data::ChestSettings* settings = _chestSettings ? _chestSettings->GetByType(type) : nullptr;
    if (!settings) {
        engine::Debug::LogError("[OpenChestGameRule] no chest settings of type " +
                                std::to_string(static_cast<int>(type)));
        return rewards;
    }
    // The marker is only read here, so drawing again before it is set gives the same heirloom. If
    // that heirloom is missing, the chest falls through to the normal draw.
    if (type == ChestTypes::gold && InventoryBridge::Instance().GetCountOf("!firstGoldenChest") == 0) {
        if (auto first = ModificationsKeeper::Instance().GetById("heirloom_gold_1")) {
            // Marked once the popup has it (GenerateAwards).
            rewards.push_back(first);
            return rewards;
        }
        engine::Debug::LogError("[OpenChestGameRule] no heirloom_gold_1 for the first gold chest");
    }

    // Filled in the order of ChestDatas, because the drawn index is used on that list. An empty
    // list gives quantity 0, and so no rewards.
    std::vector<int> quantityWeights;
    for (const Data::ChestData& line : settings->ChestDatas) quantityWeights.push_back(line.Weight);
    const int quantity = settings->ChestDatas.empty()
                             ? 0
                             : settings->ChestDatas[GameExtensions::GetRandomIndexByInt(quantityWeights)].Quantity;
    engine::Debug::Log("[OpenChestGameRule] random rewards quantity: " + std::to_string(quantity));

    // Only groups holding something usable take part in the draw.
    std::vector<std::vector<std::shared_ptr<Modification>>> usable;
    // Runs parallel to usable, so both must be pushed together. With groups weighted 50, 30 and 20
    // where the second has nothing usable, the weights are 50 and 20, and index 1 means the third
    // group.
    std::vector<int> weights;
    for (const Data::ChestReward& group : settings->ChestRewards) {
        auto rows = UsableOf(group);
        if (rows.empty()) continue;
        usable.push_back(std::move(rows));
        weights.push_back(group.DropRate);
    }
    // Must return before the loop, which would otherwise index into an empty list.
    if (usable.empty()) {
        engine::Debug::LogWarning("[OpenChestGameRule] no group of the chest holds a usable reward; nothing granted");
        return rewards;
    }
    // Every pass draws from the full set again, so the same reward can come up more than once.
    for (int i = 0; i < quantity; ++i) {
        const auto& group = usable[GameExtensions::GetRandomIndexByInt(weights)];
        const auto& reward = group[RandomTool::NextInt(static_cast<int>(group.size()))];
        engine::Debug::Log("[RewardPopup] modification id: " + reward->Id);
        rewards.push_back(reward);
    }
    return rewards;
}

bool OpenChestGameRule::GenerateAwards(ChestTypes type) {
    ChestRewardData data;
    data.SourceType = type;
    data.RewardItems = DrawRewards(type);
    if (data.RewardItems.empty()) return false;
    for (const auto& reward : data.RewardItems) {
        if (reward->Id == "heirloom_gold_1") {
            progressEvents.Send("Heirloom_received_from_gold_chest");
            break;
        }
    }
    // Null when there is no popup controller, when Show returns nothing, or when the popup shown
    // doesn't take chest rewards.
    auto* popup = dynamic_cast<IChestRewardPopup*>(popups ? popups->Show(Session::PopupType::RewardPopup) : nullptr);
    if (!popup) {
        engine::Debug::LogError("[OpenChestGameRule] the reward popup cannot be shown; nothing granted");
        return false;
    }
    // Set only now that a popup exists: after a failed one the marker stays 0, and the next gold
    // chest offers the heirloom again. The checks on size and id match the guaranteed draw, so an
    // ordinary draw of several rewards leaves the marker alone.
    if (type == ChestTypes::gold && InventoryBridge::Instance().GetCountOf("!firstGoldenChest") == 0 &&
        data.RewardItems.size() == 1 && data.RewardItems.front()->Id == "heirloom_gold_1")
        InventoryBridge::Instance().AddToInventory("!firstGoldenChest", 1, nullptr);
    popup->SetRewardData(data);
    return true;
}
