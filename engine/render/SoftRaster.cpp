/*
 * Copies and fills rectangles of 32-bit pixels in plain memory on the CPU. A copy or fill is first
 * cut to the clip box and the target, then worked row by row; copied rows that need blending or
 * modulation go through PaintRow, which blends single pixels or, with SSE2, four at a time with
 * the same integer arithmetic. Row spans can be worked out beforehand so that blended copies skip
 * an image's clear margins; they must be made again when its alpha changes.
 */
#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// floor(x / 255) for x up to 255 * 255, as SDL's blitters divide; stays in 16 bits so loops vectorize.
inline uint16_t Div255(uint16_t x) { return static_cast<uint16_t>((x + 1 + (x >> 8)) >> 8); }

// The row number is widened before the multiplication so that a large image cannot overflow int.
// On a little-endian machine red sits in the low byte of the words, as the shifts below expect.
uint32_t* Row(const SoftPixels& p, int y) { return reinterpret_cast<uint32_t*>(p.Pixels + static_cast<std::ptrdiff_t>(y) * p.Pitch); }

// Modulated source over the destination. A clear source leaves it as it was and an opaque one
// replaces it, without a branch, so the loop needs none.
template <bool Mod, bool Blend>
inline uint32_t Paint(uint32_t s, uint32_t d, uint16_t mr, uint16_t mg, uint16_t mb, uint16_t ma) {
    // Example with Blend and no Mod: source red 200 at alpha 128 over red 100 gives 200 * 128 /
    // 255 = 100, plus 100 * 127 / 255 = 49, so 149.
    uint16_t r = s & 0xFF, g = (s >> 8) & 0xFF, b = (s >> 16) & 0xFF, a = s >> 24;
    if (Mod) {
        r = Div255(static_cast<uint16_t>(r * mr));
        g = Div255(static_cast<uint16_t>(g * mg));
        b = Div255(static_cast<uint16_t>(b * mb));
        a = Div255(static_cast<uint16_t>(a * ma));
    }
    if (!Blend) return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    r = Div255(static_cast<uint16_t>(r * a));
    g = Div255(static_cast<uint16_t>(g * a));
    b = Div255(static_cast<uint16_t>(b * a));
    const uint16_t inv = static_cast<uint16_t>(255 - a);
    const uint16_t dr = d & 0xFF, dg = (d >> 8) & 0xFF, db = (d >> 16) & 0xFF, da = d >> 24;
    // The source part is at most a and the destination part at most 255 - a, so a sum never passes
    // 255 and cannot spill into the next channel when packed.
    r = static_cast<uint16_t>(r + Div255(static_cast<uint16_t>(dr * inv)));
    g = static_cast<uint16_t>(g + Div255(static_cast<uint16_t>(dg * inv)));
    b = static_cast<uint16_t>(b + Div255(static_cast<uint16_t>(db * inv)));
    a = static_cast<uint16_t>(a + Div255(static_cast<uint16_t>(da * inv)));
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

#if defined(__SSE2__)
// Four pixels at once, the same arithmetic as Paint in 16-bit lanes.
inline __m128i Div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two unpacked pixels (R, G, B, A in 16-bit lanes) over two unpacked destination pixels.
template <bool Mod>
inline __m128i Blend2(__m128i s, __m128i d, __m128i mod) {
    // Products reach at most 255 * 255 = 65025, which fits an unsigned 16-bit lane, so the low
    // half that mullo keeps is the whole product.
    if (Mod) s = Div255x8(_mm_mullo_epi16(s, mod));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // Premultiplied colour; the alpha lane keeps its alpha.
    const __m128i times = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    // The alpha lanes are multiplied by 255 and divided again, so they come out unchanged, while
    // the colour lanes are scaled by alpha.
    const __m128i pre = Div255x8(_mm_mullo_epi16(s, times));
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(pre, Div255x8(_mm_mullo_epi16(d, inv)));
}

// Neither pointer needs alignment. Bytes are widened to 16 bits for Blend2 and packed back; the
// lanes stay within 255, so the saturating pack changes no value.
template <bool Mod>
inline void Blend4(uint32_t* d, const uint32_t* s, __m128i mod) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i lo = Blend2<Mod>(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), mod);
    const __m128i hi = Blend2<Mod>(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), mod);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
}
#endif

// d and s must not overlap. The clear test looks at the source alpha before modulation, which is
// enough: 0 times ma is still 0.
template <bool Mod, bool Blend>
void PaintRow(uint32_t* __restrict d, const uint32_t* __restrict s, int n, const SoftPaint& p) {
    const uint16_t mr = p.R, mg = p.G, mb = p.B, ma = p.A;
#if defined(__SSE2__)
    if (Blend) {
        const __m128i mod = _mm_set_epi16(static_cast<short>(ma), static_cast<short>(mb), static_cast<short>(mg),
                                          static_cast<short>(mr), static_cast<short>(ma), static_cast<short>(mb),
                                          static_cast<short>(mg), static_cast<short>(mr));
        const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        // An opaque pixel may be copied as it is only if modulation changes nothing; with A = 128
        // it must still be blended.
        const bool plainSolid = !Mod || (p.R == 255 && p.G == 255 && p.B == 255 && p.A == 255);
        int i = 0;
        // Most of a UI picture is either clear or solid: those pixels are skipped or copied, a cache line at a time.
        for (; i + 16 <= n; i += 16) {
            const __m128i* v = reinterpret_cast<const __m128i*>(s + i);
            const __m128i a0 = _mm_and_si128(_mm_loadu_si128(v), alphaBytes);
            const __m128i a1 = _mm_and_si128(_mm_loadu_si128(v + 1), alphaBytes);
            const __m128i a2 = _mm_and_si128(_mm_loadu_si128(v + 2), alphaBytes);
            const __m128i a3 = _mm_and_si128(_mm_loadu_si128(v + 3), alphaBytes);
            const __m128i any = _mm_or_si128(_mm_or_si128(a0, a1), _mm_or_si128(a2, a3));
            // The OR of the alphas is zero only if all 16 pixels are clear; the AND below is 255
            // in every lane only if all of them are opaque.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF) continue;
            const __m128i all = _mm_and_si128(_mm_and_si128(a0, a1), _mm_and_si128(a2, a3));
            if (plainSolid && _mm_movemask_epi8(_mm_cmpeq_epi32(all, alphaBytes)) == 0xFFFF) {
                std::memcpy(d + i, s + i, 16 * sizeof(uint32_t));
                continue;
            }
            for (int k = 0; k < 16; k += 4) Blend4<Mod>(d + i + k, s + i + k, mod);
        }
        // What is left goes in fours and then singly: n = 23 makes one group of 16, one of 4 and 3
        // single pixels.
        for (; i + 4 <= n; i += 4) {
            const __m128i sv = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), alphaBytes);
            const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(sv, _mm_setzero_si128()));
            if (clear == 0xFFFF) continue;
            if (plainSolid && _mm_movemask_epi8(_mm_cmpeq_epi32(sv, alphaBytes)) == 0xFFFF) {
                std::memcpy(d + i, s + i, 4 * sizeof(uint32_t));
                continue;
            }
            Blend4<Mod>(d + i, s + i, mod);
        }
        for (; i < n; ++i) d[i] = Paint<Mod, true>(s[i], d[i], mr, mg, mb, ma);
        return;
    }
#endif
    if (!Blend) {
        for (int i = 0; i < n; ++i) d[i] = Paint<Mod, false>(s[i], 0, mr, mg, mb, ma);
        return;
    }
    // Most of a UI picture is either clear or solid: whole runs of either are skipped or copied.
    constexpr int chunk = 16;
    const bool plainSolid = !Mod || (p.R == 255 && p.G == 255 && p.B == 255 && p.A == 255);
    int i = 0;
    for (; i + chunk <= n; i += chunk) {
        uint32_t any = 0, all = 0xFF000000u;
        for (int k = 0; k < chunk; ++k) {
            any |= s[i + k];
            all &= s[i + k];
        }
        if ((any >> 24) == 0) continue;
        if (plainSolid && (all >> 24) == 0xFF) {
            std::memcpy(d + i, s + i, chunk * sizeof(uint32_t));
            continue;
        }
        for (int k = 0; k < chunk; ++k) d[i + k] = Paint<Mod, true>(s[i + k], d[i + k], mr, mg, mb, ma);
    }
    for (; i < n; ++i) d[i] = Paint<Mod, true>(s[i], d[i], mr, mg, mb, ma);
}

// The visible part of a w x h rect at (dx, dy): false when nothing of it shows.
bool Visible(const SoftPixels& target, int dx, int dy, int w, int h, SoftBox clip, SoftBox& out) {
    // Example: dx = -3 and w = 10 on a wide target with a wide clip leave X0 = 0 and X1 = 7, so n
    // is 7 in the callers.
    out.X0 = std::max({dx, clip.X0, 0});
    out.Y0 = std::max({dy, clip.Y0, 0});
    out.X1 = std::min({dx + w, clip.X1, target.Width});
    out.Y1 = std::min({dy + h, clip.Y1, target.Height});
    return out.X1 > out.X0 && out.Y1 > out.Y0;
}

}  // namespace

// For a row of 8 with visible pixels in columns 2 to 4 the pair is 2, 5. In a clear row the first
// scan runs to the end, so both values are Width.
std::vector<int> SoftRowSpans(const SoftPixels& image) {
    std::vector<int> spans(static_cast<std::size_t>(std::max(image.Height, 0)) * 2, 0);
    for (int y = 0; y < image.Height; ++y) {
        const uint32_t* row = Row(image, y);
        int first = 0, end = image.Width;
        while (first < end && (row[first] >> 24) == 0) ++first;
        while (end > first && (row[end - 1] >> 24) == 0) --end;
        spans[static_cast<std::size_t>(y) * 2] = first;
        spans[static_cast<std::size_t>(y) * 2 + 1] = end;
    }
    return spans;
}

void SoftCopy(const SoftPixels& target, const SoftPixels& image, int sx, int sy, int dx, int dy, int w, int h, int flip,
              SoftPaint paint, SoftBox clip, const int* spans) {
    SoftBox v;
    if (w <= 0 || h <= 0 || !Visible(target, dx, dy, w, h, clip, v)) return;
    const bool flipX = flip & 1, flipY = flip & 2;
    const bool mod = paint.R != 255 || paint.G != 255 || paint.B != 255 || paint.A != 255;
    // Example for the column below: sx = 0 and w = 10 at dx = -3 leave n = 7. Unflipped, the copy
    // reads from column 3 on; flipped, it takes columns 0 to 6 and shows column 6 at the left.
    const int n = v.X1 - v.X0;
    // Source column of the first visible pixel; a mirrored row is read backwards into a scratch row.
    const int firstCol = flipX ? sx + (w - 1 - (v.X0 - dx)) - (n - 1) : sx + (v.X0 - dx);
    // Kept per thread so that its storage is reused between copies. A row needs at most n entries,
    // as a span can only narrow it.
    thread_local std::vector<uint32_t> mirrored;
    if (flipX) mirrored.resize(static_cast<std::size_t>(n));
    // Clear pixels leave a blended copy's destination as it is: only the row's span is read.
    if (!paint.Blend) spans = nullptr;
    for (int y = v.Y0; y < v.Y1; ++y) {
        // With h = 4 and a vertical flip, the rect's first target row reads source row sy + 3.
        // srcY counts from the top of the whole image, which is also how spans is indexed.
        const int srcY = flipY ? sy + (h - 1 - (y - dy)) : sy + (y - dy);
        int lo = firstCol, hi = firstCol + n;
        if (spans) {
            lo = std::max(lo, spans[srcY * 2]);
            hi = std::min(hi, spans[srcY * 2 + 1]);
            if (hi <= lo) continue;
        }
        const int count = hi - lo;
        // Mirrored, source column c lands at destination firstCol + n - 1 - c from the left edge.
        const int offset = flipX ? firstCol + n - hi : lo - firstCol;
        const uint32_t* s = Row(image, srcY) + lo;
        if (flipX) {
            for (int i = 0; i < count; ++i) mirrored[static_cast<std::size_t>(i)] = s[count - 1 - i];
            s = mirrored.data();
        }
        // With firstCol 0, n = 7 and a span of [1, 5), an unflipped row starts 1 pixel in and a
        // flipped one 2, since column 4 lands at 6 - 4 = 2.
        uint32_t* d = Row(target, y) + v.X0 + offset;
        if (!paint.Blend) {
            if (mod)
                PaintRow<true, false>(d, s, count, paint);
            else
                std::memcpy(d, s, static_cast<std::size_t>(count) * sizeof(uint32_t));
        } else if (mod) {
            PaintRow<true, true>(d, s, count, paint);
        } else {
            PaintRow<false, true>(d, s, count, paint);
        }
    }
}

void SoftFill(const SoftPixels& target, int dx, int dy, int w, int h, SoftPaint paint, SoftBox clip) {
    SoftBox v;
    if (w <= 0 || h <= 0 || !Visible(target, dx, dy, w, h, clip, v)) return;
    const int n = v.X1 - v.X0;
    const uint32_t color = uint32_t(paint.R) | uint32_t(paint.G) << 8 | uint32_t(paint.B) << 16 | uint32_t(paint.A) << 24;
    // At alpha 255 nothing of the destination would remain, so a blended fill is a plain fill too.
    if (!paint.Blend || paint.A == 255) {
        for (int y = v.Y0; y < v.Y1; ++y) std::fill_n(Row(target, y) + v.X0, n, color);
        return;
    }
    // SDL premultiplies the colour once, then blends every pixel with it.
    const uint16_t a = paint.A, inv = static_cast<uint16_t>(255 - a);
    // The source part is the same for the whole rect and is worked out once. At alpha 0 it is 0
    // and inv is 255, which leaves the pixels unchanged.
    const uint16_t r = Div255(static_cast<uint16_t>(paint.R * a)), g = Div255(static_cast<uint16_t>(paint.G * a)),
                   b = Div255(static_cast<uint16_t>(paint.B * a));
    for (int y = v.Y0; y < v.Y1; ++y) {
        uint32_t* d = Row(target, y) + v.X0;
        for (int i = 0; i < n; ++i) {
            const uint32_t q = d[i];
            const uint16_t dr = q & 0xFF, dg = (q >> 8) & 0xFF, db = (q >> 16) & 0xFF, da = q >> 24;
            d[i] = uint32_t(r + Div255(static_cast<uint16_t>(dr * inv))) |
                   uint32_t(g + Div255(static_cast<uint16_t>(dg * inv))) << 8 |
                   uint32_t(b + Div255(static_cast<uint16_t>(db * inv))) << 16 |
                   uint32_t(a + Div255(static_cast<uint16_t>(da * inv))) << 24;
        }
    }
}

}  // namespace engine
