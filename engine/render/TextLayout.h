#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"

namespace engine {

// Straight (not premultiplied) colour of a run, 0..1.
struct RunColor {
    float R = 1, G = 1, B = 1, A = 1;
    bool operator==(const RunColor&) const = default;
};

// A stretch of text in one style, as rich text marks it up.
struct TextSpan {
    std::string Text;
    bool Bold = false;
    bool Italic = false;
    std::optional<RunColor> Color;  // none: the text's own colour
    std::optional<int> Size;        // none: the text's own size
    bool operator==(const TextSpan&) const = default;
};

// Splits markup into spans: <b>, <i>, <color=#rrggbb>, <color=#rrggbbaa>,
// <color=name>, <size=n> and their closing tags, nested. A tag that is not
// one of these, has a bad value, or closes nothing open is kept as text.
std::vector<TextSpan> ParseRichText(std::string_view markup);
// The text as one span (rich text off).
std::vector<TextSpan> PlainSpans(std::string_view text);
// "#rrggbb", "#rrggbbaa" or a colour name ("red", "lightblue", ...).
std::optional<RunColor> ParseTextColor(std::string_view value);

// One drawn piece of a line: text in one font size, style and colour.
struct TextRun {
    std::string Text;
    int Size = 0;
    FontStyle Style = FontStyle::Normal;
    std::optional<RunColor> Color;
    float X = 0;      // from the line's left edge
    float Width = 0;
};

struct TextLine {
    std::vector<TextRun> Runs;
    float Width = 0;
    float Top = 0;     // from the top of the text block, y down
    float Ascent = 0;  // top to baseline
    float Height = 0;  // ascent + descent of the tallest run
    float Advance = 0;  // line skip of the tallest run
};

struct TextLayoutSettings {
    int Size = 14;
    FontStyle Style = FontStyle::Normal;
    float LineSpacing = 1;
    // Lines break at spaces to stay within this width; none: only at '\n'.
    std::optional<float> WrapWidth;
};

// Lines in text-block coordinates (x right, y down, origin top-left); the
// drawing code aligns them inside the rect.
struct TextLayout {
    std::vector<TextLine> Lines;
    float Width = 0;   // the widest line
    float Height = 0;  // every line but the last advances by its line skip times the spacing

    int LineCount() const { return static_cast<int>(Lines.size()); }
};

TextLayout LayoutText(const std::vector<TextSpan>& spans, const Font& font, const TextLayoutSettings& settings);

}  // namespace engine
