/*
 * Turns text, plain or with rich-text tags, into measured lines of styled runs. A parsing step
 * makes spans; the layout step cuts them into words, spaces and breaks, gathers these into lines
 * within the wrap width, and at the end sets each line's top and the block's size. Pieces carry an
 * index into the span vector instead of a style of their own, so the same vector must serve all
 * through a layout. Positions are relative to the block or the line; nothing is drawn here.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

RunColor Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

// Takes off one matching pair of quotes; a lone quote or a mixed pair stays.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Styles add up: an italic span in a bold base is both, but a span cannot take the base's bold
// away.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    bool b = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    bool i = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    if (b && i) return FontStyle::BoldAndItalic;
    if (b) return FontStyle::Bold;
    if (i) return FontStyle::Italic;
    return FontStyle::Normal;
}

// Span indexes the vector given to LayoutText; size, style and colour are looked up there when
// needed.
struct Segment {
    int Span = 0;
    std::string Text;
};

enum class TokenKind { Word, Space, Break };
// One word can have several parts when the style changes inside it, and is still tried as a whole
// when wrapping. A Break has none.
struct Token {
    TokenKind Kind;
    std::vector<Segment> Parts;
};

void AppendTo(std::vector<Segment>& parts, int span, std::string_view text) {
    if (!parts.empty() && parts.back().Span == span)
        parts.back().Text += text;
    else
        parts.push_back({span, std::string(text)});
}

// Works byte by byte. The bytes of a multi-byte UTF-8 character never equal a space, tab or
// newline, so such a character is not split between tokens. Dropping carriage returns makes a CR
// LF pair a single break.
std::vector<Token> Tokenize(const std::vector<TextSpan>& spans) {
    std::vector<Token> tokens;
    for (int s = 0; s < static_cast<int>(spans.size()); ++s) {
        for (char c : spans[s].Text) {
            if (c == '\r') continue;
            if (c == '\n') {
                tokens.push_back({TokenKind::Break, {}});
                continue;
            }
            TokenKind kind = (c == ' ' || c == '\t') ? TokenKind::Space : TokenKind::Word;
            if (tokens.empty() || tokens.back().Kind != kind) tokens.push_back({kind, {}});
            AppendTo(tokens.back().Parts, s, std::string_view(&c, 1));
        }
    }
    return tokens;
}

// Keeps references to spans, font and settings, which must outlive it. Run is called once, then
// Take, which moves the result out. In between, line_ holds the open line and width_ its measured
// width so far; Finish turns the line into a TextLine and resets both.
class LineBuilder {
public:
    LineBuilder(const std::vector<TextSpan>& spans, const Font& font, const TextLayoutSettings& settings)
        : spans_(spans), font_(font), settings_(settings) {}

    // A span's own size wins over the settings, and zero or less is raised to 1.
    int SizeOf(int span) const { return std::max(1, spans_[span].Size.value_or(settings_.Size)); }
    FontStyle StyleOf(int span) const { return Combine(settings_.Style, spans_[span].Bold, spans_[span].Italic); }
    float Measure(const Segment& s) const { return static_cast<float>(font_.MeasureWidth(s.Text, SizeOf(s.Span), StyleOf(s.Span))); }
    float Measure(const std::vector<Segment>& parts) const {
        float w = 0;
        for (const auto& p : parts) w += Measure(p);
        return w;
    }

    void Run(const std::vector<Token>& tokens) {
        const std::optional<float> wrap = settings_.WrapWidth;
        bool wrapped = false;  // the current line began at a wrap, not at a break
        // Spaces wait here until a word follows, so those before a wrap, a break or the end of the
        // text never reach the line.
        std::vector<Segment> pending;
        for (const Token& token : tokens) {
            switch (token.Kind) {
                case TokenKind::Break:
                    Finish();
                    pending.clear();
                    wrapped = false;
                    break;
                case TokenKind::Space:
                    if (line_.empty() && wrapped) break;
                    for (const auto& p : token.Parts) AppendTo(pending, p.Span, p.Text);
                    break;
                case TokenKind::Word: {
                    float spaceWidth = Measure(pending);
                    float wordWidth = Measure(token.Parts);
                    // Example: wrap 100, width 60, space 5 and word 40 make 105, so the line ends,
                    // the space is dropped and the word opens the next line at width 40.
                    if (wrap && !line_.empty() && width_ + spaceWidth + wordWidth > *wrap) {
                        Finish();
                        pending.clear();
                        wrapped = true;
                        spaceWidth = 0;
                    }
                    // On an empty line, as after a break, the pending spaces are an indent and are
                    // kept.
                    for (const auto& p : pending) AppendTo(line_, p.Span, p.Text);
                    width_ += spaceWidth;
                    pending.clear();
                    // Still too wide here means that nothing but perhaps an indent stands before
                    // the word, so it has to be cut.
                    if (wrap && width_ + wordWidth > *wrap) {
                        BreakWord(token.Parts, *wrap);
                        wrapped = true;
                    } else {
                        for (const auto& p : token.Parts) AppendTo(line_, p.Span, p.Text);
                        width_ += wordWidth;
                    }
                    break;
                }
            }
        }
        // Closes the last line. Text ending in a newline gets one more, empty line, so a letter
        // and a newline make two.
        if (!line_.empty() || (!tokens.empty() && tokens.back().Kind == TokenKind::Break)) Finish();
        // A text of spaces only still makes one (empty) line.
        if (layout_.Lines.empty() && !tokens.empty()) Finish();
    }

    // Two lines with advance 20 and spacing 1.5 get tops 0 and 30 and a height of 30 + 20 = 50;
    // the last advance is not scaled.
    TextLayout Take() {
        float top = 0;
        for (std::size_t i = 0; i < layout_.Lines.size(); ++i) {
            auto& line = layout_.Lines[i];
            line.Top = top;
            layout_.Width = std::max(layout_.Width, line.Width);
            if (i + 1 < layout_.Lines.size()) {
                top += line.Advance * settings_.LineSpacing;
            } else {
                layout_.Height = top + line.Advance;
            }
        }
        return std::move(layout_);
    }

private:
    // A word wider than the room left is cut between characters; each line
    // takes at least one character so the loop always ends.
    void BreakWord(const std::vector<Segment>& parts, float wrap) {
        for (const Segment& part : parts) {
            std::string_view rest = part.Text;
            while (!rest.empty()) {
                int room = static_cast<int>(std::floor(wrap - width_));
                auto [bytes, fitWidth] = font_.FitWidth(rest, room, SizeOf(part.Span), StyleOf(part.Span));
                // Nothing fits: a line with content is closed and the same text tried again at
                // full width; on an empty line one character is forced in, even past the wrap
                // width.
                if (bytes == 0) {
                    if (!line_.empty()) {
                        Finish();
                        continue;
                    }
                    bytes = std::min(rest.size(), FirstCharBytes(rest));
                    fitWidth = font_.MeasureWidth(rest.substr(0, bytes), SizeOf(part.Span), StyleOf(part.Span));
                }
                AppendTo(line_, part.Span, rest.substr(0, bytes));
                width_ += static_cast<float>(fitWidth);
                rest.remove_prefix(bytes);
                // The last piece stays on the open line, so the next word can follow it. If 5
                // characters fit a line, 12 give two full lines and leave 2 characters open.
                if (!rest.empty()) Finish();
            }
        }
    }

    // Takes the length from the UTF-8 lead byte: 0xC3 gives 2, 0xE2 gives 3. A stray continuation
    // byte or an invalid one counts as 1, so the caller always moves on. text must not be empty.
    static std::size_t FirstCharBytes(std::string_view text) {
        auto lead = static_cast<unsigned char>(text[0]);
        if (lead < 0x80) return 1;
        if ((lead >> 5) == 0x6) return 2;
        if ((lead >> 4) == 0xE) return 3;
        if ((lead >> 3) == 0x1E) return 4;
        return 1;
    }

    void Finish() {
        TextLine line;
        // Trailing spaces take no room: they would push aligned text off centre.
        while (!line_.empty()) {
            auto& last = line_.back().Text;
            while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.pop_back();
            if (!last.empty()) break;
            line_.pop_back();
        }
        float x = 0;
        for (const Segment& s : line_) {
            TextRun run;
            run.Size = SizeOf(s.Span);
            run.Style = StyleOf(s.Span);
            run.Color = spans_[s.Span].Color;
            // Neighbouring spans that draw alike become one run.
            if (!line.Runs.empty()) {
                auto& prev = line.Runs.back();
                if (prev.Size == run.Size && prev.Style == run.Style && prev.Color == run.Color) {
                    prev.Text += s.Text;
                    continue;
                }
            }
            run.Text = s.Text;
            line.Runs.push_back(std::move(run));
        }
        for (auto& run : line.Runs) {
            run.X = x;
            run.Width = static_cast<float>(font_.MeasureWidth(run.Text, run.Size, run.Style));
            x += run.Width;
        }
        line.Width = x;
        // A line without runs takes its height from the base font. Otherwise the base font does
        // not count, so a line of smaller text is lower.
        FontMetrics tallest = font_.Metrics(settings_.Size, settings_.Style);
        if (!line.Runs.empty()) {
            tallest = {};
            for (const auto& run : line.Runs) {
                FontMetrics m = font_.Metrics(run.Size, run.Style);
                tallest.Ascent = std::max(tallest.Ascent, m.Ascent);
                // Descent is negative below the baseline, hence min: ascent 12 and descent -3 give
                // a height of 15.
                tallest.Descent = std::min(tallest.Descent, m.Descent);
                tallest.LineSkip = std::max(tallest.LineSkip, m.LineSkip);
            }
        }
        line.Ascent = static_cast<float>(tallest.Ascent);
        line.Height = static_cast<float>(tallest.Ascent - tallest.Descent);
        line.Advance = static_cast<float>(tallest.LineSkip);
        layout_.Lines.push_back(std::move(line));
        line_.clear();
        width_ = 0;
    }

    const std::vector<TextSpan>& spans_;
    const Font& font_;
    const TextLayoutSettings& settings_;
    TextLayout layout_;
    std::vector<Segment> line_;
    float width_ = 0;
};

}  // namespace

std::optional<RunColor> ParseTextColor(std::string_view value) {
    value = Unquote(value);
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 255, so six digits mean opaque. The digits ff8000 become 255, 128, 0,
        // 255, that is 1, about 0.502, 0 and 1.
        int bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i / 2] = hi * 16 + lo;
        }
        return RunColor{bytes[0] / 255.f, bytes[1] / 255.f, bytes[2] / 255.f, bytes[3] / 255.f};
    }
    static const std::pair<const char*, RunColor> names[] = {
        {"aqua", Rgb(0, 255, 255)},      {"black", Rgb(0, 0, 0)},         {"blue", Rgb(0, 0, 255)},
        {"brown", Rgb(165, 42, 42)},     {"cyan", Rgb(0, 255, 255)},      {"darkblue", Rgb(0, 0, 160)},
        {"fuchsia", Rgb(255, 0, 255)},   {"green", Rgb(0, 128, 0)},       {"grey", Rgb(128, 128, 128)},
        {"gray", Rgb(128, 128, 128)},    {"lightblue", Rgb(173, 216, 230)}, {"lime", Rgb(0, 255, 0)},
        {"magenta", Rgb(255, 0, 255)},   {"maroon", Rgb(128, 0, 0)},      {"navy", Rgb(0, 0, 128)},
        {"olive", Rgb(128, 128, 0)},     {"orange", Rgb(255, 165, 0)},    {"purple", Rgb(128, 0, 128)},
        {"red", Rgb(255, 0, 0)},         {"silver", Rgb(192, 192, 192)},  {"teal", Rgb(0, 128, 128)},
        {"white", Rgb(255, 255, 255)},   {"yellow", Rgb(255, 255, 0)},
    };
    const std::string name = Lower(value);
    for (const auto& [n, color] : names)
        if (name == n) return color;
    return std::nullopt;
}

std::vector<TextSpan> PlainSpans(std::string_view text) {
    if (text.empty()) return {};
    TextSpan span;
    span.Text = std::string(text);
    return {span};
}

std::vector<TextSpan> ParseRichText(std::string_view markup) {
    std::vector<TextSpan> spans;
    // Bold and italic are depth counters, colours and sizes stacks whose top applies. The four are
    // independent, so tags of different kinds may close in any order.
    int bold = 0, italic = 0;
    std::vector<RunColor> colors;
    std::vector<int> sizes;
    std::string text;

    // Stamps the gathered text with the state in force, so it must run before a tag changes that
    // state. Empty text makes no span, so tags side by side add none.
    auto flush = [&] {
        if (text.empty()) return;
        TextSpan span;
        span.Text = std::move(text);
        span.Bold = bold > 0;
        span.Italic = italic > 0;
        if (!colors.empty()) span.Color = colors.back();
        if (!sizes.empty()) span.Size = sizes.back();
        spans.push_back(std::move(span));
        text.clear();
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            text.push_back(markup[i++]);
            continue;
        }
        std::size_t close = markup.find('>', i + 1);
        std::size_t nextOpen = markup.find('<', i + 1);
        // A '<' that meets another '<' or the end of the text before a '>' is plain text.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            text.push_back(markup[i++]);
            continue;
        }
        std::string_view tag = markup.substr(i + 1, close - i - 1);
        const std::string lower = Lower(tag);
        bool known = true;
        if (lower == "b") {
            flush();
            ++bold;
        } else if (lower == "/b" && bold > 0) {
            flush();
            --bold;
        } else if (lower == "i") {
            flush();
            ++italic;
        } else if (lower == "/i" && italic > 0) {
            flush();
            --italic;
        } else if (lower.starts_with("color=")) {
            auto color = ParseTextColor(tag.substr(6));
            if (color) {
                flush();
                colors.push_back(*color);
            } else {
                known = false;
            }
        } else if (lower == "/color" && !colors.empty()) {
            flush();
            colors.pop_back();
        } else if (lower.starts_with("size=")) {
            std::string_view value = Unquote(tag.substr(5));
            int size = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            // The whole value must be a number above 0: 12px, 0, -3 and a number too large for int
            // are refused, and the tag stays as text.
            if (ec == std::errc() && end == value.data() + value.size() && size > 0) {
                flush();
                sizes.push_back(size);
            } else {
                known = false;
            }
        } else if (lower == "/size" && !sizes.empty()) {
            flush();
            sizes.pop_back();
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
        } else {
            // Only the '<' is copied here; the rest of the refused tag holds no other '<' and
            // follows as ordinary characters.
            text.push_back(markup[i++]);
        }
    }
    flush();
    return spans;
}

TextLayout LayoutText(const std::vector<TextSpan>& spans, const Font& font, const TextLayoutSettings& settings) {
    LineBuilder builder(spans, font, settings);
    builder.Run(Tokenize(spans));
    return builder.Take();
}

}  // namespace engine
