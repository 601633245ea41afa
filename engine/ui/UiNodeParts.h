#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine::detail {

// The UI components of one object that tree walks look at, found in one pass.
struct UiNodeParts {
    static constexpr int MaxGraphics = 4;
    Graphic* Graphics[MaxGraphics] = {};
    int GraphicCount = 0;
    Mask* EnabledMask = nullptr;
    Canvas* OwnCanvas = nullptr;
    // Canvas groups fold into these, in component order.
    template <typename F>
    void ForEachGroup(F&& visit) const {
        for (int i = 0; i < groupCount; ++i) visit(*groups[i]);
    }

    explicit UiNodeParts(const GameObject& go) {
        for (int i = 0; i < go.ComponentCount(); ++i) {
            Component* c = go.GetComponentAt(i);
            // All four derive from Component alone, so once the kind is known a static cast is exact.
            switch (KindOf(*c)) {
                case Kind::Graphic:
                    if (GraphicCount < MaxGraphics) Graphics[GraphicCount++] = static_cast<Graphic*>(c);
                    break;
                case Kind::Group:
                    if (c->Enabled() && groupCount < MaxGraphics) groups[groupCount++] = static_cast<CanvasGroup*>(c);
                    break;
                case Kind::Mask:
                    if (c->Enabled() && !EnabledMask) EnabledMask = static_cast<Mask*>(c);
                    break;
                case Kind::Canvas: OwnCanvas = static_cast<Canvas*>(c); break;
                case Kind::Other: break;
            }
        }
    }

private:
    enum class Kind : uint8_t { Other, Graphic, Group, Mask, Canvas };
    // The kind depends on the dynamic type only: worked out once per class (walks run on the main thread).
    static Kind KindOf(Component& c) {
        static std::unordered_map<const std::type_info*, Kind> kinds;
        const std::type_info* type = &typeid(c);
        auto it = kinds.find(type);
        if (it != kinds.end()) return it->second;
        Kind kind = dynamic_cast<Graphic*>(&c)       ? Kind::Graphic
                    : dynamic_cast<CanvasGroup*>(&c) ? Kind::Group
                    : dynamic_cast<Mask*>(&c)        ? Kind::Mask
                    : dynamic_cast<Canvas*>(&c)      ? Kind::Canvas
                                                     : Kind::Other;
        kinds.emplace(type, kind);
        return kind;
    }

    CanvasGroup* groups[MaxGraphics] = {};
    int groupCount = 0;
};

}  // namespace engine::detail
