/*
 * Sets a resource's icon on an image and scrolls a raw image's texture. The icon is resolved once,
 * from ResourceId to a row and from its IconId to a sprite, while the scroll advances on every
 * Update.
 */
#include "ui/widgets/IconFromResource.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"

void IconFromResource::Start() {
    auto row = ResourcesKeeper::Instance().GetById(ResourceId);
    // With no row or no image, the sprite already on the object stays.
    if (!row) return;
    auto* image = GetGameObject().GetComponent<engine::Image>();
    if (!image) return;
    image->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(row->IconId, true, false));
}

void IconFromResource::Describe(engine::reflect::TypeBuilder<IconFromResource>& type) {
    type.Field("ResourceId", &IconFromResource::ResourceId);
}

void ImageUVController::Update() {
    engine::RawImage* image = _image.Get();
    if (!image) return;
    engine::Rect uv = image->UvRect();
    // Scaling by frame time keeps the speed independent of the frame rate: speed 0.5 over 0.02 s
    // moves x by 0.01.
    uv.x += speed * engine::Time::DeltaTime();
    image->SetUvRect(uv);
}

void ImageUVController::Describe(engine::reflect::TypeBuilder<ImageUVController>& type) {
    type.Field("speed", &ImageUVController::speed).Field("_image", &ImageUVController::_image);
}

REGISTER_TEMPLATE_COMPONENT(IconFromResource);
REGISTER_TEMPLATE_COMPONENT(ImageUVController);
