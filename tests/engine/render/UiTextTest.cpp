/*
 * Follows text from markup to placed lines: first the parser's styled spans, then their layout
 * into lines, then the Text component inside a scene. Expected widths and heights are measured
 * with the same font the layout uses, so the tests do not depend on fixed pixel sizes. The layout
 * tests need just a font, while the component tests also need a canvas and a rect.
 */
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/UiSceneFixture.h"

using namespace engine;

namespace {

TEST(UiTextMarkup, SplitsRichTextIntoStyledSpans) {
    const RunColor red{1, 0, 0, 1};
    struct Case {
        const char* markup;
        std::vector<TextSpan> spans;
    };
    // An empty colour or size means that no tag set one, which differs from a tag that sets the
    // default value.
    auto span = [](std::string text, bool b = false, bool i = false, std::optional<RunColor> c = {}, std::optional<int> s = {}) {
        TextSpan out;
        out.Text = std::move(text);
        out.Bold = b;
        out.Italic = i;
        out.Color = c;
        out.Size = s;
        return out;
    };
    // Tags that take effect vanish from the text, while refused ones stay in it, closing tag
    // included. Closing an inner size returns to the outer one, so "c" is 40 again. An unclosed
    // tag styles everything to the end, and empty markup gives no spans, not one empty span.
    const Case cases[] = {
        {"plain", {span("plain")}},
        {"a <b>bold</b> c", {span("a "), span("bold", true), span(" c")}},
        {"<b><i>both</i></b>", {span("both", true, true)}},
        {"<color=#FF0000>r</color>", {span("r", false, false, red)}},
        {"<color=#FF000080>r</color>", {span("r", false, false, RunColor{1, 0, 0, 128 / 255.f})}},
        {"<color=red>r</color>", {span("r", false, false, red)}},
        {"<color=\"red\">r</color>", {span("r", false, false, red)}},
        {"<size=40>big</size>", {span("big", false, false, {}, 40)}},
        {"<size=40>a<size=20>b</size>c</size>",
         {span("a", false, false, {}, 40), span("b", false, false, {}, 20), span("c", false, false, {}, 40)}},
        // Not markup: kept as written.
        {"1 < 2 > 0", {span("1 < 2 > 0")}},
        {"</b>x", {span("</b>x")}},
        {"<u>x</u>", {span("<u>x</u>")}},
        {"<color=#12>x</color>", {span("<color=#12>x</color>")}},
        {"<color=nope>x", {span("<color=nope>x")}},
        {"<size=0>x", {span("<size=0>x")}},
        {"<b>open", {span("open", true)}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.markup), c.spans) << c.markup;
    // Eight digits are red, green, blue and alpha, each pair divided by 255: 7E is 126, so red is
    // 126 / 255.
    EXPECT_EQ(ParseTextColor("#7E939EFF"), (RunColor{0x7E / 255.f, 0x93 / 255.f, 0x9E / 255.f, 1}));
    // The named green is half strength, 128 and not 255.
    EXPECT_EQ(ParseTextColor("green"), (RunColor{0, 128 / 255.f, 0, 1}));
    EXPECT_FALSE(ParseTextColor("#GG0000"));
}

class UiTextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use font
        // without checking it.
        ASSERT_TRUE(font) << "the shipped font is missing";
    }
    float Width(const std::string& s, int size = 30, FontStyle style = FontStyle::Normal) const {
        return static_cast<float>(font->MeasureWidth(s, size, style));
    }
    // Runs the parser and the layout together. With no wrap width, lines break at newlines alone.
    TextLayout Lay(const std::string& markup, std::optional<float> wrap, int size = 30, float spacing = 1) const {
        TextLayoutSettings settings;
        settings.Size = size;
        settings.WrapWidth = wrap;
        settings.LineSpacing = spacing;
        return LayoutText(ParseRichText(markup), *font, settings);
    }
    // Joins the runs of each line, so a line in several styles compares as one string.
    std::vector<std::string> Lines(const TextLayout& layout) const {
        std::vector<std::string> out;
        for (const auto& line : layout.Lines) {
            std::string text;
            for (const auto& run : line.Runs) text += run.Text;
            out.push_back(text);
        }
        return out;
    }
    std::shared_ptr<Font> font;
};

TEST_F(UiTextLayout, WrapsAtSpacesWithinTheWidthAndBreaksOnlyLongWords) {
    // One pixel either side of this width decides whether "two" stays on the first line. The space
    // at a break belongs to neither line.
    const float twoWords = Width("one two");
    EXPECT_EQ(Lines(Lay("one two three", twoWords + 1)), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(Lines(Lay("one two three", twoWords - 1)), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Lines(Lay("one two three", std::nullopt)), (std::vector<std::string>{"one two three"}));
    // A blank line is kept, and a final newline opens one more empty line, giving four in all.
    EXPECT_EQ(Lines(Lay("a\n\nb\n", std::nullopt)), (std::vector<std::string>{"a", "", "b", ""}));
    // Empty text has no lines at all, unlike the empty lines between newlines.
    EXPECT_EQ(Lay("", 100).LineCount(), 0);

    // A word wider than the rect is cut between letters; every line fits.
    const TextLayout cut = Lay("abcdefghijklmnop", Width("abcde"));
    // The exact count depends on the letters' widths, so just a lower bound is checked for 16
    // letters in a width of five.
    EXPECT_GE(cut.LineCount(), 3);
    std::string joined;
    for (const auto& line : Lines(cut)) joined += line;
    // Shows that cutting loses no letter, repeats none and adds no hyphen.
    EXPECT_EQ(joined, "abcdefghijklmnop");
    for (const auto& line : cut.Lines) EXPECT_LE(line.Width, Width("abcde"));
    // Even a rect narrower than one letter moves forward a letter a line.
    EXPECT_EQ(Lay("abc", 1).LineCount(), 3);
}

TEST_F(UiTextLayout, WidthAndHeightComeFromTheFontMetrics) {
    const FontMetrics m = font->Metrics(30, FontStyle::Normal);
    const TextLayout one = Lay("Gold: 1,250", std::nullopt);
    EXPECT_FLOAT_EQ(one.Width, Width("Gold: 1,250"));
    EXPECT_FLOAT_EQ(one.Height, static_cast<float>(m.LineSkip));

    const TextLayout three = Lay("a\nbb\nccc", std::nullopt, 30, 1.5f);
    EXPECT_FLOAT_EQ(three.Width, Width("ccc"));
    // Spacing applies between lines and not after the last: two steps of 1.5 skips plus one plain
    // skip make 4 skips. The third line therefore starts at 3 skips.
    EXPECT_FLOAT_EQ(three.Height, m.LineSkip * 1.5f * 2 + m.LineSkip);
    EXPECT_FLOAT_EQ(three.Lines[2].Top, m.LineSkip * 3.f);

    // Styles are measured as drawn: bold is wider, a larger size raises the line.
    EXPECT_GT(Lay("<b>wide</b>", std::nullopt).Width, Lay("wide", std::nullopt).Width);
    const TextLayout mixed = Lay("a<size=60>B</size>c", std::nullopt);
    ASSERT_EQ(mixed.Lines[0].Runs.size(), 3u);
    // The tallest run sets the advance of the whole line, here the one at size 60.
    EXPECT_FLOAT_EQ(mixed.Lines[0].Advance, static_cast<float>(font->Metrics(60, FontStyle::Normal).LineSkip));
    // A run starts where the widths before it end, each measured at its own size.
    EXPECT_FLOAT_EQ(mixed.Lines[0].Runs[2].X, Width("a") + static_cast<float>(font->MeasureWidth("B", 60, FontStyle::Normal)));
    // Trailing spaces take no room.
    EXPECT_FLOAT_EQ(Lay("right   ", std::nullopt).Width, Width("right"));
}

class UiTextComponent : public render_test::UiSceneTest {};

TEST_F(UiTextComponent, LineCountAndPreferredSizesFollowTheRect) {
    GameObject& canvas = MakeCanvas();
    Text& text = AddNode(canvas, "Label", {0, 0}, {1000, 100}).AddComponent<Text>();
    text.SetFontSize(30);
    text.SetText("The quick brown fox jumps over the lazy dog");
    auto font = Font::Default();
    const float full = static_cast<float>(font->MeasureWidth(text.GetText(), 30, FontStyle::Normal));
    const float skip = static_cast<float>(font->Metrics(30, FontStyle::Normal).LineSkip);

    EXPECT_EQ(text.LineCount(), 1);
    EXPECT_FLOAT_EQ(text.PreferredWidth(), full);
    EXPECT_FLOAT_EQ(text.PreferredHeight(), skip);

    // Narrower rect: more lines, same preferred width, taller preferred height.
    const float firstLine = static_cast<float>(font->MeasureWidth("The quick brown fox jumps", 30, FontStyle::Normal));
    // One pixel of slack lets "jumps" stay on the first line and sends "over the lazy dog" to the
    // second. The counts were already read once, so this also checks that a changed rect leads to
    // a new layout.
    text.GetRectTransform().SetSizeDelta({firstLine + 1, 100});
    EXPECT_EQ(text.LineCount(), 2);
    // Preferred width is that of the unwrapped text, so the rect does not affect it.
    EXPECT_FLOAT_EQ(text.PreferredWidth(), full);
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 2 * skip);

    // The rect is still too narrow for the text; turning wrapping off alone brings back the single
    // line.
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text.LineCount(), 1);

    // Truncate shows the lines that fit whole; Overflow all of them.
    text.SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    // Room for two and a half lines shows two, as the half line is dropped whole. Truncate is in
    // force here without being set.
    text.GetRectTransform().SetSizeDelta({full / 4, skip * 2.5f});
    EXPECT_GE(text.LineCount(), 4);
    EXPECT_EQ(text.VisibleLineCount(), 2);
    text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(text.VisibleLineCount(), text.LineCount());

    // Rich text off: tags are text and are measured.
    text.SetText("<b>x</b>");
    text.SetSupportRichText(false);
    EXPECT_FLOAT_EQ(text.PreferredWidth(), static_cast<float>(font->MeasureWidth("<b>x</b>", 30, FontStyle::Normal)));
}

TEST_F(UiTextComponent, AlignmentPlacesLinesInsideTheRect) {
    GameObject& canvas = MakeCanvas();
    Text& text = AddNode(canvas, "Label", {0, 0}, {400, 200}).AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("ab\nabcd");
    auto font = Font::Default();
    const float w0 = static_cast<float>(font->MeasureWidth("ab", 20, FontStyle::Normal));
    // Height of both lines together, which is what vertical alignment moves.
    const float block = text.PreferredHeight();

    struct Case {
        TextAnchor anchor;
        // Measured from the rect's upper left corner, with y growing downwards.
        float x0;
        float y0;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::MiddleCenter, std::round((400 - w0) / 2), std::round((200 - block) / 2)},
        {TextAnchor::LowerRight, std::round(400 - w0), std::round(200 - block)},
    };
    for (const auto& c : cases) {
        text.SetAlignment(c.anchor);
        EXPECT_EQ(text.LineOrigin(0), Vector2(c.x0, c.y0)) << static_cast<int>(c.anchor);
    }
}

}  // namespace
