/*
 * Decides when the profile is saved and when it is uploaded too. Requests and the timer only set a
 * flag, so several of them before a tick cost one save; the tick clears the flag and hands the
 * work to the data manager's periodic save. Focus changes, quitting and server requests skip the
 * flag and save directly. Construct must come before Initialize, which needs the signal bus and
 * the interval.
 */
#include "persistence/save/SavePlayerDataRule.h"

#include "engine/di/SignalBus.h"
#include "engine/rx/Rx.h"
#include "framework/signals/GameSignals.h"
#include "framework/signals/ProgressSignals.h"
#include "persistence/save/DataManager.h"

namespace Services::GameRules {

SavePlayerDataRule::SavePlayerDataRule(Data::DataManager& dataManager, engine::di::SignalBus& signalBus) {
    Construct(dataManager, signalBus);
}

SavePlayerDataRule::~SavePlayerDataRule() { autoSaveTimer.Dispose(); }

void SavePlayerDataRule::Construct(Data::DataManager& dataManager, engine::di::SignalBus& signalBus) {
    _dataManager = &dataManager;
    _signalBus = &signalBus;
    ServerSaveInterval = 120;
    AutoSaveInterval = 30;
    BindToTick(signalBus);
}

void SavePlayerDataRule::Initialize() {
    if (!_signalBus) return;
    _signalBus->DeclareSignal<Signals::ProgressSignals::SaveRequest>();
    _signalBus->DeclareSignal<Signals::ProgressSignals::ServerSaveRequest>();
    _signalBus->DeclareSignal<GameSignals::GameFocus>();
    _signalBus->DeclareSignal<GameSignals::GameQuit>().OptionalSubscriber();
    autoSaveTimer.Dispose();
    // The interval is read once here, so a later change to AutoSaveInterval has no effect until
    // Initialize runs again.
    autoSaveTimer = engine::rx::Interval(AutoSaveInterval).Subscribe([this](int64_t) { _needSave = true; });
    _signalBus->Subscribe<Signals::ProgressSignals::SaveRequest>([this] { _needSave = true; }).AddTo(*this);
    _signalBus->Subscribe<Signals::ProgressSignals::ServerSaveRequest>([this] { DoServerSave(); }).AddTo(*this);
    _signalBus
        ->Subscribe<GameSignals::GameFocus>([this](const GameSignals::GameFocus& focus) {
            if (focus.Focus)
                DoServerSave();
            else
                DoLocalSave();
        })
        .AddTo(*this);
    // Closing the game must not lose the play since the last periodic save.
    _signalBus->Subscribe<GameSignals::GameQuit>([this] { DoLocalSave(); }).AddTo(*this);
}

void SavePlayerDataRule::GameTick() {
    _serverTimePassed += DeltaTime();
    if (!_needSave) return;
    // Cleared before saving, so a request raised during the save stays marked for the next tick.
    _needSave = false;
    DoSave();
}

void SavePlayerDataRule::DoSave() {
    // With saves every 30 s and ticks keeping pace, the counter reaches 120 at about the fourth
    // save, which uploads and starts the count again.
    const bool upload = NeedRemoteSave();
    _dataManager->SaveProfile(upload);
    if (upload) _serverTimePassed = 0;
}

// Leaves the upload counter alone, so an upload that is due stays due.
void SavePlayerDataRule::DoLocalSave() { _dataManager->SaveProfileNow(false); }

void SavePlayerDataRule::DoServerSave() {
    _dataManager->SaveProfileNow(true);
    _serverTimePassed = 0;
}

}  // namespace Services::GameRules
