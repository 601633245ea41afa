/*
 * Connects the battle code to the game's audio and the player's profile. The sound methods forward
 * to the scene's audio source, and the diamond methods add to profile totals.
 * ProvideCombatBindings adds one slot that binds the adapter under both of its interfaces, along
 * with CombatContext.
 */
#include "game/CombatBindings.h"

#include <string>
#include <tuple>

#include "combat/CombatContext.h"
#include "combat/military/MilitaryKeepers.h"
#include "economy/heirlooms/HeirloomRepository.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/services/ITutorial.h"
#include "framework/session/ISessionEvents.h"
#include "persistence/profile/PlayerDataHandler.h"
#include "ui/audio/AppAudioSource.h"

namespace Game {

void CombatOutsideAdapter::PlayBattleWin() {
    // Without an audio source the call does nothing; the other three sound methods behave the same
    // way.
    if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayBattleWin();
}

void CombatOutsideAdapter::PlayBattleHorn() {
    if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayBattleHorn();
}

void CombatOutsideAdapter::PlayBattleMusic() {
    if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayBattleMusic();
}

void CombatOutsideAdapter::StopBattleMusic() {
    if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->StopBattleMusic();
}

void CombatOutsideAdapter::AddHCExpedition(int diamonds) {
    PlayerDataHandler::Instance().PlayerData().HCExpedition += diamonds;
}

void CombatOutsideAdapter::AddHCRansom(int diamonds) {
    PlayerDataHandler::Instance().PlayerData().HCRansom += diamonds;
    // Unlike expedition diamonds, ransom diamonds are also recorded as an event. A float holds
    // each whole number exactly only up to 16,777,216.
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
    // Taking the addresses calls neither Instance; it makes this object file refer to both
    // keepers, so a linker does not leave them out of a static library as unreferenced.
    [[maybe_unused]] static const auto keepers = std::make_tuple(&MilitaryKeeper::Instance, &BattleKeeper::Instance);
}

}  // namespace Game
