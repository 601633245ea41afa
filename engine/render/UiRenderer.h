#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/SoftRaster.h"
#include "engine/ui/Font.h"
#include "engine/ui/Math.h"
#include "engine/ui/UiDrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;

namespace engine {

class Canvas;
class Image;
class ParticleSystem;
class RawImage;
class Sprite;
class Text;
class WorkerPool;
struct TexturePixels;

// Draws the UI tree with an SDL 2D renderer (window or software surface).
// World space of a screen-space canvas is screen pixels with y up; the output
// may be another size, and is then scaled. GPU copies of textures and of text
// runs (one per string, font, pixel size and style; tinted when drawn) are
// kept while they are used and dropped a few seconds after.
//
// Materials: an Image whose material's Shader is "UI/Cutout" draws its colour
// over its rect except for up to two holes, one per vector parameter
// "_PosMod" and "_PosMod2" = (0.5 - cx, 0.5 - cy, 1 / w, 1 / h), a hole of
// size (w, h) centred on (cx, cy) in viewport units (0..1, origin bottom
// left), shaped by the alpha of the texture "_HightlightTex" (a full rect
// without one). "UI/Grayscale" draws the sprite in shades of grey.
// "UI/AlphaMask" multiplies the image's alpha by the alpha of the texture
// "_MaskTex" (a full rect without one) read at uv x (_ScaleX, _ScaleY) +
// (_OffsetX, _OffsetY), uv being 0..1 over the image from its bottom left;
// scales never set read 1, and the mask is clear outside 0..1. Other shaders
// draw plainly.
//
// Particles: after each canvas's graphics come the live particles of the
// active ParticleSystems under it, each a square of its size and colour showing
// the system's ParticleSprite, else the sprite at SpriteName, else a plain fill.
//
// On a software surface of its own (SoftwareTarget) the picture stays between
// frames, so RenderFrame redraws only where this frame's drawing differs from
// the last one's; the result is the same picture a full redraw makes. There
// plain copies and fills are drawn by our own rasterizer straight into the
// surface, in horizontal bands on a few threads; SDL draws the rest in order.
class UiRenderer {
public:
    // renderer is not owned and must outlive this.
    explicit UiRenderer(SDL_Renderer* renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Clears to clear, then draws every active canvas (UiDrawList::Collect).
    void RenderFrame(Color clear = Color(0, 0, 0, 1));
    // Draws items as they are; world units map to the output through Screen's size.
    void Draw(const std::vector<UiDrawItem>& items);

    struct Stats {
        int Items = 0;
        int Placeholders = 0;
        int TextRuns = 0;
        int TexturesCreated = 0;
        int Particles = 0;
        // What reached the surface: the whole frame, or only the pixels that changed.
        bool FullRedraw = false;
        int RedrawnRects = 0;
        long long RedrawnPixels = 0;
        // On a surface we draw ourselves: the calls SDL still drew, and the runs of ours between them.
        int SdlCalls = 0;
        int DirectRuns = 0;
    };
    const Stats& LastFrame() const { return stats_; }
    std::size_t CachedTextures() const { return textures_.size() + texts_.size(); }
    // Off: every RenderFrame redraws the whole output (as it must where the picture is not kept).
    void SetPartialRedraw(bool on);
    // Off: SDL draws everything, as on any other target. On by default on a software target.
    void SetDirectDrawing(bool on);
    // Threads that draw the bands of a big area (1: the calling thread alone).
    void SetDrawThreads(int threads);

private:
    struct Quad;
    struct Command;
    struct CommandList;
    struct CachedTexture {
        SDL_Texture* Texture = nullptr;
        uint64_t Version = 0;
        int Width = 0;
        int Height = 0;
        uint64_t LastFrame = 0;
    };
    using TextKey = std::tuple<const Font*, int, int, std::string>;

    void DrawItem(const UiDrawItem& item);
    void DrawImage(const Image& image, const Quad& quad, Color tint);
    void DrawRawImage(const RawImage& image, const Quad& quad, Color tint);
    void DrawText(const Text& text, const Quad& quad, Color tint);
    void DrawPlaceholder(const std::string& name, const Quad& quad, Color tint);
    void DrawCutout(const Image& image, const Quad& quad, Color tint);
    void DrawAlphaMask(const Image& image, const Quad& quad, Color tint);
    void BeginFrame();
    void EndFrame();
    void DrawParticles(Canvas& canvas);
    std::shared_ptr<Sprite> ParticleSpriteOf(const ParticleSystem& system);
    std::shared_ptr<TexturePixels> GrayscaleOf(const std::shared_ptr<TexturePixels>& pixels);
    // Draws the part src (texture pixels) of texture onto the part of quad between fractions f0 and f1 (x right, y down).
    void DrawPiece(SDL_Texture* texture, float sx, float sy, float sw, float sh, const Quad& quad, Vector2 f0, Vector2 f1,
                   Color tint);
    void FillPiece(const Quad& quad, Vector2 f0, Vector2 f1, Color tint);
    void DrawSliced(SDL_Texture* texture, Rect src, Vector4 border, const Quad& quad, Vector2 localSize, Color tint);
    SDL_Texture* TextureFor(const std::shared_ptr<TexturePixels>& pixels);
    SDL_Texture* TextTexture(const Font& font, int pixelSize, FontStyle style, const std::string& text, int& w, int& h);
    SDL_Texture* RoundedBox();
    void Evict();

    // Drawing is recorded during a frame and sent to SDL at its end, all of it or only what changed.
    void SetClip(const SDL_Rect* clip);
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, Color tint, bool blend, int flip = 0);
    void CopyRotated(SDL_Texture* texture, const SDL_Rect& src, float x, float y, float w, float h, double angle,
                     bool mirrored, Color tint);
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                  Color tint, bool blend);
    void Fill(const SDL_Rect& rect, Color color);
    void Push(Command& command);
    void Submit(bool clear, Color clearColor);
    void Run(const Command& command, const CommandList& list, const SDL_Rect* within);
    uint64_t IdOf(SDL_Texture* texture);
    // Our own drawing of a whole area, clear colour first when given; SDL's calls in between, in order.
    void DrawDirect(const CommandList& list, SoftBox area, const uint32_t* clear);
    void RunBands(SoftBox area, const std::function<void(SoftBox)>& draw);
    // Textures leave only after the frame that may still draw them has been sent.
    void Retire(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    uint64_t frame_ = 0;
    Stats stats_;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    std::map<TextKey, CachedTexture> texts_;
    struct Derived {
        std::vector<float> Key;
        std::shared_ptr<TexturePixels> Pixels;
        uint64_t LastFrame = 0;
    };
    // Pictures made on the CPU for material effects, by the graphic or texture they serve.
    std::unordered_map<const void*, Derived> cutouts_;
    std::unordered_map<uint64_t, Derived> grayscales_;
    std::unordered_map<const void*, Derived> alphaMasks_;
    // Sprites looked up by particle systems' SpriteName (null: not found); forgotten at each eviction.
    std::unordered_map<std::string, std::shared_ptr<Sprite>> particleSprites_;
    SDL_Texture* roundedBox_ = nullptr;

    // The software renderer blends an unscaled copy several times faster than it
    // scales and blends at once, so a piece drawn at another size is scaled once
    // and kept. Keyed by the texture, the source rect and the drawn size.
    struct ScaledKey {
        SDL_Texture* Texture;
        int X, Y, W, H, DrawW, DrawH;
        bool operator<(const ScaledKey& o) const {
            return std::tie(Texture, X, Y, W, H, DrawW, DrawH) < std::tie(o.Texture, o.X, o.Y, o.W, o.H, o.DrawW, o.DrawH);
        }
    };
    struct ScaledPiece {
        SDL_Texture* Texture = nullptr;
        uint64_t LastFrame = 0;
    };
    // Pictures without a transparent pixel are copied, not blended, when drawn untinted in alpha.
    std::unordered_map<SDL_Texture*, bool> opaque_;
    bool Opaque(SDL_Texture* texture) const {
        auto it = opaque_.find(texture);
        return it != opaque_.end() && it->second;
    }
    SDL_Texture* ScaledCopy(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
    // A texture about to change or go: its scaled copies go first.
    void ForgetScaled(SDL_Texture* texture);
    void ForgetAllScaled();
    std::map<ScaledKey, ScaledPiece> scaled_;
    std::size_t scaledBytes_ = 0;
    int softwareRenderer_ = -1;  // unknown until the first draw

    std::unique_ptr<CommandList> current_;
    std::unique_ptr<CommandList> previous_;
    bool partial_ = false;
    bool clipped_ = false;
    int clip_[4] = {0, 0, 0, 0};
    // Ids never come back, unlike texture addresses; a texture gets a new one when its pixels change.
    std::unordered_map<SDL_Texture*, uint64_t> textureIds_;
    uint64_t nextTextureId_ = 1;
    std::vector<SDL_Texture*> retired_;

    // What our rasterizer reads for a texture: its pixels, kept alive here.
    struct SoftImage {
        std::shared_ptr<const void> Keep;
        // Pixels that may be rewritten: usable only while their surface and version are the ones the texture has.
        const TexturePixels* Source = nullptr;
        SDL_Surface* Surface = nullptr;
        uint64_t Version = 0;
        SoftPixels View;
        std::vector<int> Spans;
    };
    void RememberPixels(SDL_Texture* texture, const std::shared_ptr<TexturePixels>& pixels);
    const SoftImage* SoftImageOf(const Command& c) const;
    std::unordered_map<SDL_Texture*, SoftImage> softImages_;
    SDL_Surface* surface_ = nullptr;  // the software target's, while we draw on it ourselves
    SDL_Surface* ownSurface_ = nullptr;
    int drawThreads_ = 1;
    std::unique_ptr<WorkerPool> pool_;
};

}  // namespace engine
