/*
 * Fades out and removes a white cover. CreateIn makes the cover from its template;
 * WhiteOutCanvasService then finds the live one for each call and passes the request on, so its
 * callers hold no pointer to an object that destroys itself. Both the slow fade and the immediate
 * close end by destroying the cover's object.
 */
#include "tutorial/intro/WhiteOutCanvas.h"

#include <string>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

void WhiteOutCanvas::StartFading() {
    // The flag is never lowered again, as the fade ends with the object itself; repeated calls
    // cannot add a second coroutine and double the speed.
    if (fading) return;
    fading = true;
    engine::Debug::Log("[WhiteOutCanvas] fading");
    StartCoroutine(Fade());
}

engine::Routine WhiteOutCanvas::Fade() {
    // At the default speed of 0.2 an opaque cover takes about five seconds. The last step may take
    // alpha below 0, which the test catches on the next frame. Without an image the loop ends and
    // the object is still destroyed.
    while (engine::Image* image = whiteOut.Get()) {
        engine::Color colour = image->GetColor();
        if (colour.a <= 0) break;
        colour.a -= engine::Time::DeltaTime() * speed;
        image->SetColor(colour);
        co_await engine::NextFrame();
    }
    engine::Destroy(&GetGameObject());
}

void WhiteOutCanvas::CloseFading() {
    engine::Debug::Log("[WhiteOutCanvas] closed");
    engine::Destroy(&GetGameObject());
}

WhiteOutCanvas* WhiteOutCanvas::CreateIn(engine::GameObject& parent) {
    const auto original = engine::Resources::Load<engine::Template>(TemplatePath);
    if (!original) {
        engine::Debug::LogError(std::string("[WhiteOutCanvas] no template at ") + TemplatePath);
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*original, &parent);
    // The search includes inactive children. A template that holds no WhiteOutCanvas also gives
    // null, though its object has been created.
    return object ? object->GetComponentInChildren<WhiteOutCanvas>(true) : nullptr;
}

void WhiteOutCanvas::Describe(engine::reflect::TypeBuilder<WhiteOutCanvas>& type) {
    type.Field("whiteOut", &WhiteOutCanvas::whiteOut).Field("speed", &WhiteOutCanvas::speed);
}

REGISTER_TEMPLATE_COMPONENT(WhiteOutCanvas);

namespace {

// Passes over a cover whose destruction is already pending, so a request made right after a close
// does not reach the one on its way out.
WhiteOutCanvas* LiveCover() {
    for (WhiteOutCanvas* canvas : engine::FindObjectsOfType<WhiteOutCanvas>())
        if (!canvas->GetGameObject().IsDestroyPending()) return canvas;
    return nullptr;
}

}  // namespace

void WhiteOutCanvasService::StartFading() {
    if (WhiteOutCanvas* canvas = LiveCover()) {
        canvas->StartFading();
    } else {
        engine::Debug::Log("[WhiteOutCanvas] no canvas to fade");
    }
}

void WhiteOutCanvasService::CloseFading() {
    if (WhiteOutCanvas* canvas = LiveCover()) canvas->CloseFading();
}
