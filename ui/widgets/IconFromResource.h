#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// Shows a resource's icon on the image of its own object.
class IconFromResource : public engine::Component {
public:
    std::string ResourceId;

    static void Describe(engine::reflect::TypeBuilder<IconFromResource>& type);

protected:
    // Once, when the object first becomes active (the icon of a resource does not change).
    void Start() override;
};

// Scrolls a raw image's texture sideways without end.
class ImageUVController : public engine::Component {
public:
    float speed = 0;
    engine::Handle<engine::RawImage> _image;

    static void Describe(engine::reflect::TypeBuilder<ImageUVController>& type);

protected:
    void Update() override;
};
