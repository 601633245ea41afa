#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

namespace reflect {
template <typename E>
class EnumBuilder;
}
// The names ("Normal", "Bold", "Italic", "BoldAndItalic"), beside the enum so every description sees them.
void DescribeEnum(reflect::EnumBuilder<FontStyle>& e);

// Vertical metrics of a face at one size, in pixels.
struct FontMetrics {
    int Ascent = 0;
    int Descent = 0;  // negative: below the baseline
    int Height = 0;   // ascent - descent
    int LineSkip = 0;  // baseline to baseline
};

// A font file held in memory; faces at a given pixel size and style are opened
// on first use and kept. Bold and italic are drawn by the rasteriser, so one
// file serves all four styles.
class Font {
public:
    // The font at file, shared per path; null (logged once per path) when it cannot be read.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file);
    // The shipped font (Resources/Fonts/DejaVuSans.ttf under the assets folder).
    static std::shared_ptr<Font> Default();
    static std::filesystem::path DefaultFontFile();
    // Forgets the shared fonts (tests that switch the assets folder).
    static void ClearCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name_; }
    const std::filesystem::path& File() const { return file_; }

    // Null when the face cannot be opened at that size (sizes below 1 are raised to 1).
    _TTF_Font* Face(int size, FontStyle style) const;
    FontMetrics Metrics(int size, FontStyle style) const;
    // Advance width of UTF-8 text on one line, kerning included.
    int MeasureWidth(std::string_view utf8, int size, FontStyle style) const;
    // How many bytes of utf8 fit in width pixels (whole characters), and their width.
    std::pair<std::size_t, int> FitWidth(std::string_view utf8, int width, int size, FontStyle style) const;
    // White text on a transparent background (tint it when drawing); null for
    // empty text or a face that cannot be opened. The caller owns the surface.
    SDL_Surface* Render(std::string_view utf8, int size, FontStyle style) const;

private:
    struct Key {};

public:
    Font(Key, std::filesystem::path file, std::vector<uint8_t> bytes);

private:
    std::filesystem::path file_;
    std::string name_;
    std::vector<uint8_t> bytes_;
    mutable std::map<std::pair<int, int>, _TTF_Font*> faces_;
};

}  // namespace engine
