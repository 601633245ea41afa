/*
 * Draws UI items and particles through an SDL renderer by recording a frame as a list of commands
 * first and running the list afterwards. RenderFrame and Draw both go through BeginFrame, the
 * drawing methods, Submit and EndFrame, in that order. The drawing methods turn items into quads,
 * cut these into pieces and call Copy, CopyRotated, Geometry or Fill, which hand a command to
 * Push. Submit compares the list with the last frame's and redraws the changed boxes or
 * everything, through SDL or through a rasterizer that writes straight to the surface. Textures
 * are cached across frames, and one given up during a frame waits in retired_ until EndFrame,
 * because recorded commands may still point to it.
 */
#include "engine/render/UiRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstddef>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Threads.h"
#include "engine/render/LogOnce.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TexturePixels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr float pi = 3.14159265358979323846f;
// Unused GPU copies go after this many frames (about five seconds at 60 fps).
constexpr uint64_t keepFrames = 300;
// Side and corner radius of the placeholder's box. The radius must stay below half the side, so
// that a middle is left to stretch: here 32 - 2 * 12 = 8 pixels.
constexpr int boxSize = 32;
constexpr int boxRadius = 12;
// Multiplied with the item's tint. Its alpha of 1 leaves the item's own alpha as it is, so a
// placeholder fades along with its item.
const Color placeholderTint(0.92f, 0.42f, 0.72f, 1.f);
// Masked pictures are remade on the CPU whenever their parameters move; this bounds the work.
constexpr int maxMaskSide = 256;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Every pixel fully opaque (RGBA32 pictures).
bool AllOpaque(SDL_Surface* surface) {
    // False is the cautious answer for a missing surface or another format: the texture is then
    // blended, which costs time but loses nothing, while a wrong true would drop transparency.
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

SDL_Color ToSdl(Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Live systems in the tree of a canvas, leaving out nested canvases that sort on their own.
void CollectParticleSystems(GameObject& go, bool isRoot, std::vector<ParticleSystem*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!go.ActiveInHierarchy()) return;
    // The root is exempt because it may override sorting itself, and would otherwise stop its own
    // walk before it began.
    if (!isRoot) {
        for (Canvas* canvas : go.GetComponents<Canvas>())
            if (canvas->Enabled() && canvas->OverrideSorting()) return;
    }
    for (ParticleSystem* system : go.GetComponents<ParticleSystem>())
        if (system->IsActiveAndEnabled() && system->ParticleCount() > 0) out.push_back(system);
    // A parent's systems are added before those of its children, and DrawParticles draws in this
    // order, so children appear on top.
    for (int i = 0; i < go.ChildCount(); ++i) CollectParticleSystems(*go.GetChild(i), false, out);
}

}  // namespace

// A drawn rect in output pixels: top-left corner and the edges to the top-right (U) and bottom-left (V) corners.
struct UiRenderer::Quad {
    // U and V are edge vectors, not points. They need not be at right angles or of any given
    // direction, so a quad may be turned, mirrored or sheared, and DrawPiece picks its way of
    // drawing from them.
    Vector2 TopLeft;
    Vector2 U;
    Vector2 V;
    // Maps fractions of the rect to output pixels. With TopLeft (10, 20), U (100, 0) and V (0,
    // 40), the point (0.5, 0.5) is (60, 40). Fractions beyond 0 to 1 give points outside the quad,
    // which text that overhangs its rect makes use of.
    Vector2 At(float fx, float fy) const { return TopLeft + U * fx + V * fy; }
};

// One SDL draw call with all the state it depends on. Two equal commands on
// equal pixels leave equal pixels, which is what partial redraws rest on.
struct UiRenderer::Command {
    // Copy and Fill work on whole-pixel rects in Dst, CopyRotated on the float rect in FDst with
    // Angle. FillGeometry is Geometry without a texture, its colours being in the vertices.
    enum class Op : uint8_t { Copy, CopyRotated, Geometry, Fill, FillGeometry };
    // Compared and hashed as bytes, so no byte of it, padding included, may be left unset.
    static Command Blank() {
        Command c;
        // This also clears the padding between fields, which the member initializers need not
        // touch. Fields whose start value is not zero have to be set again below it.
        std::memset(static_cast<void*>(&c), 0, sizeof c);
        c.R = c.G = c.B = c.A = 255;
        c.ExactWhenClipped = true;
        return c;
    }
    // The order of the fields matters. Push and Submit treat the bytes from Kind up to Hash as one
    // block, so a field that decides what is drawn has to stand between the two, and one that does
    // not belongs after Hash.
    Op Kind = Op::Copy;
    uint8_t Blend = 0;  // 1: blended
    uint8_t Flip = 0;
    uint8_t Clipped = 0;
    uint8_t R = 255, G = 255, B = 255, A = 255;
    // A number instead of the pointer, because SDL may place a new texture at the address of a
    // destroyed one, and because the pixels behind one pointer may change. IdOf hands the numbers
    // out.
    uint64_t TextureId = 0;
    int Src[4] = {0, 0, 0, 0};
    int Dst[4] = {0, 0, 0, 0};
    float FDst[4] = {0, 0, 0, 0};
    double Angle = 0;
    int Clip[4] = {0, 0, 0, 0};
    // Ranges in the arrays of the list this command is in. The start positions lie in the compared
    // block too, so geometry counts as equal only if it also sits at the same offsets in both
    // lists.
    uint32_t FirstVertex = 0, VertexCount = 0, FirstIndex = 0, IndexCount = 0;
    // Quick first test when two commands are compared. A difference settles the matter, while
    // equal hashes still need the full comparison.
    uint64_t Hash = 0;
    // Not compared: the texture behind TextureId, the pixels the call can reach (x0, y0, x1, y1),
    // and whether a part of it, clipped, draws exactly the pixels of the whole (scaled and rotated copies do not).
    SDL_Texture* Texture = nullptr;
    int Bounds[4] = {0, 0, 0, 0};
    bool ExactWhenClipped = true;
};

// Commands of a frame with the geometry they share. They refer to it by position and not by
// pointer, since both arrays may move in memory while the frame is being recorded.
struct UiRenderer::CommandList {
    std::vector<Command> Commands;
    std::vector<SDL_Vertex> Vertices;
    std::vector<int> Indices;
    int Width = 0, Height = 0;
    uint32_t Clear = 0;
    // Width, Height and Clear stay as they are. Callers who want the next frame drawn whole
    // therefore also set Width to 0, which differs from the width of a real output.
    void Reset() {
        Commands.clear();
        Vertices.clear();
        Indices.clear();
    }
};

namespace {

using Box = std::array<int, 4>;  // x0, y0, x1, y1, empty when x1 <= x0 or y1 <= y0

bool Empty(const Box& b) { return b[2] <= b[0] || b[3] <= b[1]; }
// Boxes that do not meet give a box with its edges the wrong way round, which Empty recognizes:
// {0, 0, 10, 10} and {20, 0, 30, 10} give {20, 0, 10, 10}. Test the result with Empty before using
// it as a size.
Box Intersect(const Box& a, const Box& b) {
    return {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]), std::min(a[3], b[3])};
}
// The smallest box around both, including any gap between them. An empty box still takes part with
// its edges, so leave empty ones out beforehand.
Box Union(const Box& a, const Box& b) {
    return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
}
bool Contains(const Box& outer, const Box& inner) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}
// Empty boxes are sorted out first, because two negative sides would multiply to a positive area.
// The product is formed in 64 bits.
long long Area(const Box& b) { return Empty(b) ? 0 : static_cast<long long>(b[2] - b[0]) * (b[3] - b[1]); }
// An SDL rect (x, y, w, h) as a box.
Box BoundsOf(const int* r) { return {r[0], r[1], r[0] + r[2], r[1] + r[3]}; }
Box BoxOf(const int* b) { return {b[0], b[1], b[2], b[3]}; }

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}
// Each byte is folded in before the multiplication, so the result depends on the order of the
// bytes. Passing the last result as h chains several blocks into one hash, as Push does with a
// command and its geometry.
uint64_t HashBytes(uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// Bitwise comparison: 0.0 and -0.0 count as different, which at worst redraws something that did
// not change. It cannot take different vertices for equal ones.
bool SameVertices(const SDL_Vertex* a, const SDL_Vertex* b, uint32_t n) {
    return n == 0 || std::memcmp(a, b, sizeof(SDL_Vertex) * n) == 0;
}

// Order-keeping matches between the last frame's commands and this one's (Myers' diff);
// false when they differ in more than maxEdits places.
template <typename Equal>
bool Diff(std::size_t n, std::size_t m, int maxEdits, const Equal& equal, std::vector<char>& oldMatched,
          std::vector<char>& newMatched) {
    // One flag for each command of either list. After a false return the flags may be only partly
    // set, so the caller must not use them.
    oldMatched.assign(n, 0);
    newMatched.assign(m, 0);
    // Equal commands at both ends are matched first, so that the search sees only the middle that
    // changed. For A B C D against A X C D, begin stops at 1 and both ends stop at 2, which leaves
    // a = b = 1.
    std::size_t begin = 0;
    while (begin < n && begin < m && equal(begin, begin)) {
        oldMatched[begin] = newMatched[begin] = 1;
        ++begin;
    }
    std::size_t endOld = n, endNew = m;
    // Stopping at begin keeps this loop from matching a command that the first loop has matched
    // already.
    while (endOld > begin && endNew > begin && equal(endOld - 1, endNew - 1)) {
        oldMatched[--endOld] = 1;
        newMatched[--endNew] = 1;
    }
    const int a = static_cast<int>(endOld - begin), b = static_cast<int>(endNew - begin);
    // With one side used up, what remains of the other was purely added or removed, and each such
    // command is one edit.
    if (a == 0 || b == 0) return a + b <= maxEdits;
    // A command changed in place counts as two edits, one removal and one addition. With maxEdits
    // of 512 that allows 256 changed commands, and the 257th brings the count to 514 and ends in
    // false. Commands that moved are not looked for here. They count as changed, which redraws
    // more but not less than needed.
    if (a == b) {
        // The usual frame: the same calls with a few changed in place.
        int edits = 0;
        for (int i = 0; i < a; ++i) {
            if (equal(begin + i, begin + i))
                oldMatched[begin + i] = newMatched[begin + i] = 1;
            else if ((edits += 2) > maxEdits)
                return false;
        }
        return true;
    }
    // v[offset + k] holds the furthest x reached on the diagonal k = x - y, where x counts old
    // commands and y new ones. The search reads the neighbours k - 1 and k + 1, so positions from
    // -limit - 1 to limit + 1 must exist. With offset = limit + 1 these are the entries 0 to 2 *
    // limit + 2.
    const int limit = std::min(maxEdits, a + b);
    const int offset = limit + 1;
    std::vector<int> v(static_cast<std::size_t>(2 * limit + 3), 0);
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= limit; ++d) {
        // Saved before step d changes it, so row d of trace shows how far d - 1 edits reached. The
        // walk back reads its choices from these rows.
        trace.push_back(v);
        // Each edit moves to a neighbouring diagonal, so d edits end on diagonals that are odd or
        // even as d is. Going by twos also means that the entries read in this step are those of
        // the step before.
        for (int k = -d; k <= d; k += 2) {
            // Starts from whichever neighbour got further. Coming from k + 1 keeps x and takes one
            // new command as added, coming from k - 1 moves x on by one and takes an old command
            // as removed. At the outer diagonals only one neighbour is usable. For d = 0 the zero
            // stored at k = 1 makes the search start at x = 0, y = 0.
            int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                  : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < a && y < b && equal(begin + x, begin + y)) ++x, ++y;
            v[offset + k] = x;
            if (x < a || y < b) continue;
            // Walk back through the saved rows, marking the diagonal steps as matches.
            for (int e = d; e >= 0; --e) {
                const std::vector<int>& row = trace[static_cast<std::size_t>(e)];
                const int kk = x - y;
                int prevX = 0, prevY = 0;
                if (e > 0) {
                    // Must be the same test as in the forward search, on the row that search had
                    // read, or the walk would leave the path that was found.
                    const bool down = kk == -e || (kk != e && row[offset + kk - 1] < row[offset + kk + 1]);
                    const int prevK = down ? kk + 1 : kk - 1;
                    prevX = row[offset + prevK];
                    prevY = prevX - prevK;
                    const int midX = down ? prevX : prevX + 1;
                    const int midY = midX - kk;
                    // Between the end of this step and the point right after its edit there are
                    // only diagonal moves, and each of them stands for a pair that compared equal.
                    while (x > midX && y > midY) {
                        --x, --y;
                        oldMatched[begin + x] = newMatched[begin + y] = 1;
                    }
                    x = prevX;
                    y = prevY;
                } else {
                    // Step 0 has no edit before it, so the rest of the path is one diagonal back
                    // to the start.
                    while (x > 0 && y > 0) {
                        --x, --y;
                        oldMatched[begin + x] = newMatched[begin + y] = 1;
                    }
                }
            }
            return true;
        }
    }
    // Reached only when the lists differ in more than maxEdits commands, since a + b edits are
    // enough to turn any list into any other.
    return false;
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), current_(std::make_unique<CommandList>()), previous_(std::make_unique<CommandList>()) {
    // Only a surface of our own keeps its pixels from one frame to the next; a window's buffers do not.
    SDL_RendererInfo info{};
    // SDL_RenderGetWindow gives null for a renderer made on a surface. All the conditions have to
    // hold, as a partial redraw leaves the rest of the picture to what the last frame put there.
    partial_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
               !SDL_RenderGetWindow(renderer_);
    SDL_Surface* own = renderer_ ? SoftwareTarget::SurfaceOf(renderer_) : nullptr;
    // DrawDirect writes R, G, B and A bytes straight into the memory of the surface and does not
    // lock it. A surface of another format, or one that has to be locked, is therefore left to
    // SDL.
    if (own && own->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(own)) ownSurface_ = own;
    surface_ = ownSurface_;
    // hardware_concurrency may return 0 when the number is not known, and the clamp makes 1 of
    // that. The upper end limits drawing to 4 threads unless SetDrawThreads asks for more.
    drawThreads_ = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// ForgetAllScaled only moves its copies to retired_, so it has to run before the loop that
// destroys those. The SDL renderer is not destroyed here. It has to be alive still, because
// destroying a renderer takes its textures with it.
UiRenderer::~UiRenderer() {
    ForgetAllScaled();
    for (auto& [id, entry] : textures_) SDL_DestroyTexture(entry.Texture);
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.Texture);
    if (roundedBox_) SDL_DestroyTexture(roundedBox_);
    for (SDL_Texture* texture : retired_) SDL_DestroyTexture(texture);
}

void UiRenderer::SetDirectDrawing(bool on) {
    // ownSurface_ is null if the constructor found no suitable surface, and then turning this on
    // leaves the drawing with SDL.
    surface_ = on ? ownSurface_ : nullptr;
    // The two ways of drawing may differ by a step: the next frame is drawn whole by the new one.
    previous_->Reset();
    previous_->Width = 0;
}

// Counts the calling thread, so 1 means that no helper is used, and smaller values are raised to
// 1. The pool is dropped here and made again in the new size when RunBands next needs one.
void UiRenderer::SetDrawThreads(int threads) {
    drawThreads_ = std::max(1, threads);
    pool_.reset();
}

// The caller has to know that the target keeps its pixels from frame to frame, because turning
// this on bypasses the test made in the constructor. Forgetting the last frame makes the next one
// a full redraw, from which later ones can build.
void UiRenderer::SetPartialRedraw(bool on) {
    partial_ = on;
    previous_->Reset();
    previous_->Width = 0;
}

void UiRenderer::RenderFrame(Color clear) {
    BeginFrame();
    Canvas::ForceUpdateCanvases();
    std::vector<UiDrawItem> items;
    // Canvas by canvas, so a canvas sorted above covers the particles of those below.
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        items.clear();
        UiDrawList::CollectCanvas(*canvas, items);
        for (const UiDrawItem& item : items) DrawItem(item);
        DrawParticles(*canvas);
    }
    // Starting from a clear colour makes the result independent of what the target held before,
    // and that is what allows the next frame to be compared with this one.
    Submit(true, clear);
    EndFrame();
}

// Draws on top of what the target holds. With no clear there is nothing to compare against, so the
// items are all drawn, and the next RenderFrame is a full redraw too.
void UiRenderer::Draw(const std::vector<UiDrawItem>& items) {
    BeginFrame();
    for (const UiDrawItem& item : items) DrawItem(item);
    Submit(false, Color());
    EndFrame();
}

void UiRenderer::BeginFrame() {
    // The frame number stamps the cache entries on use. Evict measures their age by it, and
    // TextureFor tells by it whether a texture has been used in this frame already.
    ++frame_;
    stats_ = {};
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    current_->Reset();
    clipped_ = false;
}

// Has to come after Submit, whose commands hold plain texture pointers. Evict runs on every 120th
// frame, before the loop, so what it retires is destroyed in the same call.
void UiRenderer::EndFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 120 == 0) Evict();
    for (SDL_Texture* texture : retired_) {
        // Goes together with the texture: SDL may reuse the address, and a new texture must not
        // find the pixels of an old one under it.
        softImages_.erase(texture);
        SDL_DestroyTexture(texture);
    }
    retired_.clear();
}

// Numbers are given on first use from a counter. When an entry is erased, as Retire and TextureFor
// do, the next use gets a fresh number, and commands with the new pixels no longer equal those of
// the last frame.
uint64_t UiRenderer::IdOf(SDL_Texture* texture) {
    auto [it, added] = textureIds_.try_emplace(texture, 0);
    if (added) it->second = nextTextureId_++;
    return it->second;
}

// The id and the opacity are forgotten at once, while the texture lives on until EndFrame. The
// entry in softImages_ stays as well, since DrawDirect may still need it for commands recorded
// earlier in this frame.
void UiRenderer::Retire(SDL_Texture* texture) {
    if (!texture) return;
    textureIds_.erase(texture);
    opaque_.erase(texture);
    retired_.push_back(texture);
}

// Nothing is sent to SDL here. The clip is kept for the commands that follow, and Push copies it
// into each of them, so it must be set before a command is made and not after.
void UiRenderer::SetClip(const SDL_Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) {
        clip_[0] = clip->x;
        clip_[1] = clip->y;
        clip_[2] = clip->w;
        clip_[3] = clip->h;
    }
}

// Completes a command and records it. The callers have set the kind, colours and rects, and
// Geometry has appended its vertices, as both the bounds and the hash are worked out from these.
// The clip and the texture id have to be filled in before the hash, which covers them.
void UiRenderer::Push(Command& c) {
    Box bounds{0, 0, outputWidth_, outputHeight_};
    c.Clipped = clipped_;
    if (clipped_) {
        std::copy(clip_, clip_ + 4, c.Clip);
        bounds = Intersect(bounds, BoundsOf(c.Clip));
    }
    switch (c.Kind) {
        // For these two the bounds are exact, as they cover whole pixels without a filtered edge
        // outside the rect.
        case Command::Op::Copy:
        case Command::Op::Fill: bounds = Intersect(bounds, BoundsOf(c.Dst)); break;
        case Command::Op::CopyRotated: {
            // The rotated rect's box, with a margin for the filtered edge.
            const double radians = c.Angle * pi / 180.0;
            const double cs = std::fabs(std::cos(radians)), sn = std::fabs(std::sin(radians));
            // Half the sides of the upright box around the turned rect. A rect of 100 by 20 at 90
            // degrees has cs = 0 and sn = 1, which gives halfW = 10 and halfH = 50. The centre
            // stays where it is, because SDL turns the rect around it.
            const double halfW = (c.FDst[2] * cs + c.FDst[3] * sn) * 0.5, halfH = (c.FDst[2] * sn + c.FDst[3] * cs) * 0.5;
            const double cx = c.FDst[0] + c.FDst[2] * 0.5, cy = c.FDst[1] + c.FDst[3] * 0.5;
            bounds = Intersect(bounds, {static_cast<int>(std::floor(cx - halfW)) - 2, static_cast<int>(std::floor(cy - halfH)) - 2,
                                        static_cast<int>(std::ceil(cx + halfW)) + 2, static_cast<int>(std::ceil(cy + halfH)) + 2});
            break;
        }
        case Command::Op::Geometry:
        case Command::Op::FillGeometry: {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (uint32_t i = 0; i < c.VertexCount; ++i) {
                const SDL_FPoint& p = current_->Vertices[c.FirstVertex + i].position;
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            if (c.VertexCount == 0) return;
            // Converting a float that does not fit an int is undefined behaviour. Positions far
            // off the screen are therefore held at 1e8, which fits and leaves room for the margin
            // of 2.
            const float far = 1e8f;
            x0 = std::clamp(x0, -far, far), y0 = std::clamp(y0, -far, far);
            x1 = std::clamp(x1, -far, far), y1 = std::clamp(y1, -far, far);
            bounds = Intersect(bounds, {static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2,
                                        static_cast<int>(std::ceil(x1)) + 2, static_cast<int>(std::ceil(y1)) + 2});
            break;
        }
    }
    if (Empty(bounds)) {
        // Nothing of it shows: drop its geometry too.
        current_->Vertices.resize(c.FirstVertex);
        current_->Indices.resize(c.FirstIndex);
        return;
    }
    std::copy(bounds.begin(), bounds.end(), c.Bounds);
    // For a fill, or an unflipped copy at its own size, each pixel depends only on its own place,
    // so a clipped part equals that part of the whole. The other kinds are marked false, and
    // Submit then redraws the whole of their bounds to avoid a visible seam.
    c.ExactWhenClipped = c.Kind == Command::Op::Fill ||
                         (c.Kind == Command::Op::Copy && c.Flip == 0 && c.Src[2] == c.Dst[2] && c.Src[3] == c.Dst[3]);
    if (c.Texture) c.TextureId = IdOf(c.Texture);
    uint64_t h = 1469598103934665603ull;
    // Takes in the block from Kind up to Hash and then the geometry, so a change in a single
    // vertex changes the hash. TextureId is part of the block and therefore has to be set by now,
    // while the Texture pointer lies after Hash and stays out.
    h = HashBytes(h, &c.Kind, offsetof(Command, Hash) - offsetof(Command, Kind));
    if (c.VertexCount) h = HashBytes(h, &current_->Vertices[c.FirstVertex], sizeof(SDL_Vertex) * c.VertexCount);
    if (c.IndexCount) h = HashBytes(h, &current_->Indices[c.FirstIndex], sizeof(int) * c.IndexCount);
    c.Hash = h;
    current_->Commands.push_back(c);
}

// flip takes SDL_RendererFlip values. With blend off the copy replaces what is below it, so the
// caller must pass false only for an opaque picture with a tint alpha of 1. DrawDirect in turn
// skips everything that such a copy covers.
void UiRenderer::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, Color tint, bool blend, int flip) {
    Command c = Command::Blank();
    c.Kind = Command::Op::Copy;
    c.Texture = texture;
    c.Blend = blend;
    c.Flip = static_cast<uint8_t>(flip);
    c.R = Byte(tint.r), c.G = Byte(tint.g), c.B = Byte(tint.b), c.A = Byte(tint.a);
    c.Src[0] = src.x, c.Src[1] = src.y, c.Src[2] = src.w, c.Src[3] = src.h;
    c.Dst[0] = dst.x, c.Dst[1] = dst.y, c.Dst[2] = dst.w, c.Dst[3] = dst.h;
    Push(c);
}

// x, y, w and h describe the rect before it is turned. angle is in degrees and clockwise, around
// the centre of the rect, and mirrored flips the picture top to bottom as part of the same call.
// Blending is on even for an opaque texture.
void UiRenderer::CopyRotated(SDL_Texture* texture, const SDL_Rect& src, float x, float y, float w, float h,
                             double angle, bool mirrored, Color tint) {
    Command c = Command::Blank();
    c.Kind = Command::Op::CopyRotated;
    c.Texture = texture;
    c.Blend = 1;
    c.Flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    c.R = Byte(tint.r), c.G = Byte(tint.g), c.B = Byte(tint.b), c.A = Byte(tint.a);
    c.Src[0] = src.x, c.Src[1] = src.y, c.Src[2] = src.w, c.Src[3] = src.h;
    c.FDst[0] = x, c.FDst[1] = y, c.FDst[2] = w, c.FDst[3] = h;
    c.Angle = angle;
    Push(c);
}

// indices count from 0 within the vertices passed in. They are stored unchanged, which works
// because Run gives SDL the address of the command's first vertex. The tint reaches SDL as
// modulation of the texture, so without a texture it has no effect, and the colours have to be in
// the vertices.
void UiRenderer::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                          int indexCount, Color tint, bool blend) {
    Command c = Command::Blank();
    c.Kind = texture ? Command::Op::Geometry : Command::Op::FillGeometry;
    c.Texture = texture;
    c.Blend = blend;
    c.R = Byte(tint.r), c.G = Byte(tint.g), c.B = Byte(tint.b), c.A = Byte(tint.a);
    CommandList& list = *current_;
    c.FirstVertex = static_cast<uint32_t>(list.Vertices.size());
    c.VertexCount = static_cast<uint32_t>(vertexCount);
    c.FirstIndex = static_cast<uint32_t>(list.Indices.size());
    c.IndexCount = static_cast<uint32_t>(indexCount);
    list.Vertices.insert(list.Vertices.end(), vertices, vertices + vertexCount);
    list.Indices.insert(list.Indices.end(), indices, indices + indexCount);
    Push(c);
}

void UiRenderer::Fill(const SDL_Rect& rect, Color color) {
    Command c = Command::Blank();
    c.Kind = Command::Op::Fill;
    // An opaque fill needs no blending, and the software renderer copies it much faster.
    c.Blend = color.a < 1;
    c.R = Byte(color.r), c.G = Byte(color.g), c.B = Byte(color.b), c.A = Byte(color.a);
    c.Dst[0] = rect.x, c.Dst[1] = rect.y, c.Dst[2] = rect.w, c.Dst[3] = rect.h;
    Push(c);
}

// Sends one command to SDL. within is the part of the output being redrawn, or null for all of it.
// The clip then becomes the overlap of that part and the command's own clip, so nothing outside is
// touched.
void UiRenderer::Run(const Command& c, const CommandList& list, const SDL_Rect* within) {
    SDL_Rect clip{c.Clip[0], c.Clip[1], c.Clip[2], c.Clip[3]};
    if (within) {
        if (c.Clipped) {
            const Box b = Intersect(BoundsOf(c.Clip), {within->x, within->y, within->x + within->w, within->y + within->h});
            // SDL reads an empty clip rect as none.
            if (Empty(b)) return;
            clip = {b[0], b[1], b[2] - b[0], b[3] - b[1]};
        } else {
            clip = *within;
        }
    }
    // Clip, modulation and blend modes are set anew for each command, because the renderer and the
    // textures keep what an earlier command or other code has set.
    SDL_RenderSetClipRect(renderer_, (within || c.Clipped) ? &clip : nullptr);
    const SDL_BlendMode blend = c.Blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (c.Texture) {
        SDL_SetTextureColorMod(c.Texture, c.R, c.G, c.B);
        SDL_SetTextureAlphaMod(c.Texture, c.A);
        SDL_SetTextureBlendMode(c.Texture, blend);
    }
    const SDL_Rect src{c.Src[0], c.Src[1], c.Src[2], c.Src[3]};
    const SDL_Rect dst{c.Dst[0], c.Dst[1], c.Dst[2], c.Dst[3]};
    switch (c.Kind) {
        case Command::Op::Copy:
            if (c.Flip == 0)
                SDL_RenderCopy(renderer_, c.Texture, &src, &dst);
            else
                SDL_RenderCopyEx(renderer_, c.Texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(c.Flip));
            break;
        case Command::Op::CopyRotated: {
            const SDL_FRect fdst{c.FDst[0], c.FDst[1], c.FDst[2], c.FDst[3]};
            SDL_RenderCopyExF(renderer_, c.Texture, &src, &fdst, c.Angle, nullptr, static_cast<SDL_RendererFlip>(c.Flip));
            break;
        }
        case Command::Op::Geometry:
        case Command::Op::FillGeometry:
            // Without a texture, SDL takes the blend mode for geometry from the renderer. With one
            // it takes the texture's, which was set above.
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_RenderGeometry(renderer_, c.Texture, &list.Vertices[c.FirstVertex], static_cast<int>(c.VertexCount),
                               &list.Indices[c.FirstIndex], static_cast<int>(c.IndexCount));
            break;
        case Command::Op::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, c.R, c.G, c.B, c.A);
            SDL_RenderFillRect(renderer_, &dst);
            break;
    }
}

// Decides between a full and a partial redraw, carries it out, and at the end stores the list for
// the next comparison. clear says whether the picture starts from clearColor. Without it the list
// is drawn whole over the present contents.
void UiRenderer::Submit(bool clear, Color clearColor) {
    CommandList& now = *current_;
    CommandList& last = *previous_;
    now.Width = outputWidth_;
    now.Height = outputHeight_;
    // Packed as 0xRRGGBBAA, which is how DrawDirect takes it apart again. Opaque black is
    // 0x000000FF.
    now.Clear = (uint32_t(Byte(clearColor.r)) << 24) | (uint32_t(Byte(clearColor.g)) << 16) |
                (uint32_t(Byte(clearColor.b)) << 8) | Byte(clearColor.a);
    const long long screenArea = static_cast<long long>(outputWidth_) * outputHeight_;
    std::vector<Box> dirty;
    // A comparison makes sense only if the last frame had the same size and clear colour. A last
    // Width of 0, left behind by the setters and by frames without a clear, fails here and brings
    // about a full redraw.
    bool full = !clear || !partial_ || last.Width != now.Width || last.Height != now.Height || last.Clear != now.Clear;
    if (!full) {
        auto equal = [&](std::size_t i, std::size_t j) {
            const Command& a = last.Commands[i];
            const Command& b = now.Commands[j];
            // The hash sorts out most differences cheaply, and the bytes are compared after it
            // because different commands may share a hash. The vertex and index counts lie in the
            // compared block, so once that is equal, the counts of a hold for b as well.
            return a.Hash == b.Hash && std::memcmp(&a.Kind, &b.Kind, offsetof(Command, Hash) - offsetof(Command, Kind)) == 0 &&
                   SameVertices(&last.Vertices[a.FirstVertex], &now.Vertices[b.FirstVertex], a.VertexCount) &&
                   (a.IndexCount == 0 ||
                    std::memcmp(&last.Indices[a.FirstIndex], &now.Indices[b.FirstIndex], sizeof(int) * a.IndexCount) == 0);
        };
        std::vector<char> oldMatched, newMatched;
        // Beyond 512 edits the search is given up and the frame is drawn whole, which is right in
        // any case.
        full = !Diff(last.Commands.size(), now.Commands.size(), 512, equal, oldMatched, newMatched);
        if (!full) {
            // Both lists add boxes. Where an old command is gone, the place it covered must be
            // drawn without it, and where a new one came, it must appear. A picture that moved
            // gives two boxes, one for the old place and one for the new.
            for (std::size_t i = 0; i < oldMatched.size(); ++i)
                if (!oldMatched[i]) dirty.push_back(BoxOf(last.Commands[i].Bounds));
            for (std::size_t j = 0; j < newMatched.size(); ++j)
                if (!newMatched[j]) dirty.push_back(BoxOf(now.Commands[j].Bounds));
            // Boxes that touch become one, and a box partly over a copy that cannot be cut takes all of it;
            // until nothing changes.
            for (int round = 0; !full; ++round) {
                bool changed = false;
                for (std::size_t i = 0; i < dirty.size(); ++i) {
                    for (std::size_t j = i + 1; j < dirty.size();) {
                        // Boxes closer than 8 pixels are joined too. If dirty[i] ends at x = 100,
                        // a box starting at 105 joins it, while one starting at 108 stays apart.
                        // After an erase j is not moved on, since the next box has taken its
                        // place.
                        const Box near{dirty[i][0] - 8, dirty[i][1] - 8, dirty[i][2] + 8, dirty[i][3] + 8};
                        if (!Empty(Intersect(near, dirty[j]))) {
                            dirty[i] = Union(dirty[i], dirty[j]);
                            dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(j));
                            changed = true;
                        } else {
                            ++j;
                        }
                    }
                }
                for (const Command& c : now.Commands) {
                    if (c.ExactWhenClipped) continue;
                    const Box b = BoxOf(c.Bounds);
                    for (Box& d : dirty) {
                        if (!Empty(Intersect(b, d)) && !Contains(d, b)) {
                            d = Union(d, b);
                            changed = true;
                        }
                    }
                }
                if (!changed) break;
                // Ends a long chain of boxes growing into each other. Drawing everything gives the
                // same picture, so stopping early costs only time.
                if (round > 16) full = true;
            }
            long long area = 0;
            for (const Box& d : dirty) area += Area(d);
            // A comparison with 60 percent in whole numbers: on an output of 1000 by 1000, more
            // than 600,000 dirty pixels lead to a full redraw. The joined boxes no longer overlap,
            // so their areas can be added up.
            if (area * 10 > screenArea * 6) full = true;
        }
    }
    // The rasterizer writes to the renderer's own surface. While a render target is set, or when
    // the output size differs from that surface, the pixels would land in the wrong place, so SDL
    // draws instead.
    const bool direct = surface_ && !SDL_GetRenderTarget(renderer_) && surface_->w == outputWidth_ &&
                        surface_->h == outputHeight_;
    if (full && direct) {
        DrawDirect(now, {0, 0, outputWidth_, outputHeight_}, clear ? &now.Clear : nullptr);
        stats_.FullRedraw = true;
        stats_.RedrawnRects = 1;
        stats_.RedrawnPixels = screenArea;
    } else if (full) {
        if (clear) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), Byte(clearColor.a));
            SDL_RenderClear(renderer_);
        }
        for (const Command& c : now.Commands) Run(c, now, nullptr);
        stats_.FullRedraw = true;
        stats_.RedrawnRects = 1;
        stats_.RedrawnPixels = screenArea;
    } else {
        const Box screen{0, 0, outputWidth_, outputHeight_};
        for (const Box& d : dirty) {
            const Box area = Intersect(d, screen);
            if (Empty(area)) continue;
            ++stats_.RedrawnRects;
            stats_.RedrawnPixels += Area(area);
            if (direct) {
                DrawDirect(now, {area[0], area[1], area[2], area[3]}, &now.Clear);
                continue;
            }
            const SDL_Rect rect{area[0], area[1], area[2] - area[0], area[3] - area[1]};
            SDL_RenderSetClipRect(renderer_, &rect);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), Byte(clearColor.a));
            // A fill and not SDL_RenderClear, because that ignores the clip and would wipe the
            // parts of the last frame that are to stay.
            SDL_RenderFillRect(renderer_, &rect);
            // Unchanged commands run here as well if they reach into the area, in their recorded
            // order, because everything in it has just been cleared.
            for (const Command& c : now.Commands)
                if (!Empty(Intersect(BoxOf(c.Bounds), area))) Run(c, now, &rect);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The list just drawn becomes the one to compare with. The older list takes its place as
    // current_, and BeginFrame empties it while its storage is used again.
    if (clear) {
        std::swap(current_, previous_);
    } else {
        // Drawn over whatever was there: the next frame cannot build on it.
        previous_->Reset();
        previous_->Width = 0;
    }
}

// Finds the pixels that the rasterizer may read for a command. Null means that SDL has to draw it,
// because the pixels are not known, have changed since they were remembered, or are not fully
// inside the texture.
const UiRenderer::SoftImage* UiRenderer::SoftImageOf(const Command& c) const {
    auto it = softImages_.find(c.Texture);
    if (it == softImages_.end()) return nullptr;
    const SoftImage& image = it->second;
    // If the picture was written to after the texture was made, its memory no longer shows what
    // the command was recorded with, while the SDL texture still does. Scaled copies have no
    // Source and pass without this test.
    if (image.Source && (image.Source->Surface != image.Surface || image.Source->Version != image.Version)) return nullptr;
    // SDL would cut a source rect reaching outside the texture and stretch what is left.
    if (c.Src[0] < 0 || c.Src[1] < 0 || c.Src[0] + c.Src[2] > image.View.Width || c.Src[1] + c.Src[3] > image.View.Height)
        return nullptr;
    return &image;
}

// Without a surface of our own DrawDirect does not run, so nothing is stored. When the pixels
// cannot be used, an entry from before is erased and not left behind, as it would describe other
// pixels.
void UiRenderer::RememberPixels(SDL_Texture* texture, const std::shared_ptr<TexturePixels>& pixels) {
    SDL_Surface* s = pixels ? pixels->Surface : nullptr;
    if (!ownSurface_ || !texture || !s || s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(s)) {
        softImages_.erase(texture);
        return;
    }
    SoftImage& image = softImages_[texture];
    image = {pixels, pixels.get(), s, pixels->Version, {static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch}, {}};
    // Worked out once for a picture and passed to SoftCopy with each draw. They fit only the
    // pixels seen here, so new pixels need another call of this method, as TextureFor makes after
    // an update.
    image.Spans = SoftRowSpans(image.View);
}

// Splits area into bands of rows, draws them on several threads and returns when the last band is
// done. draw runs on several threads at once, so it may write only within the band it is given.
void UiRenderer::RunBands(SoftBox area, const std::function<void(SoftBox)>& draw) {
    // Below this a band's work is smaller than handing it to a thread.
    constexpr long long minBandPixels = 48 * 1024;
    const int rows = area.Y1 - area.Y0;
    const long long pixels = static_cast<long long>(area.X1 - area.X0) * rows;
    // More bands than threads, taken in turn: a thread that starts late (a busy machine) leaves its
    // share to the others instead of holding up the frame.
    const int bands = static_cast<int>(std::min<long long>({drawThreads_ * 4LL, pixels / minBandPixels, rows / 8}));
    if (drawThreads_ <= 1 || bands <= 1) {
        draw(area);
        return;
    }
    // One thread fewer than drawThreads_, because the calling thread draws too.
    if (!pool_ || static_cast<int>(pool_->ThreadCount()) != drawThreads_ - 1)
        pool_ = std::make_unique<WorkerPool>(static_cast<std::size_t>(drawThreads_ - 1));
    // Held by shared_ptr, since a helper may get its turn only after RunBands has returned, when
    // the others have drawn all the bands. Next must still exist then, to tell it that nothing is
    // left.
    struct Shared {
        std::atomic<int> Next{0};
        int Done = 0;
        std::mutex Mutex;
        std::condition_variable Finished;
    };
    auto shared = std::make_shared<Shared>();
    // A helper that finds no band left returns without touching draw, which may be gone by then.
    auto work = [shared, &draw, area, rows, bands] {
        int drawn = 0;
        // fetch_add hands out each band number once, whoever asks. A band ends on the row where
        // the next one starts, so rounding leaves no gap: 100 rows in 3 bands give 0 to 33, 33 to
        // 66 and 66 to 100.
        for (int k; (k = shared->Next.fetch_add(1)) < bands; ++drawn)
            draw({area.X0, area.Y0 + rows * k / bands, area.X1, area.Y0 + rows * (k + 1) / bands});
        if (drawn == 0) return;
        std::lock_guard lock(shared->Mutex);
        // A worker reports all its bands at once, and the one whose report completes the count
        // wakes the caller. The lock also makes sure that the caller sees the pixels written
        // before it.
        if ((shared->Done += drawn) == bands) shared->Finished.notify_all();
    };
    for (int i = 1; i < drawThreads_; ++i) pool_->Run(work);
    // The caller takes bands like any helper, so the area gets done even if no pool thread is free
    // in time.
    work();
    std::unique_lock lock(shared->Mutex);
    // Returning earlier would end the life of draw, and of what it refers to, while a helper may
    // still be using them. Done reaches bands only after each band that was taken has been
    // finished.
    shared->Finished.wait(lock, [&] { return shared->Done == bands; });
}

// Draws the part of the list that touches area straight into surface_. Commands the rasterizer can
// do pile up in steps and are drawn together, band by band. Any other command first flushes the
// pile and then goes to SDL, so the recorded order is kept. clear is null when the present
// contents are to be drawn over.
void UiRenderer::DrawDirect(const CommandList& list, SoftBox area, const uint32_t* clear) {
    const SoftPixels target{static_cast<uint8_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch};
    const Box box{area.X0, area.Y0, area.X1, area.Y1};
    const bool whole = area.X0 == 0 && area.Y0 == 0 && area.X1 == outputWidth_ && area.Y1 == outputHeight_;
    // A command waiting to be drawn, with its picture, or null for a fill. The pointers hold
    // because neither the list nor softImages_ changes while DrawDirect runs.
    struct Step {
        const Command* C;
        const SoftImage* Image;
    };
    std::vector<Step> steps;
    bool clearing = clear != nullptr;
    // Everything SDL was asked to draw is on the surface before we touch it.
    SDL_RenderFlush(renderer_);
    // Draws the pile and empties it. Each band clears its own rows if the clear is still due, and
    // then goes through all the steps in order. Bands share no rows, so no two threads write to
    // the same pixel.
    auto drawSteps = [&] {
        if (steps.empty() && !clearing) return;
        ++stats_.DirectRuns;
        RunBands(area, [&](SoftBox band) {
            if (clearing) {
                const uint32_t c = *clear;
                SoftFill(target, band.X0, band.Y0, band.X1 - band.X0, band.Y1 - band.Y0,
                         {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), false}, band);
            }
            for (const Step& step : steps) {
                const Command& c = *step.C;
                SoftBox clip = band;
                // Clip is stored as x, y, width and height, while SoftBox holds edges, so the far
                // edges are sums. An overlap that comes out empty has its edges the wrong way
                // round, as with Intersect.
                if (c.Clipped) {
                    clip.X0 = std::max(clip.X0, c.Clip[0]);
                    clip.Y0 = std::max(clip.Y0, c.Clip[1]);
                    clip.X1 = std::min(clip.X1, c.Clip[0] + c.Clip[2]);
                    clip.Y1 = std::min(clip.Y1, c.Clip[1] + c.Clip[3]);
                }
                const SoftPaint paint{c.R, c.G, c.B, c.A, c.Blend != 0};
                if (c.Kind == Command::Op::Fill)
                    SoftFill(target, c.Dst[0], c.Dst[1], c.Dst[2], c.Dst[3], paint, clip);
                else
                    SoftCopy(target, step.Image->View, c.Src[0], c.Src[1], c.Dst[0], c.Dst[1], c.Src[2], c.Src[3], c.Flip,
                             paint, clip, step.Image->Spans.data());
            }
        });
        steps.clear();
        clearing = false;
    };
    // Whatever lies under the last picture or fill that replaces every pixel of the area cannot show.
    std::size_t first = 0;
    for (std::size_t i = list.Commands.size(); i-- > 0;) {
        const Command& c = list.Commands[i];
        // Bounds are already cut to the command's clip, so a large fill that is clipped to a small
        // rect does not count as covering the area.
        if (c.Blend || !Contains(BoxOf(c.Bounds), box)) continue;
        if (c.Kind == Command::Op::Fill ||
            (c.Kind == Command::Op::Copy && c.Src[2] == c.Dst[2] && c.Src[3] == c.Dst[3] && SoftImageOf(c))) {
            // Drawing starts with this command. Everything before it is left out, and so is the
            // clear, because each pixel of the area gets replaced.
            first = i;
            clearing = false;
            break;
        }
    }
    const SDL_Rect rect{area.X0, area.Y0, area.X1 - area.X0, area.Y1 - area.Y0};
    for (std::size_t i = first; i < list.Commands.size(); ++i) {
        const Command& c = list.Commands[i];
        if (Empty(Intersect(BoxOf(c.Bounds), box))) continue;
        if (c.Kind == Command::Op::Fill) {
            steps.push_back({&c, nullptr});
            continue;
        }
        if (c.Kind == Command::Op::Copy && c.Src[2] == c.Dst[2] && c.Src[3] == c.Dst[3]) {
            if (const SoftImage* image = SoftImageOf(c)) {
                steps.push_back({&c, image});
                continue;
            }
        }
        // Rotated, stretched or shaped: SDL draws it, after all that comes before it and before all that follows.
        drawSteps();
        ++stats_.SdlCalls;
        // When the area is the whole output, the extra clip is left out, and only the command's
        // own clip applies.
        Run(c, list, whole ? nullptr : &rect);
        // SDL may hold draw calls back. This one has to be on the surface before later steps are
        // written over it.
        SDL_RenderFlush(renderer_);
    }
    // Also carries out a clear that is still due when no command reached into the area.
    drawSteps();
}

// The system's own sprite comes first, provided it has pixels, and then the one loaded by name. A
// name that gave nothing usable is stored as null, so it is not loaded again each frame, only
// after Evict has emptied the map.
std::shared_ptr<Sprite> UiRenderer::ParticleSpriteOf(const ParticleSystem& system) {
    if (system.ParticleSprite && system.ParticleSprite->Texture && system.ParticleSprite->Texture->Pixels)
        return system.ParticleSprite;
    if (system.SpriteName.empty()) return nullptr;
    auto it = particleSprites_.find(system.SpriteName);
    if (it == particleSprites_.end()) {
        // Resources has said why a name finds nothing; the particles then draw as plain squares.
        auto sprite = Resources::Load<Sprite>(system.SpriteName);
        if (!sprite || !sprite->Texture || !sprite->Texture->Pixels) sprite = nullptr;
        it = particleSprites_.emplace(system.SpriteName, std::move(sprite)).first;
    }
    return it->second;
}

void UiRenderer::DrawParticles(Canvas& canvas) {
    // Walking the whole tree for systems costs more than many draws; most frames have no live particle.
    if (!ParticleSystem::AnyWithParticles()) return;
    std::vector<ParticleSystem*> systems;
    CollectParticleSystems(canvas.GetGameObject(), true, systems);
    if (systems.empty()) return;
    // The clip of the last item is still set at this point and must not cut the particles.
    SetClip(nullptr);
    const float screenW = static_cast<float>(std::max(Screen::Width(), 1));
    const float screenH = static_cast<float>(std::max(Screen::Height(), 1));
    // Output pixels for each screen unit. The two axes may differ when the output has other
    // proportions than the screen. The max above keeps the division away from 0.
    const float sx = static_cast<float>(outputWidth_) / screenW;
    const float sy = static_cast<float>(outputHeight_) / screenH;
    for (ParticleSystem* system : systems) {
        GameObject& go = system->GetGameObject();
        const float alpha = CanvasGroup::EffectiveAlpha(go);
        if (alpha <= 0) continue;
        // Sizes are in the emitter's own units, like the rest of its subtree.
        float scale = 1;
        // The x scale serves for both sides of a particle. fabs is needed because a mirrored
        // parent gives a negative scale, and a negative side would be skipped below.
        if (RectTransform* rect = RectTransform::Of(go)) scale = std::fabs(rect->LossyScale().x);
        const auto sprite = ParticleSpriteOf(*system);
        SDL_Texture* texture = sprite ? TextureFor(sprite->Texture->Pixels) : nullptr;
        Rect src = sprite ? sprite->TextureRect : Rect();
        // A TextureRect without a size stands for the whole texture.
        if (sprite && (src.width <= 0 || src.height <= 0))
            src = Rect(0, 0, static_cast<float>(sprite->Texture->Width), static_cast<float>(sprite->Texture->Height));
        for (const Particle& p : system->Particles()) {
            const float side = p.Size * scale;
            if (side <= 0) continue;
            Color color = p.StartColor;
            color.a *= alpha;
            if (color.a <= 0) continue;
            // Screen y grows upwards and output y downwards. With a screen height of 1080 and sy =
            // 1, a particle at y = 1000 is drawn around row 80.
            const Vector2 center(p.Position.x * sx, (screenH - p.Position.y) * sy);
            // Half the size is taken off so that the quad lies around the centre: side 10 with sx
            // = sy = 2 gives 20 by 20 pixels, starting 10 to the left of the centre and 10 above
            // it.
            const Quad quad{center - Vector2(side * sx, side * sy) * 0.5f, {side * sx, 0}, {0, side * sy}};
            ++stats_.Particles;
            if (texture)
                DrawPiece(texture, src.x, src.y, src.width, src.height, quad, {0, 0}, {1, 1}, color);
            else
                FillPiece(quad, {0, 0}, {1, 1}, color);
        }
    }
}

// Sets the clip and turns the item's corners into a quad in output pixels, then passes it on by
// the kind of graphic. An item without a source, or one that is fully transparent, records
// nothing.
void UiRenderer::DrawItem(const UiDrawItem& item) {
    if (!item.Source || item.Tint.a <= 0) return;
    const float screenW = static_cast<float>(std::max(Screen::Width(), 1));
    const float screenH = static_cast<float>(std::max(Screen::Height(), 1));
    const float sx = static_cast<float>(outputWidth_) / screenW;
    const float sy = static_cast<float>(outputHeight_) / screenH;
    auto toPixels = [&](const Vector3& world) { return Vector2(world.x * sx, (screenH - world.y) * sy); };

    if (item.Clipped) {
        const Rect& c = item.ClipRect;
        const int left = static_cast<int>(std::lround(c.XMin() * sx));
        const int right = static_cast<int>(std::lround(c.XMax() * sx));
        // The top edge comes from YMax, because y changes direction between screen and output.
        const int top = static_cast<int>(std::lround((screenH - c.YMax()) * sy));
        const int bottom = static_cast<int>(std::lround((screenH - c.YMin()) * sy));
        // SDL reads an empty clip rect as no clipping at all.
        if (right <= left || bottom <= top) return;
        SDL_Rect clip{left, top, right - left, bottom - top};
        SetClip(&clip);
    } else {
        SetClip(nullptr);
    }

    Quad quad;
    // The corners used are 1 for top-left, 2 for top-right and 0 for bottom-left. The remaining
    // one is not looked at, so each item is taken to be a parallelogram.
    quad.TopLeft = toPixels(item.Corners[1]);
    quad.U = toPixels(item.Corners[2]) - quad.TopLeft;
    quad.V = toPixels(item.Corners[0]) - quad.TopLeft;
    ++stats_.Items;
    // The casts are not checked, so Kind must name the real type of the graphic.
    switch (item.Source->Kind()) {
        case GraphicKind::Image: DrawImage(static_cast<const Image&>(*item.Source), quad, item.Tint); break;
        case GraphicKind::RawImage: DrawRawImage(static_cast<const RawImage&>(*item.Source), quad, item.Tint); break;
        case GraphicKind::Text: DrawText(static_cast<const Text&>(*item.Source), quad, item.Tint); break;
        case GraphicKind::Custom: FillPiece(quad, {0, 0}, {1, 1}, item.Tint); break;
    }
}

// Draws a source rect, given in texture pixels, onto the part of quad between the fractions f0 and
// f1. It takes the simplest command that fits: an upright copy, a rotated copy or two triangles.
// Images, text, placeholders and particles with a texture all come through here.
void UiRenderer::DrawPiece(SDL_Texture* texture, float srcX, float srcY, float srcW, float srcH, const Quad& quad,
                           Vector2 f0, Vector2 f1, Color tint) {
    if (srcW <= 0 || srcH <= 0) return;
    const Vector2 p0 = quad.At(f0.x, f0.y);
    const Vector2 du = quad.At(f1.x, f0.y) - p0;
    const Vector2 dv = quad.At(f0.x, f1.y) - p0;
    // SDL copies whole source pixels. A piece narrower than half a pixel would round to 0 and
    // vanish, so each side is at least 1.
    const SDL_Rect src{static_cast<int>(std::lround(srcX)), static_cast<int>(std::lround(srcY)),
                       std::max(1, static_cast<int>(std::lround(srcW))), std::max(1, static_cast<int>(std::lround(srcH)))};
    constexpr float eps = 1e-3f;
    if (std::fabs(du.y) < eps && std::fabs(dv.x) < eps) {
        // Upright: whole pixels, so neighbouring pieces meet without gaps.
        const float x0 = std::min(p0.x, p0.x + du.x), x1 = std::max(p0.x, p0.x + du.x);
        const float y0 = std::min(p0.y, p0.y + dv.y), y1 = std::max(p0.y, p0.y + dv.y);
        const int left = static_cast<int>(std::lround(x0)), right = static_cast<int>(std::lround(x1));
        const int top = static_cast<int>(std::lround(y0)), bottom = static_cast<int>(std::lround(y1));
        // The piece rounds to less than one pixel and leaves nothing to draw.
        if (right <= left || bottom <= top) return;
        const SDL_Rect dst{left, top, right - left, bottom - top};
        int flip = SDL_FLIP_NONE;
        // A negative edge means that the picture runs the other way. The rect itself was built
        // from the smaller and larger coordinates, so the direction has to be kept as a flip.
        if (du.x < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (dv.y < 0) flip |= SDL_FLIP_VERTICAL;
        // Blending can be left out only when neither the tint nor the texture lets anything show
        // through.
        const bool copyOnly = tint.a >= 1.0f && Opaque(texture);
        // Scaling is done once into a cached copy, which is then drawn at its own size. Such a
        // command can be clipped exactly in a partial redraw, and DrawDirect can draw it itself.
        // If there is no copy, or the piece is flipped, SDL scales while drawing.
        if (flip == SDL_FLIP_NONE && (dst.w != src.w || dst.h != src.h)) {
            if (SDL_Texture* copy = ScaledCopy(texture, src, dst.w, dst.h)) {
                Copy(copy, SDL_Rect{0, 0, dst.w, dst.h}, dst, tint, !copyOnly);
                return;
            }
        }
        Copy(texture, src, dst, tint, !copyOnly, flip);
        return;
    }
    const float w = Length(du), h = Length(dv);
    if (w < eps || h < eps) return;
    // The cosine of the angle between the two edges. Near 0 they stand at right angles, and the
    // piece is still a rectangle that SDL can rotate.
    const float dot = (du.x * dv.x + du.y * dv.y) / (w * h);
    if (std::fabs(dot) < 1e-3f) {
        // Rotated (and perhaps mirrored) but still a rectangle.
        const float angle = std::atan2(du.y, du.x) * 180.f / pi;
        // The sign of the cross product tells on which side of the first edge the second one lies.
        // For du = (0, 10) and dv = (10, 0) it is 0 * 0 - 10 * 10 = -100, so the piece is mirrored
        // and turned by 90 degrees.
        const bool mirrored = du.x * dv.y - du.y * dv.x < 0;
        const Vector2 center = p0 + (du + dv) * 0.5f;
        // The rect is passed as it would lie before turning, centred on the piece, because SDL
        // turns it around its centre.
        CopyRotated(texture, src, center.x - w * 0.5f, center.y - h * 0.5f, w, h, angle, mirrored, tint);
        return;
    }
    // Sheared or projected: two textured triangles.
    int texW = 1, texH = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    // Texture coordinates are fractions of the whole texture. They come from the unrounded source
    // rect, as triangles are not tied to whole source pixels.
    const float u0 = srcX / texW, v0 = srcY / texH, u1 = (srcX + srcW) / texW, v1 = (srcY + srcH) / texH;
    const SDL_Color white{255, 255, 255, 255};
    const Vector2 p1 = p0 + du, p2 = p0 + du + dv, p3 = p0 + dv;
    SDL_Vertex verts[4] = {
        {{p0.x, p0.y}, white, {u0, v0}},
        {{p1.x, p1.y}, white, {u1, v0}},
        {{p2.x, p2.y}, white, {u1, v1}},
        {{p3.x, p3.y}, white, {u0, v1}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    Geometry(texture, verts, 4, indices, 6, tint, true);
}

// The counterpart of DrawPiece for a plain colour. An upright piece becomes a fill and anything
// else two triangles. Rotation needs no case of its own, since a plain colour looks the same from
// any side.
void UiRenderer::FillPiece(const Quad& quad, Vector2 f0, Vector2 f1, Color tint) {
    const Vector2 p0 = quad.At(f0.x, f0.y);
    const Vector2 du = quad.At(f1.x, f0.y) - p0;
    const Vector2 dv = quad.At(f0.x, f1.y) - p0;
    constexpr float eps = 1e-3f;
    if (std::fabs(du.y) < eps && std::fabs(dv.x) < eps) {
        const int left = static_cast<int>(std::lround(std::min(p0.x, p0.x + du.x)));
        const int right = static_cast<int>(std::lround(std::max(p0.x, p0.x + du.x)));
        const int top = static_cast<int>(std::lround(std::min(p0.y, p0.y + dv.y)));
        const int bottom = static_cast<int>(std::lround(std::max(p0.y, p0.y + dv.y)));
        if (right <= left || bottom <= top) return;
        Fill(SDL_Rect{left, top, right - left, bottom - top}, tint);
        return;
    }
    // The colour goes into the vertices, because the tint of a command acts on textured draws
    // only. The command itself therefore gets white.
    const SDL_Color c = ToSdl(tint);
    const Vector2 p1 = p0 + du, p2 = p0 + du + dv, p3 = p0 + dv;
    SDL_Vertex verts[4] = {{{p0.x, p0.y}, c, {0, 0}}, {{p1.x, p1.y}, c, {0, 0}}, {{p2.x, p2.y}, c, {0, 0}}, {{p3.x, p3.y}, c, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    Geometry(nullptr, verts, 4, indices, 6, Color(1, 1, 1, 1), tint.a < 1);
}

// Nine pieces: corners keep their size, edges and middle stretch. border is
// (left, bottom, right, top) in texture pixels; local the same edges as fractions of the quad.
static void NinePieces(Rect src, Vector4 border, Vector4 local,
                       const std::function<void(Rect, Vector2, Vector2)>& piece) {
    // The four cuts of the source in each direction. Rows go from the top down, so the top border
    // w comes before the bottom border y, which is measured from the far edge. A source of 32 with
    // borders of 12 is cut at 0, 12, 20 and 32.
    const float sxs[4] = {src.x, src.x + border.x, src.x + src.width - border.z, src.x + src.width};
    const float sys[4] = {src.y, src.y + border.w, src.y + src.height - border.y, src.y + src.height};
    const float fxs[4] = {0, local.x, 1 - local.z, 1};
    const float fys[4] = {0, local.w, 1 - local.y, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect s = Rect::MinMax(sxs[col], sys[row], sxs[col + 1], sys[row + 1]);
            // Leaves out pieces without a size, as a border of 0 makes them, or a middle squeezed
            // out by borders that fill the rect.
            if (s.width <= 0 || s.height <= 0 || fxs[col + 1] <= fxs[col] || fys[row + 1] <= fys[row]) continue;
            piece(s, {fxs[col], fys[row]}, {fxs[col + 1], fys[row + 1]});
        }
    }
}

void UiRenderer::DrawSliced(SDL_Texture* texture, Rect src, Vector4 border, const Quad& quad, Vector2 localSize,
                            Color tint) {
    // Borders too wide for the rect shrink together, as the sprite would.
    float l = border.x, b = border.y, r = border.z, t = border.w;
    // Both sides shrink by the same factor. Borders of 30 and 30 in a rect 40 wide get k = 40 /
    // 60, which makes them 20 each and leaves no middle.
    if (l + r > localSize.x && l + r > 0) {
        float k = localSize.x / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > localSize.y && b + t > 0) {
        float k = localSize.y / (b + t);
        b *= k;
        t *= k;
    }
    Vector4 fractions(localSize.x > 0 ? l / localSize.x : 0, localSize.y > 0 ? b / localSize.y : 0,
                      localSize.x > 0 ? r / localSize.x : 0, localSize.y > 0 ? t / localSize.y : 0);
    // The source is still cut at the full borders and only the places on the quad have shrunk.
    // Corners are therefore scaled down and not cropped.
    NinePieces(src, border, fractions, [&](Rect s, Vector2 f0, Vector2 f1) {
        DrawPiece(texture, s.x, s.y, s.width, s.height, quad, f0, f1, tint);
    });
}

// Picks the way an image is drawn. The two mask shaders come first, because they make pictures of
// their own and can do without a sprite. After them come images without a sprite, sprites without
// usable pixels, and last the image type.
void UiRenderer::DrawImage(const Image& image, const Quad& quad, Color tint) {
    const auto& material = image.GetMaterial();
    if (material && material->Shader == "UI/Cutout") {
        DrawCutout(image, quad, tint);
        return;
    }
    if (material && material->Shader == "UI/AlphaMask") {
        DrawAlphaMask(image, quad, tint);
        return;
    }
    const auto& sprite = image.GetSprite();
    if (!sprite) {
        FillPiece(quad, {0, 0}, {1, 1}, tint);
        return;
    }
    SDL_Texture* texture = nullptr;
    if (sprite->Texture && sprite->Texture->Pixels) {
        const bool gray = material && material->Shader == "UI/Grayscale";
        // The grayscale picture has an id of its own, so it gets its own texture beside the
        // coloured one.
        texture = TextureFor(gray ? GrayscaleOf(sprite->Texture->Pixels) : sprite->Texture->Pixels);
    }
    if (!texture) {
        DrawPlaceholder(sprite->Name, quad, tint);
        return;
    }
    const Rect rect = image.GetRectTransform().GetRect();
    Rect src = sprite->TextureRect;
    if (src.width <= 0 || src.height <= 0)
        src = Rect(0, 0, static_cast<float>(sprite->Texture->Width), static_cast<float>(sprite->Texture->Height));

    // Fractions of the rect the sprite covers (x right, y down).
    Vector2 f0(0, 0), f1(1, 1);
    // Gives the part of the rect that keeps the sprite's proportions. A rect 200 wide from x = 0
    // with a drawn part 100 wide from x = 50 has f0.x = 0.25 and f1.x = 0.75. The y fractions are
    // measured down from YMax, since the rect's y grows upwards.
    if (image.PreserveAspect() && rect.width > 0 && rect.height > 0) {
        Rect d = image.DrawRect();
        f0 = {(d.x - rect.x) / rect.width, (rect.YMax() - d.YMax()) / rect.height};
        f1 = {(d.XMax() - rect.x) / rect.width, (rect.YMax() - d.y) / rect.height};
    }
    switch (image.GetType()) {
        case Image::Type::Sliced:
        case Image::Type::Tiled: {
            // The size of a sprite pixel in rect units, taking 100 pixels per unit as one to one.
            // A sprite with 200 gets 0.5, so it appears at half the size.
            const float unitsPerPixel = sprite->PixelsPerUnit > 0 ? 100.f / sprite->PixelsPerUnit : 1.f;
            if (sprite->HasBorder()) {
                // Dividing turns the rect into sprite pixels, the unit the borders are in. A rect
                // 300 wide at 0.5 units per pixel is 600 pixels wide.
                DrawSliced(texture, src, sprite->Border * 1.f, quad, rect.Size() / unitsPerPixel, tint);
                return;
            }
            if (image.GetType() == Image::Type::Tiled && rect.width > 0 && rect.height > 0) {
                // Whole tiles from the bottom-left corner; the last column and row are cut.
                const float tileW = src.width * unitsPerPixel / rect.width;
                const float tileH = src.height * unitsPerPixel / rect.height;
                // Taking off 1e-4 keeps a rounding error from adding an empty column. If four
                // tiles fit exactly but the division gives 4.00001, ceil would otherwise make 5 of
                // it.
                const int columns = static_cast<int>(std::ceil(1 / tileW - 1e-4f));
                const int rows = static_cast<int>(std::ceil(1 / tileH - 1e-4f));
                // A tiny sprite over a large rect would mean thousands of copies: stretch it instead.
                if (columns * rows <= 4096) {
                    for (int row = 0; row < rows; ++row) {
                        // Rows are counted from the bottom, and the last one is cut at the top
                        // edge. With tileH = 0.4 there are 3 rows, with bottoms at 1, 0.6 and 0.2.
                        // The third has only 0.2 of 0.4 left, so shownH is 0.5.
                        const float bottom = 1 - row * tileH, top = std::max(0.f, bottom - tileH);
                        const float shownH = (bottom - top) / tileH;
                        for (int column = 0; column < columns; ++column) {
                            const float left = column * tileW, right = std::min(1.f, left + tileW);
                            const float shownW = (right - left) / tileW;
                            // A cut row shows the lower part of the sprite, so its source starts
                            // further down. A cut column shows the left part, so only its width
                            // changes.
                            DrawPiece(texture, src.x, src.y + src.height * (1 - shownH), src.width * shownW,
                                      src.height * shownH, quad, {left, top}, {right, bottom}, tint);
                        }
                    }
                    return;
                }
            }
            break;
        }
        case Image::Type::Filled: {
            const float amount = Clamp01(image.FillAmount());
            if (amount <= 0) return;
            const auto method = image.GetFillMethod();
            if (method == Image::FillMethod::Horizontal) {
                // Origin 0 fills from the left, 1 from the right.
                if (image.GetFillOrigin() == 1) {
                    // The source is cut along with the place and not squeezed into it. An amount
                    // of 0.25 draws the last quarter of the sprite onto the last quarter of the
                    // quad.
                    DrawPiece(texture, src.x + src.width * (1 - amount), src.y, src.width * amount, src.height, quad,
                              {1 - amount, 0}, {1, 1}, tint);
                } else {
                    DrawPiece(texture, src.x, src.y, src.width * amount, src.height, quad, {0, 0}, {amount, 1}, tint);
                }
                return;
            }
            if (method == Image::FillMethod::Vertical) {
                // Origin 0 fills from the bottom, 1 from the top.
                if (image.GetFillOrigin() == 1) {
                    DrawPiece(texture, src.x, src.y, src.width, src.height * amount, quad, {0, 0}, {1, amount}, tint);
                } else {
                    // Filling from the bottom keeps the lower part of the sprite, so the source
                    // and the place both start at 1 - amount.
                    DrawPiece(texture, src.x, src.y + src.height * (1 - amount), src.width, src.height * amount, quad,
                              {0, 1 - amount}, {1, 1}, tint);
                }
                return;
            }
            // A completely filled radial image is the whole picture, and one plain piece below
            // draws it without a fan.
            if (amount >= 1) break;
            // Radial fills: a fan of thin wedges from the centre (360), an edge's middle (180) or a corner (90).
            Vector2 pivot(0.5f, 0.5f);
            float start = 0, sweep = 360;
            // Keeps the origin within the four entries of the tables, whatever number the image
            // holds.
            const int origin = image.GetFillOrigin() & 3;
            if (method == Image::FillMethod::Radial360) {
                const float starts[4] = {90, 0, 270, 180};  // bottom, right, top, left; angles in y-down space
                start = starts[origin];
            } else if (method == Image::FillMethod::Radial180) {
                sweep = 180;
                const Vector2 pivots[4] = {{0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}};
                const float starts[4] = {180, 270, 0, 90};
                pivot = pivots[origin];
                start = starts[origin];
            } else {
                sweep = 90;
                const Vector2 pivots[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
                const float starts[4] = {270, 0, 90, 180};
                pivot = pivots[origin];
                start = starts[origin];
            }
            const float direction = image.FillClockwise() ? 1.f : -1.f;
            // One wedge for about every 3 degrees, and at least 4. Half of a 360 degree fill
            // sweeps 180 degrees and gets 60 wedges.
            const int steps = std::max(4, static_cast<int>(sweep * amount / 3));
            int texW = 1, texH = 1;
            SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
            auto vertexAt = [&](Vector2 f) {
                // f counts within the part between f0 and f1, so a radial fill keeps to the area
                // that the sprite covers when its proportions are preserved.
                Vector2 p = quad.At(f0.x + (f1.x - f0.x) * f.x, f0.y + (f1.y - f0.y) * f.y);
                SDL_Vertex v;
                v.position = {p.x, p.y};
                // The tint is in the vertices here, which is why Geometry is called with white
                // below. Passing it there as well would apply it twice.
                v.color = {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
                v.tex_coord = {(src.x + src.width * f.x) / texW, (src.y + src.height * f.y) / texH};
                return v;
            };
            std::vector<SDL_Vertex> verts{vertexAt(pivot)};
            // One more point than there are wedges, as each wedge lies between two neighbouring
            // points.
            for (int i = 0; i <= steps; ++i) {
                const float angle = (start + direction * sweep * amount * i / steps) * pi / 180.f;
                const Vector2 d(std::cos(angle), std::sin(angle));
                // Walk from the pivot to the edge of the unit square.
                float t = 1e9f;
                // The side met first ends the walk, so the smallest t counts. From the middle
                // straight to the right, t = (1 - 0.5) / 1 = 0.5. Directions almost parallel to a
                // side skip it, which avoids dividing by a value near 0.
                if (d.x > 1e-6f) t = std::min(t, (1 - pivot.x) / d.x);
                if (d.x < -1e-6f) t = std::min(t, -pivot.x / d.x);
                if (d.y > 1e-6f) t = std::min(t, (1 - pivot.y) / d.y);
                if (d.y < -1e-6f) t = std::min(t, -pivot.y / d.y);
                verts.push_back(vertexAt(pivot + d * t));
            }
            std::vector<int> indices;
            // Vertex 0 is the pivot, and each triangle joins it to two neighbouring edge points. 4
            // steps make 5 points and the pivot, so 6 vertices and 4 triangles.
            for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
            Geometry(texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()), Color(1, 1, 1, 1), true);
            return;
        }
        case Image::Type::Simple: break;
    }
    // Simple images end up here, and so do sliced ones without a border, tilings with too many
    // tiles and radial fills that are complete.
    DrawPiece(texture, src.x, src.y, src.width, src.height, quad, f0, f1, tint);
}

// No texture at all gives a plain rect in the tint, whereas a texture whose pixels cannot be had
// gives a placeholder.
void UiRenderer::DrawRawImage(const RawImage& image, const Quad& quad, Color tint) {
    const auto& texture = image.GetTexture();
    if (!texture) {
        FillPiece(quad, {0, 0}, {1, 1}, tint);
        return;
    }
    SDL_Texture* gpu = texture->Pixels ? TextureFor(texture->Pixels) : nullptr;
    if (!gpu) {
        DrawPlaceholder(texture->Name, quad, tint);
        return;
    }
    const float texW = static_cast<float>(texture->Pixels->Width());
    const float texH = static_cast<float>(texture->Pixels->Height());
    const Rect uv = image.UvRect();
    if (uv.width <= 0 || uv.height <= 0) return;
    // A UV rect past the texture's edge repeats it (scrolling textures): cut at
    // the seams into at most four pieces.
    auto spans = [](float start, float size) {
        std::vector<std::pair<float, float>> out;  // (uv start within 0..1, fraction of the rect)
        // Keeps only the part after the point, so any scroll position falls into the texture: 3.25
        // becomes 0.25 and -0.25 becomes 0.75.
        float s = start - std::floor(start);
        float left = std::min(size, 1.f);
        float done = 0;
        // Start 0.75 with size 0.5 gives the spans (0.75, 0.25) and (0, 0.25). The limit of 1e-6
        // keeps a rounding remainder from becoming a piece of its own.
        while (left > 1e-6f && out.size() < 2) {
            float take = std::min(left, 1 - s);
            out.emplace_back(s, take);
            done += take;
            left -= take;
            s = 0;
        }
        return out;
    };
    const auto columns = spans(uv.x, uv.width);
    const auto rows = spans(uv.y, uv.height);
    float fx = 0;
    for (const auto& [u, du] : columns) {
        float fy = 1;  // UVs grow upwards, fractions downwards
        for (const auto& [v, dv] : rows) {
            // Shares of the part that is shown, so that the pieces together fill the quad from
            // edge to edge.
            const float fw = du / std::min(uv.width, 1.f), fh = dv / std::min(uv.height, 1.f);
            // v is measured from the bottom and texture rows from the top, so a span from v to v +
            // dv starts at row (1 - v - dv) * texH.
            DrawPiece(gpu, u * texW, (1 - v - dv) * texH, du * texW, dv * texH, quad, {fx, fy - fh}, {fx + fw, fy}, tint);
            fy -= fh;
        }
        fx += du / std::min(uv.width, 1.f);
    }
}

// Draws each run of the visible lines from a cached texture. Glyphs are rendered at the size in
// which they appear, and not scaled afterwards, so a change of scale leads to new textures.
void UiRenderer::DrawText(const Text& text, const Quad& quad, Color tint) {
    const auto font = text.GetFont();
    if (!font || text.GetText().empty()) return;
    const Rect rect = text.GetRectTransform().GetRect();
    if (rect.width <= 0 || rect.height <= 0) return;
    // Output pixels for each unit of the text's rect, taken from the left edge, so it also holds
    // for turned text. A run of size 20 at scale 1.5 is rendered with 30 pixels.
    const float scale = Length(quad.V) / rect.height;
    if (scale <= 0) return;
    const TextLayout& layout = text.Layout();
    const int visible = text.VisibleLineCount();
    const Color own = text.GetColor();
    // What remains of the tint's alpha without the text's own. An own alpha of 0.5 and a tint
    // alpha of 0.25 give 0.5. Runs with a colour of their own do not use the tint, so they are
    // multiplied by this to fade along.
    const float groupAlpha = own.a > 0 ? tint.a / own.a : 0;
    for (int i = 0; i < visible; ++i) {
        const TextLine& line = layout.Lines[static_cast<std::size_t>(i)];
        const Vector2 origin = text.LineOrigin(i);
        for (const TextRun& run : line.Runs) {
            const int pixelSize = std::max(1, static_cast<int>(std::lround(run.Size * scale)));
            int w = 0, h = 0;
            SDL_Texture* texture = TextTexture(*font, pixelSize, run.Style, run.Text, w, h);
            if (!texture) continue;
            ++stats_.TextRuns;
            // Runs of different sizes share the line's baseline.
            const float runAscent = static_cast<float>(font->Metrics(pixelSize, run.Style).Ascent) / scale;
            const float x = origin.x + run.X;
            // The ascent was measured in pixels and is divided by the scale to be in rect units
            // like the line's. A run with an ascent of 16 in a line of 24 starts 8 units lower.
            const float y = origin.y + line.Ascent - runAscent;
            const Vector2 f0(x / rect.width, y / rect.height);
            // w and h are in pixels, so they are divided by the scale as well. The result may go
            // beyond 1, and the text then hangs over its rect unless a clip cuts it.
            const Vector2 f1((x + w / scale) / rect.width, (y + h / scale) / rect.height);
            Color c = tint;
            if (run.Color) c = Color(run.Color->R, run.Color->G, run.Color->B, run.Color->A * groupAlpha);
            DrawPiece(texture, 0, 0, static_cast<float>(w), static_cast<float>(h), quad, f0, f1, c);
        }
    }
}

// Stands in for a picture without pixels: a rounded box with the name on it. The warning is given
// once for each name, while the count in stats_ goes up with each draw.
void UiRenderer::DrawPlaceholder(const std::string& name, const Quad& quad, Color tint) {
    ++stats_.Placeholders;
    LogWarningOnce("placeholder:" + name, "Render: sprite '" + name + "' has no pixels; drawing a placeholder");
    const float w = Length(quad.U), h = Length(quad.V);
    if (w < 1 || h < 1) return;
    if (SDL_Texture* box = RoundedBox()) {
        // A small box gets smaller corners, so that opposite ones do not overlap: at a width of 16
        // the radius is 8 and not 12. The source corners keep their 12 pixels and are scaled.
        const float radius = std::min({static_cast<float>(boxRadius), w * 0.5f, h * 0.5f});
        const Vector4 fractions(radius / w, radius / h, radius / w, radius / h);
        const Color boxTint = tint * placeholderTint;
        NinePieces(Rect(0, 0, boxSize, boxSize), Vector4(boxRadius, boxRadius, boxRadius, boxRadius), fractions,
                   [&](Rect s, Vector2 f0, Vector2 f1) { DrawPiece(box, s.x, s.y, s.width, s.height, quad, f0, f1, boxTint); });
    } else {
        FillPiece(quad, {0, 0}, {1, 1}, tint * placeholderTint);
    }
    const std::string label = name.empty() ? std::string("?") : name;
    auto font = Font::Default();
    if (!font) return;
    // A quarter of the height, held between 8 and 28: a box 60 high starts at 15.
    int size = static_cast<int>(std::clamp(h * 0.25f, 8.f, 28.f));
    // Shrink the label until it fits the box, down to a readable minimum.
    while (size > 8 && font->MeasureWidth(label, size, FontStyle::Bold) > w - 6) --size;
    int tw = 0, th = 0;
    SDL_Texture* texture = TextTexture(*font, size, FontStyle::Bold, label, tw, th);
    if (!texture) return;
    // A label too large even at the smallest size is cropped and not squeezed. The source is cut
    // to the box in the call below, just as the fractions are cut to 1 here.
    const float fw = std::min(1.f, tw / w), fh = std::min(1.f, th / h);
    const Vector2 f0((1 - fw) * 0.5f, (1 - fh) * 0.5f);
    DrawPiece(texture, 0, 0, std::min(static_cast<float>(tw), w), std::min(static_cast<float>(th), h), quad, f0,
              f0 + Vector2(fw, fh), Color(0.15f, 0.05f, 0.1f, tint.a));
}

// Draws a sheet with up to two holes. The mask picture is white and carries in its alpha how much
// of the sheet is kept, so the tint supplies the colour when it is drawn.
void UiRenderer::DrawCutout(const Image& image, const Quad& quad, Color tint) {
    const Material& material = *image.GetMaterial();
    const Vector4 holes[2] = {material.GetVector("_PosMod"), material.GetVector("_PosMod2")};
    const auto shape = material.GetTexture("_HightlightTex");
    const std::shared_ptr<TexturePixels> shapePixels = shape ? shape->Pixels : nullptr;
    // The mask is made at a quarter of the output's resolution and stretched; holes have soft edges anyway.
    const float x0 = std::min({quad.TopLeft.x, quad.At(1, 0).x, quad.At(0, 1).x, quad.At(1, 1).x});
    const float x1 = std::max({quad.TopLeft.x, quad.At(1, 0).x, quad.At(0, 1).x, quad.At(1, 1).x});
    const float y0 = std::min({quad.TopLeft.y, quad.At(1, 0).y, quad.At(0, 1).y, quad.At(1, 1).y});
    const float y1 = std::max({quad.TopLeft.y, quad.At(1, 0).y, quad.At(0, 1).y, quad.At(1, 1).y});
    // At least one pixel each way, even for a tiny quad. An area of 1920 by 1080 gets a mask of
    // 480 by 270.
    const int maskW = std::max(1, static_cast<int>((x1 - x0) / 4)), maskH = std::max(1, static_cast<int>((y1 - y0) / 4));
    // Everything the mask's pixels depend on. The tint is left out on purpose, as it is applied in
    // drawing, so a sheet that fades does not have its mask made anew. A new input to the loops
    // below has to be added here too.
    std::vector<float> key = {x0, y0, x1, y1, static_cast<float>(outputWidth_), static_cast<float>(outputHeight_),
                              holes[0].x, holes[0].y, holes[0].z, holes[0].w, holes[1].x, holes[1].y, holes[1].z, holes[1].w,
                              shapePixels ? static_cast<float>(shapePixels->Id) : -1.f,
                              shapePixels ? static_cast<float>(shapePixels->Version) : -1.f};
    // Found by the image's address, and remade when the key differs. The frame number is set even
    // if nothing is remade, or Evict would drop a mask that is in use.
    Derived& cached = cutouts_[&image];
    cached.LastFrame = frame_;
    if (!cached.Pixels || cached.Key != key) {
        auto mask = TexturePixels::Create(maskW, maskH);
        if (!mask) return;
        const int shapeW = shapePixels ? shapePixels->Width() : 0, shapeH = shapePixels ? shapePixels->Height() : 0;
        for (int my = 0; my < maskH; ++my) {
            for (int mx = 0; mx < maskW; ++mx) {
                // The half takes the middle of the mask pixel and not its corner. Without it the
                // mask would be shifted by half a pixel, which is two output pixels.
                const float px = x0 + (mx + 0.5f) * (x1 - x0) / maskW;
                const float py = y0 + (my + 0.5f) * (y1 - y0) / maskH;
                // Fractions of the output with y upwards, so the holes are placed on the screen
                // and not within the image.
                const Vector2 viewport(px / std::max(outputWidth_, 1), 1 - py / std::max(outputHeight_, 1));
                float keep = 1;
                for (const Vector4& hole : holes) {
                    // x and y of the hole shift it, and z and w scale it around the middle. (0, 0,
                    // 4, 4) maps 0.375 to 0.625 of the screen onto 0 to 1, a hole a quarter wide.
                    // The shift works in reverse: with x = 0.2 the hole is centred at 0.3.
                    const float u = (viewport.x + hole.x - 0.5f) * hole.z + 0.5f;
                    const float v = (viewport.y + hole.y - 0.5f) * hole.w + 0.5f;
                    if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                    // Without a shape picture the whole rectangle is cut out. With one, its alpha
                    // says how much is cut at each point.
                    float cut = 1;
                    if (shapePixels && shapeW > 0 && shapeH > 0) {
                        const int tx = std::min(shapeW - 1, static_cast<int>(u * shapeW));
                        const int ty = std::min(shapeH - 1, static_cast<int>((1 - v) * shapeH));
                        cut = (shapePixels->GetPixel(tx, ty) & 0xFF) / 255.f;
                    }
                    // What one hole leaves is reduced by the next. Where two soft edges each cut
                    // half, 0.5 * 0.5 = 0.25 of the sheet stays.
                    keep *= 1 - cut;
                }
                mask->SetPixel(mx, my, 0xFFFFFF00u | Byte(keep));
            }
        }
        cached.Key = std::move(key);
        cached.Pixels = std::move(mask);
    }
    SDL_Texture* texture = TextureFor(cached.Pixels);
    if (!texture) return;
    // The mask was made upright over the quad's bounds.
    Quad bounds{{x0, y0}, {x1 - x0, 0}, {0, y1 - y0}};
    DrawPiece(texture, 0, 0, static_cast<float>(maskW), static_cast<float>(maskH), bounds, {0, 0}, {1, 1}, tint);
}

// Draws the sprite with its alpha multiplied by a mask that the material shifts and scales. The
// result is worked out on the CPU into a picture of its own and kept until one of the inputs
// changes.
void UiRenderer::DrawAlphaMask(const Image& image, const Quad& quad, Color tint) {
    const Material& material = *image.GetMaterial();
    const auto& sprite = image.GetSprite();
    const std::shared_ptr<TexturePixels> base = sprite && sprite->Texture ? sprite->Texture->Pixels : nullptr;
    if (sprite && !base) {
        DrawPlaceholder(sprite->Name, quad, tint);
        return;
    }
    // A scale that the material does not have counts as 1, so the mask covers the image exactly
    // once.
    auto scaleOf = [&](const char* name) { return material.HasFloat(name) ? material.GetFloat(name) : 1.f; };
    const float scaleX = scaleOf("_ScaleX"), scaleY = scaleOf("_ScaleY");
    const float offsetX = material.GetFloat("_OffsetX"), offsetY = material.GetFloat("_OffsetY");
    const auto maskTexture = material.GetTexture("_MaskTex");
    const std::shared_ptr<TexturePixels> mask = maskTexture ? maskTexture->Pixels : nullptr;

    Rect src;
    if (base) {
        src = sprite->TextureRect;
        if (src.width <= 0 || src.height <= 0)
            src = Rect(0, 0, static_cast<float>(base->Width()), static_cast<float>(base->Height()));
    }
    Vector2 f0(0, 0), f1(1, 1);
    const Rect rect = image.GetRectTransform().GetRect();
    if (image.PreserveAspect() && rect.width > 0 && rect.height > 0) {
        Rect d = image.DrawRect();
        f0 = {(d.x - rect.x) / rect.width, (rect.YMax() - d.YMax()) / rect.height};
        f1 = {(d.XMax() - rect.x) / rect.width, (rect.YMax() - d.y) / rect.height};
    }
    // Made at about the drawn size, so neither a small sprite nor a small mask blurs the other's edges.
    // Without a sprite the picture is white, tinted when drawn.
    auto side = [](float wanted) { return std::clamp(static_cast<int>(std::lround(wanted)), 1, maxMaskSide); };
    // The drawn size in output pixels, within 1 to 256 for each side. An image 600 wide is made
    // 256 wide and stretched when drawn.
    const int w = side(Length(quad.U) * (f1.x - f0.x));
    const int h = side(Length(quad.V) * (f1.y - f0.y));
    auto idOf = [](const std::shared_ptr<TexturePixels>& p) { return p ? static_cast<float>(p->Id) : -1.f; };
    auto versionOf = [](const std::shared_ptr<TexturePixels>& p) { return p ? static_cast<float>(p->Version) : -1.f; };
    // All inputs of the loop below, including the versions of both pictures, so that writing to
    // either one remakes the result. The tint is not among them because drawing applies it.
    std::vector<float> key = {scaleX, scaleY, offsetX, offsetY, src.x, src.y, src.width, src.height,
                              static_cast<float>(w), static_cast<float>(h), idOf(base), versionOf(base),
                              idOf(mask), versionOf(mask)};
    Derived& cached = alphaMasks_[&image];
    cached.LastFrame = frame_;
    if (!cached.Pixels || cached.Key != key) {
        // An animated mask changes every frame: rewrite the same picture so its GPU copy is updated, not remade.
        std::shared_ptr<TexturePixels> out = cached.Pixels;
        if (out && out->Width() == w && out->Height() == h)
            ++out->Version;
        else
            out = TexturePixels::Create(w, h);
        if (!out) return;
        const int maskW = mask ? mask->Width() : 0, maskH = mask ? mask->Height() : 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // u goes to the right and v upwards, as the mask's offsets expect, while y counts
                // the rows of the picture from the top.
                const float u = (x + 0.5f) / w, v = 1 - (y + 0.5f) / h;
                uint32_t pixel = 0xFFFFFFFFu;
                if (base) {
                    // Takes the one nearest source pixel without any smoothing. A point outside
                    // the surface reads as 0, which is transparent.
                    pixel = base->GetPixel(static_cast<int>(src.x + u * src.width),
                                           static_cast<int>(src.y + (1 - v) * src.height));
                }
                // Where this point lies on the mask. A scale of 2 with an offset of -0.5 maps u
                // from 0.25 to 0.75 onto 0 to 1, so the mask covers the middle half of the
                // picture.
                const float mu = u * scaleX + offsetX, mv = v * scaleY + offsetY;
                // Nothing is kept outside the mask. Inside it, a missing mask picture counts as
                // fully opaque, and the mask is then a plain rectangle.
                float keep = 0;
                if (mu >= 0 && mu < 1 && mv >= 0 && mv < 1) {
                    keep = 1;
                    if (mask && maskW > 0 && maskH > 0) {
                        const int tx = std::min(maskW - 1, static_cast<int>(mu * maskW));
                        const int ty = std::min(maskH - 1, static_cast<int>((1 - mv) * maskH));
                        keep = (mask->GetPixel(tx, ty) & 0xFF) / 255.f;
                    }
                }
                // Only the alpha changes. An alpha of 200 under a mask value of one half becomes
                // 100, and the colour bytes stay as they are.
                out->SetPixel(x, y, (pixel & 0xFFFFFF00u) | Byte((pixel & 0xFF) / 255.f * keep));
            }
        }
        cached.Key = std::move(key);
        cached.Pixels = std::move(out);
    }
    SDL_Texture* texture = TextureFor(cached.Pixels);
    if (!texture) return;
    DrawPiece(texture, 0, 0, static_cast<float>(w), static_cast<float>(h), quad, f0, f1, tint);
}

// Kept by the id of the coloured picture, so images that share a picture also share its gray
// version. The key is the version alone, because the result depends on nothing else.
std::shared_ptr<TexturePixels> UiRenderer::GrayscaleOf(const std::shared_ptr<TexturePixels>& pixels) {
    if (!pixels) return nullptr;
    Derived& cached = grayscales_[pixels->Id];
    cached.LastFrame = frame_;
    const std::vector<float> key = {static_cast<float>(pixels->Version)};
    if (!cached.Pixels || cached.Key != key) {
        auto gray = TexturePixels::Create(pixels->Width(), pixels->Height());
        // The coloured picture is better than none if the gray one cannot be made.
        if (!gray) return pixels;
        for (int y = 0; y < pixels->Height(); ++y) {
            for (int x = 0; x < pixels->Width(); ++x) {
                const uint32_t p = pixels->GetPixel(x, y);
                // The usual luma weights for red, green and blue, which add up to 1. Pure red
                // becomes 0.299 * 255 = 76. The min below guards against a rounding error above
                // 255.
                const float l = 0.299f * (p >> 24) + 0.587f * ((p >> 16) & 0xFF) + 0.114f * ((p >> 8) & 0xFF);
                const uint32_t g = static_cast<uint32_t>(std::lround(std::min(l, 255.f)));
                gray->SetPixel(x, y, (g << 24) | (g << 16) | (g << 8) | (p & 0xFF));
            }
        }
        cached.Key = key;
        cached.Pixels = std::move(gray);
    }
    return cached.Pixels;
}

// Gives the texture for a picture and uploads its pixels when needed. An entry with the same
// version is used as it is. One with an older version is updated in place if that is possible, and
// otherwise retired and made anew.
SDL_Texture* UiRenderer::TextureFor(const std::shared_ptr<TexturePixels>& pixels) {
    if (!pixels || !pixels->Surface) return nullptr;
    auto it = textures_.find(pixels->Id);
    if (it != textures_.end() && it->second.Version == pixels->Version) {
        it->second.LastFrame = frame_;
        return it->second.Texture;
    }
    if (it != textures_.end()) {
        SDL_Surface* s = pixels->Surface;
        // The scaled copies were made from the old pixels and would go on showing them.
        ForgetScaled(it->second.Texture);
        // Drawn already in this frame, whose calls are not sent yet: those need the old pixels.
        if (it->second.LastFrame != frame_ && it->second.Width == s->w && it->second.Height == s->h &&
            SDL_UpdateTexture(it->second.Texture, nullptr, s->pixels, s->pitch) == 0) {
            it->second.Version = pixels->Version;
            it->second.LastFrame = frame_;
            // The next use then gets a new id. With the old one, the commands would equal those of
            // the last frame, and the changed picture would not be redrawn.
            textureIds_.erase(it->second.Texture);
            opaque_[it->second.Texture] = AllOpaque(s);
            RememberPixels(it->second.Texture, pixels);
            return it->second.Texture;
        }
        // Commands of this frame may still point to the texture, so it is not destroyed here.
        Retire(it->second.Texture);
        textures_.erase(it);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, pixels->Surface);
    if (!texture) {
        // Reported once for each picture, as a failing one would otherwise fill the log with an
        // entry per frame.
        LogErrorOnce("texture:" + std::to_string(pixels->Id), std::string("Render: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++stats_.TexturesCreated;
    textures_[pixels->Id] = {texture, pixels->Version, pixels->Surface->w, pixels->Surface->h, frame_};
    opaque_[texture] = AllOpaque(pixels->Surface);
    RememberPixels(texture, pixels);
    return texture;
}

// Gives the texture for a run of text, with its size in w and h, which are set only on success.
// The key holds all that shapes the pixels, so an entry does not go out of date. Changed text gets
// a new one, and the old one ages until Evict removes it.
SDL_Texture* UiRenderer::TextTexture(const Font& font, int pixelSize, FontStyle style, const std::string& text, int& w,
                                     int& h) {
    TextKey key{&font, pixelSize, static_cast<int>(style), text};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.LastFrame = frame_;
        w = it->second.Width;
        h = it->second.Height;
        return it->second.Texture;
    }
    SDL_Surface* surface = font.Render(text, pixelSize, style);
    if (!surface) return nullptr;
    // Our rasterizer reads the pixels of the run later: kept, in its format (losslessly converted).
    std::shared_ptr<TexturePixels> kept;
    if (ownSurface_) {
        kept = TexturePixels::Adopt(surface);
        // Adopt has freed the surface in this case, so there is nothing left to free.
        if (!kept) return nullptr;
        surface = kept->Surface;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    w = surface->w;
    h = surface->h;
    // Once kept owns the surface, it is freed along with kept and must not be freed here.
    if (!kept) SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    RememberPixels(texture, kept);
    ++stats_.TexturesCreated;
    texts_[std::move(key)] = {texture, 1, w, h, frame_};
    return texture;
}

// Made on first use and kept until the destructor. It is not in textures_, so Evict does not touch
// it.
SDL_Texture* UiRenderer::RoundedBox() {
    if (roundedBox_) return roundedBox_;
    auto pixels = TexturePixels::Create(boxSize, boxSize);
    if (!pixels) return nullptr;
    for (int y = 0; y < boxSize; ++y) {
        for (int x = 0; x < boxSize; ++x) {
            // Distance outside the rounded rect, with a one-pixel soft edge.
            const float cx = std::clamp(x + 0.5f, float(boxRadius), float(boxSize - boxRadius));
            const float cy = std::clamp(y + 0.5f, float(boxRadius), float(boxSize - boxRadius));
            // Measures from the nearest point of the inner square, which spans 12 to 20. The
            // corner pixel at (0.5, 0.5) is 16.3 away from (12, 12), so d = 4.8 and it is
            // transparent. Pixels in the middle have d = -11.5 and are opaque, and those along the
            // straight sides come to 0.5.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - (boxRadius - 0.5f);
            const float alpha = Clamp01(0.5f - d);
            pixels->SetPixel(x, y, 0xFFFFFF00u | Byte(alpha));
        }
    }
    roundedBox_ = SDL_CreateTextureFromSurface(renderer_, pixels->Surface);
    if (roundedBox_) SDL_SetTextureBlendMode(roundedBox_, SDL_BLENDMODE_BLEND);
    RememberPixels(roundedBox_, pixels);
    return roundedBox_;
}

// Gives a copy of the source rect scaled to w by h, from the cache if possible. Null is a normal
// answer, for other kinds of renderer or unsuitable sizes, and DrawPiece then lets SDL scale.
SDL_Texture* UiRenderer::ScaledCopy(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    constexpr std::size_t budgetBytes = 96u << 20;
    // Negative means that the renderer has not been asked yet. The answer is stored as 0 or 1, so
    // it is asked only once.
    if (softwareRenderer_ < 0) {
        SDL_RendererInfo info{};
        softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                            (info.flags & SDL_RENDERER_TARGETTEXTURE);
    }
    // 4 million pixels are 16 million bytes for a single copy. The product is formed in 64 bits,
    // so large sides do not overflow it.
    if (!softwareRenderer_ || w <= 0 || h <= 0 || static_cast<long long>(w) * h > 4'000'000) return nullptr;
    const ScaledKey key{texture, src.x, src.y, src.w, src.h, w, h};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.LastFrame = frame_;
        return it->second.Texture;
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
    // When the budget is used up, all copies go together. Those drawn in this frame are only
    // retired, so their commands remain good. The 96 MiB hold about twelve copies of 1920 by 1080.
    if (scaledBytes_ + bytes > budgetBytes) ForgetAllScaled();
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    // Scale into the copy as it is, alpha included; the tint comes when the copy is drawn.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    // What is changed below is read first and put back afterwards, because this runs while a frame
    // is being recorded and must leave no trace in the renderer or the texture.
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    bool made = SDL_SetRenderTarget(renderer_, copy) == 0;
    if (made) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // With blending off, colour and alpha arrive in the copy unchanged. Blending here would
        // weigh the pixels by their alpha once now and again when the copy is drawn.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        made = SDL_RenderCopy(renderer_, texture, &src, nullptr) == 0;
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
    }
    // For our rasterizer the scaled pixels move into a texture whose memory it can read, held once.
    SDL_Texture* readable = nullptr;
    SoftPixels view;
    // Reading back has to happen before the render target is switched, because
    // SDL_RenderReadPixels reads the current target, which is still the copy.
    if (made && ownSurface_) {
        readable = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        void* pixels = nullptr;
        int pitch = 0;
        if (readable && SDL_LockTexture(readable, nullptr, &pixels, &pitch) == 0) {
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0)
                view = {static_cast<uint8_t*>(pixels), w, h, pitch};
            SDL_UnlockTexture(readable);
        }
        // The pixels could not be read. The first copy then stays in use, and SDL draws it.
        if (!view.Pixels && readable) {
            SDL_DestroyTexture(readable);
            readable = nullptr;
        }
    }
    SDL_SetRenderTarget(renderer_, target);
    // Comes after the switch of the target, which changes viewport and clip by itself.
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (!made) {
        SDL_DestroyTexture(copy);
        softwareRenderer_ = 0;  // this renderer cannot draw into textures: scale as it draws
        return nullptr;
    }
    if (readable) {
        // A software renderer's streaming texture is its own memory, which stays where the lock found it.
        SDL_DestroyTexture(copy);
        copy = readable;
        // No source picture and version are given, as the pixels of a copy do not change once it
        // is made.
        softImages_[copy] = {nullptr, nullptr, nullptr, 0, view, SoftRowSpans(view)};
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    scaled_[key] = {copy, frame_};
    // Counts the size in pixels times 4. ForgetScaled and Evict take the same amount off again
    // when a copy goes.
    scaledBytes_ += bytes;
    return copy;
}

// Has to be called before the texture itself is given up. Otherwise a later texture at the same
// address would find these copies and show a wrong picture. The keys sort by texture first, so the
// search with the smallest other fields finds the first copy, and the rest follow directly.
void UiRenderer::ForgetScaled(SDL_Texture* texture) {
    for (auto it = scaled_.lower_bound(ScaledKey{texture, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
         it != scaled_.end() && it->first.Texture == texture;) {
        int w = 0, h = 0;
        SDL_QueryTexture(it->second.Texture, nullptr, nullptr, &w, &h);
        // The min keeps the unsigned counter from wrapping below 0.
        scaledBytes_ -= std::min(scaledBytes_, static_cast<std::size_t>(w) * h * 4);
        Retire(it->second.Texture);
        it = scaled_.erase(it);
    }
}

// The textures are only retired here. EndFrame destroys them, or the destructor, which calls this
// first.
void UiRenderer::ForgetAllScaled() {
    for (auto& [key, piece] : scaled_) Retire(piece.Texture);
    scaled_.clear();
    scaledBytes_ = 0;
}

void UiRenderer::Evict() {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // An entry last used in frame 100 may go from frame 401 on. As Evict runs on every 120th
        // frame, it is removed in frame 480.
        if (it->second.LastFrame + keepFrames < frame_) {
            int w = 0, h = 0;
            SDL_QueryTexture(it->second.Texture, nullptr, nullptr, &w, &h);
            scaledBytes_ -= std::min(scaledBytes_, static_cast<std::size_t>(w) * h * 4);
            Retire(it->second.Texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    // Cutouts, gray pictures and alpha masks hold pixels on the CPU only. Their textures are
    // entries of textures_ under the picture's id and age there on their own.
    for (auto it = cutouts_.begin(); it != cutouts_.end();) {
        it = it->second.LastFrame + keepFrames < frame_ ? cutouts_.erase(it) : std::next(it);
    }
    for (auto it = grayscales_.begin(); it != grayscales_.end();) {
        it = it->second.LastFrame + keepFrames < frame_ ? grayscales_.erase(it) : std::next(it);
    }
    for (auto it = alphaMasks_.begin(); it != alphaMasks_.end();) {
        it = it->second.LastFrame + keepFrames < frame_ ? alphaMasks_.erase(it) : std::next(it);
    }
    // Sprites asked for by name are looked up again now and then, so a sprite added later shows.
    particleSprites_.clear();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.LastFrame + keepFrames < frame_) {
            // The scaled copies go first, while the address still belongs to this texture.
            ForgetScaled(it->second.Texture);
            Retire(it->second.Texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.LastFrame + keepFrames < frame_) {
            // Text pieces can have scaled copies too, since their rounded place may differ from
            // the rendered size by a pixel.
            ForgetScaled(it->second.Texture);
            Retire(it->second.Texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
