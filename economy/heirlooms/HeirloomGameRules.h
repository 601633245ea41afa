#pragma once

#include <vector>

#include "economy/analytics/ProgressEventSender.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "engine/di/SignalBus.h"
#include "framework/time/IGameRule.h"

class HeirloomBuilder;
class HeirloomSlotService;

// The four rules that turn heirloom requests into changes. Each handles its
// signal at once, so the firer reads the result right after firing.

class GenerateHeirloomGameRule final : public IGameRule {
public:
    void Construct(engine::di::SignalBus& signalBus, HeirloomRepository& heirloomRepository,
                   HeirloomBuilder& heirloomBuilder, Session::ISessionEvents& events);
    void Initialize();
    void Dispose() { subscriptions.clear(); }
    HeirloomRepository::ModelPtr GenerateHeirloomModel();

private:
    engine::di::SignalBus* _signalBus = nullptr;
    HeirloomRepository* _heirloomRepository = nullptr;
    HeirloomBuilder* _heirloomBuilder = nullptr;
    ProgressEventSender progressEvents;
    std::vector<engine::di::ScopedSignalSubscription> subscriptions;
};

class UpgradeHeirloomGameRule final : public IGameRule {
public:
    void Construct(engine::di::SignalBus& signalBus, HeirloomRepository& heirloomRepository,
                   Session::ISessionEvents& events);
    void Initialize();
    void Dispose() { subscriptions.clear(); }
    // False, paying nothing, when the shards do not cover the price or the heirloom is not stored.
    bool UpgradeHeirloom(const HeirloomRepository::ModelPtr& model);

private:
    engine::di::SignalBus* _signalBus = nullptr;
    HeirloomRepository* _heirloomRepository = nullptr;
    ProgressEventSender progressEvents;
    std::vector<engine::di::ScopedSignalSubscription> subscriptions;
};

class SellHeirloomGameRule final : public IGameRule {
public:
    void Construct(engine::di::SignalBus& signalBus, HeirloomRepository& heirloomRepository,
                   HeirloomSlotService& heirloomSlotService, Session::ISessionEvents& events);
    void Initialize();
    void Dispose() { subscriptions.clear(); }
    // False, paying nothing, for an heirloom that is not stored (sold already).
    bool SellHeirloom(const HeirloomRepository::ModelPtr& model);

private:
    engine::di::SignalBus* _signalBus = nullptr;
    HeirloomRepository* _heirloomRepository = nullptr;
    HeirloomSlotService* _heirloomSlotService = nullptr;
    ProgressEventSender progressEvents;
    std::vector<engine::di::ScopedSignalSubscription> subscriptions;
};

class AssignHeirloomGameRule final : public IGameRule {
public:
    void Construct(engine::di::SignalBus& signalBus, HeirloomSlotService& heirloomSlotService);
    void Initialize();
    void Dispose() { subscriptions.clear(); }
    // False when no slot is free or the heirloom sits in a slot already.
    bool SetHeirloom(const HeirloomRepository::ModelPtr& model);
    void ClearSlot(const HeirloomRepository::ModelPtr& model);

private:
    engine::di::SignalBus* _signalBus = nullptr;
    HeirloomSlotService* _heirloomSlotService = nullptr;
    std::vector<engine::di::ScopedSignalSubscription> subscriptions;
};
