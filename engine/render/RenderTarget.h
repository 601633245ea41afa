#pragma once

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

struct TexturePixels;

// Where frames are drawn: an SDL 2D renderer and the pixels it ends in.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    SDL_Renderer* Renderer() const { return renderer_; }
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The frame drawn so far (before Present), as RGBA32 pixels; null on failure.
    virtual std::shared_ptr<TexturePixels> Capture() = 0;
    virtual void Present() {}

protected:
    SDL_Renderer* renderer_ = nullptr;
};

// An RGBA32 surface in memory with SDL's software renderer: exact pixels, no display needed.
class SoftwareTarget final : public RenderTarget {
public:
    // Null (error set) when the surface or renderer cannot be made.
    static std::unique_ptr<SoftwareTarget> Create(int width, int height, std::string* error = nullptr);
    ~SoftwareTarget() override;

    int Width() const override;
    int Height() const override;
    std::shared_ptr<TexturePixels> Capture() override;
    SDL_Surface* Surface() const { return surface_; }
    // 0xRRGGBBAA of one pixel of the frame (0 outside).
    uint32_t PixelAt(int x, int y) const;
    // The surface a software target's renderer draws on (null for any other renderer),
    // so a renderer given only the SDL_Renderer can write the pixels itself.
    static SDL_Surface* SurfaceOf(SDL_Renderer* renderer);

    struct Key {};
    explicit SoftwareTarget(Key) {}

private:
    SDL_Surface* surface_ = nullptr;
};

// A resizable desktop window with SDL's default renderer for it.
class WindowTarget final : public RenderTarget {
public:
    static std::unique_ptr<WindowTarget> Create(const std::string& title, int width, int height, std::string* error = nullptr);
    ~WindowTarget() override;

    int Width() const override;
    int Height() const override;
    std::shared_ptr<TexturePixels> Capture() override;
    void Present() override;
    SDL_Window* Window() const { return window_; }

    struct Key {};
    explicit WindowTarget(Key) {}

private:
    SDL_Window* window_ = nullptr;
};

}  // namespace engine
