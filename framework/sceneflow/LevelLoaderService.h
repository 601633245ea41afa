#pragma once

#include <memory>
#include <optional>

#include "engine/di/SignalBus.h"
#include "engine/rx/Subscription.h"
#include "framework/config/LevelRegistry.h"
#include "framework/context/DisposableService.h"

namespace Services {

// Loads the scenes of level-registry rows, reporting progress and completion.
class LevelLoaderService final : public Utils::DisposableService {
public:
    // The reload path waits this long before loading the asked-for level.
    static constexpr double UnloadDelaySeconds = 0.3;

    LevelLoaderService() = default;
    ~LevelLoaderService() override;

    void Construct(engine::di::SignalBus& signalBus);
    void Dispose() override;

    void LoadLevel(const Data::LevelData& level);

    const std::optional<Data::LevelData>& LoadedLevel() const { return _loadedLevel; }

private:
    void LoadAsync();
    void UnloadAndLoadAsync();
    static bool IsOpen(const Data::LevelData& level);

    std::optional<Data::LevelData> _loadedLevel;
    std::optional<Data::LevelData> _nextLevel;
    engine::di::SignalBus* _signalBus = nullptr;
    engine::Subscription _loadingOperation;
};

}  // namespace Services
