#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "framework/keepers/KeeperEvent.h"
#include "tutorial/TutorialOverlay.h"

namespace engine {
class Sprite;
}
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// A slideshow: each picture brightens, stays, darkens, and the next follows;
// holding the pointer moves on early. Finished is raised after the last.
class IntroOverlay : public Overlay {
public:
    KeeperEvent<> Finished;
    float SwitchTime = 3;
    float DarkeningTime = 1;
    float AnimationSpeed = 2;
    std::vector<std::shared_ptr<engine::Sprite>> Images;
    engine::Handle<engine::Image> ImageHolder;
    bool showing = false;
    int32_t _currentImage = 0;
    float _elapsed = 0;

    static void Describe(engine::reflect::TypeBuilder<IntroOverlay>& type);

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool started = false;
};
