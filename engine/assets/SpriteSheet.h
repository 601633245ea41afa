#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

// One image cut into named sprites. On disk: "<path>.png" and beside it
// "<path>.sheet.json" listing the rects (pixels, origin at the top left):
//
//     { "sprites": [
//         { "name": "icon_gold", "x": 0, "y": 0, "width": 64, "height": 64 },
//         { "name": "panel", "x": 64, "y": 0, "width": 48, "height": 48, "border": [16, 16, 16, 16] }
//     ] }
//
// "border" (left, bottom, right, top) and "pixelsPerUnit" are optional.
//
// A large sheet may be cut into pages, pictures beside it that decode in
// parallel: "<path>.png" is page 0, "pages" names the others by file name
// without extension, and a sprite's "page" says which picture it is on:
//
//     { "pages": ["Atlas_1"], "sprites": [ { "name": "big", "page": 1, "x": 0, ... } ] }
class SpriteSheet {
public:
    std::string Name;
    std::string Path;
    // Page 0.
    std::shared_ptr<Texture2D> Texture;
    std::vector<std::shared_ptr<Texture2D>> Pages;
    std::vector<std::shared_ptr<Sprite>> Sprites;

    // The first sprite with that name, ignoring letter case; null when none.
    std::shared_ptr<Sprite> Find(std::string_view name) const;
    // Same, with the exact spelling.
    std::shared_ptr<Sprite> FindExact(std::string_view name) const;
};

}  // namespace engine
