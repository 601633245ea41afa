/*
 * Shows one of two background pictures on the image that sits on the same object. Awake caches
 * that image, and choosing a type records it and hands the matching picture on.
 */
#include "ui/root/MainBackgroundController.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"

MainBackgroundController* MainBackgroundController::Current() {
    // Instance() is reached only once an instance exists; until then a search of the scene has to
    // find the controller.
    if (isInstanceInited()) return Instance();
    return engine::FindObjectOfType<MainBackgroundController>();
}

void MainBackgroundController::Awake() { _backImage = GetComponent<engine::Image>(); }

void MainBackgroundController::SetBackgroundImageType(Type type) {
    switch (type) {
        case Type::Legacy:
            current = type;
            SetSprite(_legacy);
            break;
        case Type::Base:
            current = type;
            SetSprite(_base);
            break;
    }
}

void MainBackgroundController::SetSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    engine::Image* image = _backImage.Get();
    // A picture already on the image is not set again, so repeated calls cost only a comparison.
    if (image && image->GetSprite() != sprite) image->SetSprite(sprite);
}

void MainBackgroundController::Describe(engine::reflect::TypeBuilder<MainBackgroundController>& type) {
    type.Field("_base", &MainBackgroundController::_base).Field("_legacy", &MainBackgroundController::_legacy);
}

REGISTER_TEMPLATE_COMPONENT(MainBackgroundController);
