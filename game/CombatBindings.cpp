#include "game/CombatBindings.h"

#include <string>
#include <tuple>

#include "combat/CombatContext.h"
#include "combat/military/MilitaryKeepers.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/BindingTable.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "ui/audio/AppAudioSource.h"

namespace Game {

void CombatOutsideAdapter::PlayBattleWin() {
    if (AppAudioSource::isInstanceInited()) AppAudioSource::Instance()->PlayBattleWin();
}

void CombatOutsideAdapter::AddHCExpedition(int diamonds) {
    PlayerDataHandler::Instance().PlayerData().HCExpedition += diamonds;
}

void CombatOutsideAdapter::AddHCRansom(int diamonds) {
    PlayerDataHandler::Instance().PlayerData().HCRansom += diamonds;
    PlayerDataHandler::Instance().AddHCPurchaseEvent("HCRansom", static_cast<float>(diamonds), "HCRansom");
}

void ProvideCombatBindings(Bootstrap::BindingTable& table) {
    using engine::di::Container;
    table.Add({"MainInstaller", std::string(Bootstrap::Steps::NeighbourServices), "Combat", [](Container& c) {
                   c.Bind<CombatOutsideAdapter>().WithInterfaces<IBattleSounds, ICombatProfile>().AsSingle();
                   c.Bind<CombatContext>().AsSingle();
               }});
}

void KeepCombatKeepersLinked() {
    [[maybe_unused]] static const auto keepers = std::make_tuple(&MilitaryKeeper::Instance, &BattleKeeper::Instance);
}

}  // namespace Game
