#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/keepers/KeeperEvent.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The global production boost's countdown above the raw resources, from the
// "BoostTime" item; hidden while no boost runs.
class ProductionBoostSetter : public engine::Component {
public:
    KeeperEvent<bool> ActivateBoostEvent;
    engine::Handle<engine::Text> TimeText;
    engine::Handle<engine::Image> BoostGlow;

    // Reads "BoostTime"; the timer calls it four times a second.
    void Tick();
    void Activate(bool shown);
    bool Shown() const { return _doWeShow; }
    const std::string& ProdText() const { return prodText; }
    // "m:ss" below an hour, "hh:mm:ss" from one hour on.
    static std::string TimeLeftText(float seconds);

    static void Describe(engine::reflect::TypeBuilder<ProductionBoostSetter>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool _doWeShow = false;
    bool started = false;
    std::string prodText;
    uint64_t tickHandle = 0;
};
