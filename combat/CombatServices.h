#pragma once

#include <string>

#include "economy/analytics/ProgressEventSender.h"

namespace engine::di {
class SignalBus;
}
namespace Services {
class ITutorial;
}
class HeirloomRepository;

// The battle's horn, music and win fanfare; played by the game's audio.
class IBattleSounds {
public:
    virtual ~IBattleSounds() = default;
    virtual void PlayBattleWin() = 0;
    virtual void PlayBattleHorn() {}
    virtual void PlayBattleMusic() {}
    virtual void StopBattleMusic() {}
};

// The profile's diamond bookkeeping of battles.
class ICombatProfile {
public:
    virtual ~ICombatProfile() = default;
    virtual void AddHCExpedition(int diamonds) = 0;
    // Diamonds paid to buy troops back, with the purchase-style record.
    virtual void AddHCRansom(int diamonds) = 0;
};

// What every battle reaches outside the model; bound once in the game. Any
// missing piece is simply skipped (tests, tools).
struct CombatServices {
    engine::di::SignalBus* SignalBus = nullptr;
    HeirloomRepository* Heirlooms = nullptr;
    ProgressEventSender Events;
    IBattleSounds* Sounds = nullptr;
    ICombatProfile* Profile = nullptr;
    Services::ITutorial* Tutorial = nullptr;
};

// An item and an amount paid for something.
struct CombatCost {
    std::string Id;
    float Amount = 0;
};
