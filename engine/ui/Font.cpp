/*
 * Loads font files into memory, shares them through one process-wide map and answers measuring and
 * drawing requests with SDL_ttf. FromFile is the way in: it looks the path up, reads the file on a
 * miss and opens a trial face before sharing the result. Metrics, MeasureWidth, FitWidth and
 * Render then go through Face, which starts SDL_ttf when needed and keeps one open face per size
 * and style. When no face can be had they return zeros or null, so callers need no separate check
 * that SDL_ttf is running.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/render/LogOnce.h"

namespace engine {
namespace {

bool EnsureTtf() {
    // TTF_Init counts its calls, so testing first keeps that count from rising with each face
    // opened. A failed start is tried again on the next call, though it is logged under one key.
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() == 0) return true;
    LogErrorOnce("ttf-init", std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
    return false;
}

std::unordered_map<std::string, std::shared_ptr<Font>>& SharedFonts() {
    static std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
    return fonts;
}

// Length in bytes of the UTF-8 sequence starting with lead.
std::size_t SequenceLength(unsigned char lead) {
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes; 0xE2 >> 4 is
    // 0xE, so three. A stray continuation byte such as 0x80 counts as one, so a walk over bad text
    // still moves forward.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

// name_ is taken from file_, not from the moved-from parameter. This relies on file_ being
// declared before name_ in the class, since members are initialised in declaration order.
Font::Font(Key, std::filesystem::path file, std::vector<uint8_t> bytes)
    : file_(std::move(file)), name_(file_.stem().string()), bytes_(std::move(bytes)) {}

Font::~Font() {
    // Faces closed after SDL_ttf shut down would touch freed state.
    if (TTF_WasInit() > 0) {
        for (auto& [key, face] : faces_) TTF_CloseFont(face);
    }
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    // Texts ask for their font every frame: the path as given answers without touching the disk.
    auto& fonts = SharedFonts();
    if (auto it = fonts.find(file.string()); it != fonts.end()) return it->second;
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(file, ec);
    const std::string key = (ec ? file : canonical).string();
    // Different spellings of one path, such as "a/../b.ttf" and "b.ttf", meet here. The spelling
    // just used is stored as well, so its next lookup ends at the first find.
    if (auto it = fonts.find(key); it != fonts.end()) {
        fonts.emplace(file.string(), it->second);
        return it->second;
    }

    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Covers both a file that did not open and one with no content. Failures are not stored, so a
    // later call reads the disk again.
    if (bytes.empty()) {
        LogErrorOnce("font:" + key, "Font: cannot read '" + file.string() + "'");
        return nullptr;
    }
    // make_shared needs a public constructor; the private Key type keeps outside code from naming
    // the first argument.
    auto font = std::make_shared<Font>(Key{}, file, std::move(bytes));
    // A file that is not a font fails here rather than at every draw.
    if (!font->Face(12, FontStyle::Normal)) {
        LogErrorOnce("font:" + key, "Font: '" + file.string() + "' is not a usable font: " + TTF_GetError());
        return nullptr;
    }
    fonts.emplace(key, font);
    fonts.emplace(file.string(), font);
    return font;
}

std::filesystem::path Font::DefaultFontFile() { return Application::AssetsPath() / "Resources" / "Fonts" / "DejaVuSans.ttf"; }

std::shared_ptr<Font> Font::Default() { return FromFile(DefaultFontFile()); }

// Drops only the map's references: a font still held elsewhere lives on, and the next FromFile for
// its path builds a separate one.
void Font::ClearCache() { SharedFonts().clear(); }

_TTF_Font* Font::Face(int size, FontStyle style) const {
    // Raised before the key is made, so sizes 0 and 1 share one face.
    size = std::max(size, 1);
    const auto key = std::make_pair(size, static_cast<int>(style));
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    if (!EnsureTtf()) return nullptr;
    // SDL reads straight from bytes_ without copying, so the buffer must stay unchanged while a
    // face is open. The destructor closes faces before the members are destroyed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The 1 hands rw to SDL_ttf, which closes it even when opening fails.
    TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!face) return nullptr;
    int ttfStyle = TTF_STYLE_NORMAL;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(face, ttfStyle);
    faces_.emplace(key, face);
    return face;
}

FontMetrics Font::Metrics(int size, FontStyle style) const {
    FontMetrics m;
    if (TTF_Font* face = Face(size, style)) {
        m.Ascent = TTF_FontAscent(face);
        m.Descent = TTF_FontDescent(face);
        m.Height = TTF_FontHeight(face);
        m.LineSkip = TTF_FontLineSkip(face);
    }
    return m;
}

int Font::MeasureWidth(std::string_view utf8, int size, FontStyle style) const {
    if (utf8.empty()) return 0;
    TTF_Font* face = Face(size, style);
    if (!face) return 0;
    // A string_view need not end in a zero byte, which the C call requires, hence the copy.
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::pair<std::size_t, int> Font::FitWidth(std::string_view utf8, int width, int size, FontStyle style) const {
    TTF_Font* face = Face(size, style);
    if (!face || utf8.empty()) return {0, 0};
    std::string text(utf8);
    int extent = 0, count = 0;
    if (TTF_MeasureUTF8(face, text.c_str(), std::max(width, 0), &extent, &count) != 0) return {0, 0};
    // count is in characters: walk that many UTF-8 sequences.
    std::size_t bytes = 0;
    // With "aé" and a count of 2 this adds 1 and then 2, giving 3 bytes. A sequence cut off at the
    // end can step past the text, so the result is capped below.
    for (int i = 0; i < count && bytes < text.size(); ++i) bytes += SequenceLength(static_cast<unsigned char>(text[bytes]));
    bytes = std::min(bytes, text.size());
    // Measured again on the kept prefix, so the width agrees with what MeasureWidth reports for
    // the same bytes.
    return {bytes, MeasureWidth(text.substr(0, bytes), size, style)};
}

SDL_Surface* Font::Render(std::string_view utf8, int size, FontStyle style) const {
    if (utf8.empty()) return nullptr;
    TTF_Font* face = Face(size, style);
    if (!face) return nullptr;
    std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // RGBA32 means bytes in the order R, G, B, A on either endianness. The first surface is freed
    // whether or not the conversion succeeds, and a failed one returns null.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    return rgba;
}

}  // namespace engine
