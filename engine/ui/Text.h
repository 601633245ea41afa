#pragma once

#include <memory>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

namespace reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace reflect

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
void DescribeEnum(reflect::EnumBuilder<HorizontalWrapMode>& e);
void DescribeEnum(reflect::EnumBuilder<VerticalWrapMode>& e);

// A label. Sizes are in the canvas's units (reference pixels); metrics come
// from the font at that size. With rich text on, <b>, <i>, <color=...> and
// <size=n> style parts of the text; other tags show as written.
//
// Lines wrap at spaces to the rect's width (HorizontalWrapMode::Wrap) or only
// at '\n' (Overflow). Vertically, Truncate shows only the lines that fit
// whole in the rect; Overflow shows them all.
class Text : public Graphic {
public:
    GraphicKind Kind() const override { return GraphicKind::Text; }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);

    // The font drawn with; the shipped font when none was set (or it failed to load).
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> font);

    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool value);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    // Lines of the text laid out in the current rect (wrapped at its width
    // when wrapping), before vertical truncation; 0 for an empty text.
    int LineCount() const;
    // The lines drawn: all of them, or with Truncate those that fit whole.
    int VisibleLineCount() const;
    // Widest line with breaks only at '\n'.
    float PreferredWidth() const override;
    // Height of the text wrapped at the rect's current width.
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

    // The layout in the current rect, cached until the text, its style or the width change.
    const TextLayout& Layout() const;
    // Where a line's left end and top sit, from the rect's top-left corner (x right, y down), aligned.
    Vector2 LineOrigin(int line) const;

    static void Describe(reflect::TypeBuilder<Text>& type);

private:
    void Changed();
    TextLayout Generate(std::optional<float> wrapWidth) const;
    const std::vector<TextSpan>& Spans() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool richText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

    // Caches; settingsVersion_ moves whenever anything above changes.
    uint64_t settingsVersion_ = 1;
    mutable uint64_t spansVersion_ = 0;
    mutable std::vector<TextSpan> spans_;
    mutable uint64_t layoutVersion_ = 0;
    mutable float layoutWidth_ = -1;
    mutable TextLayout layout_;
    mutable uint64_t preferredVersion_ = 0;
    mutable TextLayout preferred_;
};

}  // namespace engine
