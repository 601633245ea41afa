#pragma once

#include "engine/rx/Subscription.h"
#include "framework/time/BaseGameTickRule.h"

namespace Data {
class DataManager;
}

namespace Services::GameRules {

// When the profile is written and when it is also uploaded: a save request
// marks it, a 30 s timer marks it too, and the next game tick serves the mark
// (uploading once 120 s of tick time have passed). Server-save requests and
// focus changes save at once. Main thread only.
class SavePlayerDataRule : public BaseGameTickRule {
public:
    SavePlayerDataRule() = default;
    SavePlayerDataRule(Data::DataManager& dataManager, engine::di::SignalBus& signalBus);
    ~SavePlayerDataRule() override;

    void Construct(Data::DataManager& dataManager, engine::di::SignalBus& signalBus);
    void Initialize() override;
    using BaseGameTickRule::GameTick;

    bool NeedRemoteSave() const { return _serverTimePassed >= ServerSaveInterval; }
    bool NeedSave() const { return _needSave; }
    float ServerTimePassed() const { return _serverTimePassed; }

    void DoSave();
    void DoLocalSave();
    void DoServerSave();

protected:
    void GameTick() override;

private:
    engine::di::SignalBus* _signalBus = nullptr;
    Data::DataManager* _dataManager = nullptr;
    bool _needSave = false;
    float _serverTimePassed = 0;

public:
    float ServerSaveInterval = 120;
    float AutoSaveInterval = 30;

private:
    engine::Subscription autoSaveTimer;
};

}  // namespace Services::GameRules
