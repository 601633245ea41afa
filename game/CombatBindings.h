#pragma once

#include "combat/CombatServices.h"

namespace Bootstrap {
class BindingTable;
}

namespace Game {

// The battles' reach into the game's audio and the profile.
class CombatOutsideAdapter final : public IBattleSounds, public ICombatProfile {
public:
    void PlayBattleWin() override;
    void PlayBattleHorn() override;
    void PlayBattleMusic() override;
    void StopBattleMusic() override;
    void AddHCExpedition(int diamonds) override;
    void AddHCRansom(int diamonds) override;
};

// The combat context and its adapter, in their own slots.
void ProvideCombatBindings(Bootstrap::BindingTable& table);
void KeepCombatKeepersLinked();

}  // namespace Game
