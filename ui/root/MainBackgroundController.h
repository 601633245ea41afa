#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "framework/singletons/TesselSingleton.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// Swaps the main background between the normal and the legacy picture.
class MainBackgroundController final : public TesselSingleton<MainBackgroundController> {
public:
    enum class Type { Base = 0, Legacy = 1 };

    std::shared_ptr<engine::Sprite> _base;
    std::shared_ptr<engine::Sprite> _legacy;

    // The live controller of the loaded scenes, or null; never makes one.
    static MainBackgroundController* Current();

    void SetBackgroundImageType(Type type);
    void SetSprite(const std::shared_ptr<engine::Sprite>& sprite);
    Type CurrentType() const { return current; }

    static void Describe(engine::reflect::TypeBuilder<MainBackgroundController>& type);

protected:
    void Awake() override;

private:
    engine::Handle<engine::Image> _backImage;
    Type current = Type::Base;
};
