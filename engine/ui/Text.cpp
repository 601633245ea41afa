/*
 * Keeps a label's settings and turns them into placed lines on demand. A setter that sees a real
 * change raises settingsVersion_ and marks the graphic dirty; nothing is measured then. Layout and
 * PreferredWidth compare their saved version with settingsVersion_ and call Generate when it has
 * moved, and Generate takes its styled spans from Spans, cached the same way. The caches are
 * filled inside const methods without locking, so a label must be used from one thread at a time.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldConverters.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void DescribeEnum(reflect::EnumBuilder<TextAnchor>& e) {
    e.Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight)
        .WriteAsName();
}
void DescribeEnum(reflect::EnumBuilder<HorizontalWrapMode>& e) {
    e.Value("Wrap", HorizontalWrapMode::Wrap).Value("Overflow", HorizontalWrapMode::Overflow).WriteAsName();
}
void DescribeEnum(reflect::EnumBuilder<VerticalWrapMode>& e) {
    e.Value("Truncate", VerticalWrapMode::Truncate).Value("Overflow", VerticalWrapMode::Overflow).WriteAsName();
}
void DescribeEnum(reflect::EnumBuilder<FontStyle>& e) {
    e.Value("Normal", FontStyle::Normal)
        .Value("Bold", FontStyle::Bold)
        .Value("Italic", FontStyle::Italic)
        .Value("BoldAndItalic", FontStyle::BoldAndItalic)
        .WriteAsName();
}

// A setting that affects size has to end here: without the raised version the caches would keep
// serving the old layout.
void Text::Changed() {
    ++settingsVersion_;
    SetLayoutDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

std::shared_ptr<Font> Text::GetFont() const {
    if (font_) return font_;
    return Font::Default();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font == font_) return;
    font_ = std::move(font);
    Changed();
}

void Text::SetFontSize(int size) {
    // Negative sizes become 0 before the comparison, so setting -5 on a size of 0 changes nothing;
    // at 0 Generate returns an empty layout.
    size = std::max(size, 0);
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}

void Text::SetFontStyle(FontStyle style) {
    if (style == fontStyle_) return;
    fontStyle_ = style;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    // Alignment moves lines but sizes nothing.
    ++settingsVersion_;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    Changed();
}

void Text::SetSupportRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == horizontalOverflow_) return;
    horizontalOverflow_ = mode;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (mode == verticalOverflow_) return;
    verticalOverflow_ = mode;
    Changed();
}

const std::vector<TextSpan>& Text::Spans() const {
    // The settings version starts at 1 and the cached one at 0, so the first call parses even when
    // no setter has run.
    if (spansVersion_ != settingsVersion_) {
        spans_ = richText_ ? ParseRichText(text_) : PlainSpans(text_);
        spansVersion_ = settingsVersion_;
    }
    return spans_;
}

TextLayout Text::Generate(std::optional<float> wrapWidth) const {
    auto font = GetFont();
    if (!font || fontSize_ <= 0) return {};
    TextLayoutSettings settings;
    settings.Size = fontSize_;
    settings.Style = fontStyle_;
    settings.LineSpacing = lineSpacing_;
    settings.WrapWidth = wrapWidth;
    return LayoutText(Spans(), *font, settings);
}

const TextLayout& Text::Layout() const {
    const float width = GetRectTransform().GetRect().width;
    // Resizing the rect does not pass through a setter here, so the width is compared as well as
    // the version.
    if (layoutVersion_ != settingsVersion_ || layoutWidth_ != width) {
        std::optional<float> wrap;
        if (horizontalOverflow_ == HorizontalWrapMode::Wrap) wrap = std::max(width, 0.f);
        layout_ = Generate(wrap);
        layoutVersion_ = settingsVersion_;
        layoutWidth_ = width;
    }
    return layout_;
}

int Text::LineCount() const { return Layout().LineCount(); }

int Text::VisibleLineCount() const {
    const TextLayout& layout = Layout();
    if (verticalOverflow_ == VerticalWrapMode::Overflow) return layout.LineCount();
    const float height = GetRectTransform().GetRect().height;
    int visible = 0;
    // A small tolerance: a rect sized to the preferred height must show every line.
    for (const TextLine& line : layout.Lines) {
        if (line.Top + line.Height > height + 0.5f) break;
        ++visible;
    }
    return visible;
}

// Measured without a wrap width and kept apart from layout_, so the answer does not depend on the
// rect and asking for it leaves the wrapped layout intact.
float Text::PreferredWidth() const {
    if (preferredVersion_ != settingsVersion_) {
        preferred_ = Generate(std::nullopt);
        preferredVersion_ = settingsVersion_;
    }
    return preferred_.Width;
}

// Depends on the rect's current width, so a layout pass must set the width before it reads this.
float Text::PreferredHeight() const { return Layout().Height; }

Vector2 Text::LineOrigin(int line) const {
    const TextLayout& layout = Layout();
    if (line < 0 || line >= layout.LineCount()) return {};
    const Rect rect = GetRectTransform().GetRect();
    // Relies on TextAnchor running row by row in threes: MiddleRight is 5, giving column 5 % 3 = 2
    // and row 5 / 3 = 1. Reordering the enum would misplace text.
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    const TextLine& l = layout.Lines[static_cast<std::size_t>(line)];
    float x = 0;
    if (column == 1) x = (rect.width - l.Width) * 0.5f;
    if (column == 2) x = rect.width - l.Width;
    // The block is placed by the lines it shows, so truncated lines do not push it.
    float blockHeight = layout.Height;
    if (verticalOverflow_ == VerticalWrapMode::Truncate) {
        int visible = VisibleLineCount();
        blockHeight = visible == 0 ? 0 : layout.Lines[static_cast<std::size_t>(visible - 1)].Top +
                                             layout.Lines[static_cast<std::size_t>(visible - 1)].Advance;
    }
    float y = 0;
    // Two visible lines with an advance of 20 make a block of 40; in a height of 100 y is 30, and
    // the second line, at Top 20, lands at 50.
    if (row == 1) y = (rect.height - blockHeight) * 0.5f;
    if (row == 2) y = rect.height - blockHeight;
    // Whole units keep glyphs on pixel rows when the canvas is not scaled.
    return {std::round(x), std::round(y + l.Top)};
}

void Text::Describe(reflect::TypeBuilder<Text>& type) {
    type.Property("Text", &Text::GetText, &Text::SetText)
        .Property("Color", &Text::GetColor, &Text::SetColor)
        .Property("RaycastTarget", &Text::RaycastTarget, &Text::SetRaycastTarget)
        .Property("Font", &Text::GetFont, &Text::SetFont)
        .Property("FontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("FontStyle", &Text::GetFontStyle, &Text::SetFontStyle)
        .Property("Alignment", &Text::Alignment, &Text::SetAlignment)
        .Property("LineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .Property("RichText", &Text::SupportRichText, &Text::SetSupportRichText)
        .Property("HorizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("VerticalOverflow", &Text::VerticalOverflow, &Text::SetVerticalOverflow);
}

}  // namespace engine
