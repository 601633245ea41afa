#pragma once

#include <memory>
#include <string>

#include "engine/ui/Math.h"

namespace engine {

// Pixels as the renderer keeps them (an SDL surface or texture); defined by the render layer.
struct TexturePixels;

// An image in memory, by the path it was loaded from.
class Texture2D {
public:
    std::string Name;
    // Resource path, "Sprites/Icons/gold" (no extension); empty for a texture made in code.
    std::string Path;
    int Width = 0;
    int Height = 0;
    // Null when the file could not be read: the renderer draws a placeholder.
    std::shared_ptr<TexturePixels> Pixels;
};

// A named rectangle of a texture, as images draw it.
class Sprite {
public:
    std::string Name;
    std::shared_ptr<Texture2D> Texture;
    // In texture pixels, origin at the texture's top left.
    Rect TextureRect;
    // Nine-slice borders in pixels: left, bottom, right, top.
    Vector4 Border;
    float PixelsPerUnit = 100;

    Vector2 Size() const { return TextureRect.Size(); }
    bool HasBorder() const { return Border.SqrMagnitude() > 0; }
};

}  // namespace engine
