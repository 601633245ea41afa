#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "framework/services/IWhiteOutCanvas.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The white cover over a new game's first seconds.
class WhiteOutCanvas : public engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefabs/WhiteOutCanvas";

    engine::Handle<engine::Image> whiteOut;
    float speed = 0.2f;  // alpha per second

    // Lowers the cover's alpha every frame; at 0 the cover's object goes.
    void StartFading();
    // The cover goes at once.
    void CloseFading();

    // The cover from its template, over everything under parent; null (logged) without one.
    static WhiteOutCanvas* CreateIn(engine::GameObject& parent);
    static void Describe(engine::reflect::TypeBuilder<WhiteOutCanvas>& type);

private:
    engine::Routine Fade();
    bool fading = false;
};

// What App asks of the cover, passed to the live one; nothing when there is none.
class WhiteOutCanvasService final : public View::IWhiteOutCanvas {
public:
    void StartFading() override;
    void CloseFading() override;
};
