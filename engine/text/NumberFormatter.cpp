/*
 * Turns integers and floating-point values into invariant text. Formats that need rounding or a
 * decimal point work on one common form, the digits and scale of DecimalNumber, which
 * formatInteger and formatFloat build and hand to a text writer. A custom pattern goes through
 * splitSections, tokenize, analyse, roundForSection and renderSection in that order. Rounding
 * comes before writing because a carry can add a digit, change the exponent or turn the value into
 * zero, which alters sign and section. A standard letter that does not fit the type yields the
 * general form and a warning.
 */
#include "engine/text/NumberFormatter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/text/FormatWarnings.h"

namespace engine::text {
namespace {

// Also bounds the to_chars buffers in this file: fixedDigits gets at most 101 decimals (99 plus
// two for percent), so the longest double needs 309 digits, a point, a sign and 101 decimals, 412
// characters of its 512.
constexpr int MaxPrecision = 99;

// value = 0.Digits x 10^Scale. No trailing zeros; no digits means zero.
struct DecimalNumber {
    // Kept for a zero as well, so that -0.0 can still print as "-0" in the general form.
    bool Negative = false;
    std::string Digits;
    // 12.5 is Digits "125" with Scale 2, and 0.05 is "5" with Scale -1.
    int Scale = 0;
    bool IsZero() const { return Digits.empty(); }
};

void warnOnce(std::string_view text, std::string_view message) { detail::WarnOnce("Number format", text, message); }

// Restores the invariant of DecimalNumber after raw digits were collected. Each leading zero
// dropped lowers Scale by one: "005" with Scale 1 becomes "5" with Scale -1, still 0.05. Negative
// is left alone.
void normalise(DecimalNumber& n) {
    size_t lead = n.Digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        n.Digits.clear();
        n.Scale = 0;
        return;
    }
    n.Digits.erase(0, lead);
    n.Scale -= static_cast<int>(lead);
    while (!n.Digits.empty() && n.Digits.back() == '0') n.Digits.pop_back();
}

// Reads std::to_chars scientific output: [-]d[.ddd]e(+|-)xx
DecimalNumber fromScientific(std::string_view s, bool negative) {
    DecimalNumber n;
    n.Negative = negative;
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    // The value must be finite: "inf" and "nan" have no 'e', and the loop would then run past the
    // text. generalFloat and formatFloat sort those out first.
    size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') n.Digits += s[i];
    int exponent = 0;
    const char* expBegin = s.data() + e + 1;
    if (*expBegin == '+') ++expBegin;
    std::from_chars(expBegin, s.data() + s.size(), exponent);
    // to_chars puts one digit before the point, DecimalNumber none, hence the added one:
    // "1.25e+01" gives "125" with Scale 2.
    n.Scale = exponent + 1;
    normalise(n);
    return n;
}

template <class T>
DecimalNumber shortestDigits(T v) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    return fromScientific(std::string_view(buffer, r.ptr - buffer), std::signbit(v));
}

// Correctly rounded to `count` significant digits; exact ties go to even.
template <class T>
DecimalNumber significantDigits(T v, int count) {
    char buffer[160];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, count - 1);
    return fromScientific(std::string_view(buffer, r.ptr - buffer), std::signbit(v));
}

// Correctly rounded to `decimals` places after the point; exact ties go to even.
template <class T>
DecimalNumber fixedDigits(T v, int decimals) {
    char buffer[512];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    std::string_view s(buffer, r.ptr - buffer);
    DecimalNumber n;
    n.Negative = std::signbit(v);
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    size_t point = s.find('.');
    std::string_view whole = s.substr(0, point);
    n.Digits = whole;
    if (point != std::string_view::npos) n.Digits += s.substr(point + 1);
    n.Scale = static_cast<int>(whole.size());
    normalise(n);
    return n;
}

DecimalNumber fromInteger(bool negative, uint64_t magnitude) {
    DecimalNumber n;
    n.Negative = negative;
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    n.Digits.assign(buffer, r.ptr);
    n.Scale = static_cast<int>(n.Digits.size());
    normalise(n);
    return n;
}

// Keeps `pos` digits and rounds the rest half away from zero.
void roundHalfUp(DecimalNumber& n, int pos) {
    // Fewer digits than asked are left as they are; digitAt supplies the missing zeros later.
    if (pos >= static_cast<int>(n.Digits.size())) return;
    // The cut lies at least one place above the first digit, so the value is below a tenth of the
    // unit kept and becomes zero: 0.05 with no decimals has pos -1.
    if (pos < 0) {
        n.Digits.clear();
        n.Scale = 0;
        return;
    }
    bool up = n.Digits[pos] >= '5';
    n.Digits.resize(pos);
    if (up) {
        // A carry runs back over the nines. Keeping two digits of "196" cuts to "19" and gives
        // "2"; when every kept digit is a nine, as with "996", the result is "1" and Scale grows
        // by one, so 9.96 becomes 10.
        int i = pos;
        while (i > 0 && n.Digits[i - 1] == '9') --i;
        // Also reached with pos 0, where no digit is kept: 0.5 is "5" with Scale 0 and becomes "1"
        // with Scale 1.
        if (i == 0) {
            n.Digits = "1";
            n.Scale += 1;
        } else {
            n.Digits.resize(i);
            n.Digits[i - 1]++;
        }
    }
    while (!n.Digits.empty() && n.Digits.back() == '0') n.Digits.pop_back();
    if (n.Digits.empty()) n.Scale = 0;
}

// Any index outside the stored digits reads as zero. That covers stripped trailing zeros and,
// through a negative index, the zeros between the point and the first digit of a value like 0.05.
char digitAt(const DecimalNumber& n, int index) {
    return index >= 0 && index < static_cast<int>(n.Digits.size()) ? n.Digits[index] : '0';
}

// A value rounded to zero loses its sign here, so -0.001 as "F2" is "0.00".
void appendSign(std::string& out, const DecimalNumber& n) {
    if (n.Negative && !n.IsZero()) out += '-';
}

void appendIntegerPart(std::string& out, const DecimalNumber& n, bool grouping) {
    if (n.IsZero() || n.Scale <= 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < n.Scale; ++i) {
        out += digitAt(n, i);
        // Digits still to come before the point; a comma follows when they form whole groups of
        // three, so 1234567 is "1,234,567".
        int left = n.Scale - 1 - i;
        if (grouping && left > 0 && left % 3 == 0) out += ',';
    }
}

void appendFraction(std::string& out, const DecimalNumber& n, int decimals) {
    if (decimals <= 0) return;
    out += '.';
    for (int i = 0; i < decimals; ++i) out += n.IsZero() ? '0' : digitAt(n, n.Scale + i);
}

std::string fixedText(const DecimalNumber& n, int decimals, bool grouping) {
    std::string out;
    appendSign(out, n);
    appendIntegerPart(out, n, grouping);
    appendFraction(out, n, decimals);
    return out;
}

std::string generalText(const DecimalNumber& n, int maxDigits, char expChar, bool signOnZero) {
    std::string out;
    if (n.Negative && (signOnZero || !n.IsZero())) out += '-';
    const int length = static_cast<int>(n.Digits.size());
    bool scientific = !n.IsZero() && (n.Scale > maxDigits || n.Scale < -3);
    int digPos = scientific ? 1 : n.Scale;
    int index = 0;
    if (digPos > 0) {
        for (int i = 0; i < digPos; ++i) out += index < length ? n.Digits[index++] : '0';
    } else {
        out += '0';
    }
    if (index < length) {
        out += '.';
        // A negative digPos is the number of zeros between the point and the first digit.
        for (int i = digPos; i < 0; ++i) out += '0';
        while (index < length) out += n.Digits[index++];
    }
    if (scientific) {
        int exponent = n.Scale - 1;
        out += expChar;
        out += exponent < 0 ? '-' : '+';
        exponent = std::abs(exponent);
        if (exponent < 10) out += '0';
        out += std::to_string(exponent);
    }
    return out;
}

// Expects n already rounded to decimals + 1 significant digits, because it cuts without rounding.
// 1234.5 as "E2" arrives as "123" with Scale 4 and gives "1.23E+003"; the exponent has at least
// three digits.
std::string exponentText(const DecimalNumber& n, int decimals, char expChar) {
    std::string out;
    appendSign(out, n);
    out += n.IsZero() ? '0' : n.Digits[0];
    if (decimals > 0) {
        out += '.';
        for (int i = 1; i <= decimals; ++i) out += digitAt(n, i);
    }
    int exponent = n.IsZero() ? 0 : n.Scale - 1;
    out += expChar;
    out += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 3) out.append(3 - e.size(), '0');
    out += e;
    return out;
}

// Multiplying by 100 is only a shift of Scale, so nothing is rounded again. A fraction must arrive
// rounded to two more decimals than are shown: 0.1234 rounded to four gives "12.34 %".
std::string percentText(DecimalNumber n, int decimals) {
    if (!n.IsZero()) n.Scale += 2;
    return fixedText(n, decimals, true) + " %";
}

struct StandardFormat {
    char Letter;     // upper case
    bool Lower;      // the letter was written in lower case
    int Precision;   // -1 when not given
};

// A letter followed by at most nine digits is a standard format; anything else is custom.
std::optional<StandardFormat> parseStandard(std::string_view f) {
    if (f.empty()) return std::nullopt;
    char c = f[0];
    bool lower = c >= 'a' && c <= 'z';
    bool upper = c >= 'A' && c <= 'Z';
    if (!lower && !upper) return std::nullopt;
    // One letter and nine digits; the limit also keeps the precision below within an int.
    if (f.size() > 10) return std::nullopt;
    int precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (char d : f.substr(1)) {
            if (d < '0' || d > '9') return std::nullopt;
            precision = precision * 10 + (d - '0');
        }
    }
    return StandardFormat{static_cast<char>(lower ? c - 'a' + 'A' : c), lower, precision};
}

// ---- custom formats ----

enum class TokenKind { Zero, Hash, Point, Comma, Percent, Permille, Exponent, Literal };

struct Token {
    TokenKind Kind;
    std::string Text;
    char ExpChar = 'E';
    bool ExpPlus = false;
    int ExpDigits = 0;
};

// Splits at ';' outside quotes and escapes; a fourth section and beyond are ignored.
std::vector<std::string_view> splitSections(std::string_view f) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '\\') {
            // Steps over the escaped character, so "\;" does not end a section.
            ++i;
        } else if (c == '\'' || c == '"') {
            size_t close = f.find(c, i + 1);
            i = close == std::string_view::npos ? f.size() : close;
        } else if (c == ';') {
            sections.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(f.substr(std::min(start, f.size())));
    if (sections.size() > 3) sections.resize(3);
    return sections;
}

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    // Joins neighbouring literals. Multi-byte characters arrive here byte by byte and are put
    // together again this way.
    auto literal = [&](std::string_view text) {
        if (!tokens.empty() && tokens.back().Kind == TokenKind::Literal) {
            tokens.back().Text += text;
        } else {
            tokens.push_back({TokenKind::Literal, std::string(text)});
        }
    };
    bool seenPoint = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        switch (c) {
            case '0': tokens.push_back({TokenKind::Zero, {}}); break;
            case '#': tokens.push_back({TokenKind::Hash, {}}); break;
            case '.':
                // Only the first point counts; later ones print nothing.
                if (!seenPoint) tokens.push_back({TokenKind::Point, {}});
                seenPoint = true;
                break;
            case ',': tokens.push_back({TokenKind::Comma, {}}); break;
            case '%': tokens.push_back({TokenKind::Percent, {}}); break;
            case '\\':
                if (i + 1 < s.size()) literal(s.substr(++i, 1));
                break;
            case '\'':
            case '"': {
                size_t close = s.find(c, i + 1);
                if (close == std::string_view::npos) close = s.size();
                literal(s.substr(i + 1, close - i - 1));
                i = close;
                break;
            }
            case 'E':
            case 'e': {
                size_t j = i + 1;
                bool plus = false;
                // Both signs are consumed, but '+' alone asks for a sign on positive exponents; a
                // negative exponent gets its '-' either way.
                if (j < s.size() && (s[j] == '+' || s[j] == '-')) plus = s[j++] == '+';
                size_t zeros = 0;
                while (j + zeros < s.size() && s[j + zeros] == '0') ++zeros;
                // Without a zero after it the letter is ordinary text, and a sign behind it is
                // read again as its own character.
                if (zeros == 0) {
                    literal(s.substr(i, 1));
                    break;
                }
                Token t{TokenKind::Exponent, {}};
                t.ExpChar = c;
                t.ExpPlus = plus;
                t.ExpDigits = static_cast<int>(zeros);
                tokens.push_back(t);
                i = j + zeros - 1;
                break;
            }
            default:
                if (s.substr(i, 3) == "\xE2\x80\xB0") {
                    tokens.push_back({TokenKind::Permille, {}});
                    i += 2;
                } else {
                    literal(s.substr(i, 1));
                }
        }
    }
    return tokens;
}

struct SectionLayout {
    int IntPlaceholders = 0;
    int MinIntDigits = 0;
    int FracPlaceholders = 0;
    int MinFracDigits = 0;
    bool Grouping = false;
    int ScaleShift = 0;
    // Points into the token vector given to analyse, so that vector must outlive the layout and
    // stay unchanged; renderSection also compares this address to find the exponent to print.
    const Token* Exponent = nullptr;
};

// Reads the meaning of commas from what follows them. Between two integer placeholders they turn
// grouping on; left over at the point or the end, each divides by a thousand. "#,##0," therefore
// does both: 1234567 becomes "1,235".
SectionLayout analyse(const std::vector<Token>& tokens) {
    SectionLayout layout;
    bool seenPoint = false;
    int firstZero = -1;
    int pendingCommas = 0;
    int scalingCommas = 0;
    for (const Token& t : tokens) {
        switch (t.Kind) {
            case TokenKind::Zero:
            case TokenKind::Hash:
                if (layout.Exponent) break;
                if (!seenPoint) {
                    if (pendingCommas > 0) layout.Grouping = true;
                    pendingCommas = 0;
                    // Every integer placeholder from the first '0' on must print a digit: "#0##"
                    // has four placeholders, the first '0' at index 1, so at least three digits,
                    // and 5 prints as "005".
                    if (t.Kind == TokenKind::Zero && firstZero < 0) firstZero = layout.IntPlaceholders;
                    layout.IntPlaceholders++;
                } else {
                    layout.FracPlaceholders++;
                    // The last '0' sets the minimum, so "0.0##" writes 2 as "2.0" and 1.25 as
                    // "1.25".
                    if (t.Kind == TokenKind::Zero) layout.MinFracDigits = layout.FracPlaceholders;
                }
                break;
            case TokenKind::Point:
                if (!layout.Exponent) {
                    seenPoint = true;
                    // Relies on tokenize passing at most one point; a second would overwrite the
                    // count with zero.
                    scalingCommas = pendingCommas;
                    pendingCommas = 0;
                }
                break;
            case TokenKind::Comma:
                if (!seenPoint && layout.IntPlaceholders > 0) pendingCommas++;
                break;
            case TokenKind::Percent: layout.ScaleShift += 2; break;
            case TokenKind::Permille: layout.ScaleShift += 3; break;
            case TokenKind::Exponent:
                if (!layout.Exponent) layout.Exponent = &t;
                break;
            case TokenKind::Literal: break;
        }
    }
    if (!seenPoint) scalingCommas = pendingCommas;
    layout.ScaleShift -= 3 * scalingCommas;
    layout.MinIntDigits = firstZero >= 0 ? layout.IntPlaceholders - firstZero : 0;
    return layout;
}

// Rounds the number as the section asks; `exponent` receives the scientific exponent.
DecimalNumber roundForSection(DecimalNumber n, const SectionLayout& layout, int& exponent) {
    exponent = 0;
    if (layout.Exponent) {
        int significant = std::max(layout.IntPlaceholders + layout.FracPlaceholders, 1);
        // Rounding comes before the exponent is taken so that a carry reaches it: 9.999 as
        // "0.0E+0" rounds to "1" with Scale 2, and one integer placeholder leaves exponent 1,
        // "1.0E+1".
        roundHalfUp(n, significant);
        if (!n.IsZero()) {
            exponent = n.Scale - layout.IntPlaceholders;
            n.Scale = layout.IntPlaceholders;
        }
        return n;
    }
    if (!n.IsZero()) n.Scale += layout.ScaleShift;
    // This many digits reach down to the last decimal shown, after percent or scaling has moved
    // the point: 0.125 as "0%" has Scale 2, keeps two digits and gives "13%".
    roundHalfUp(n, n.Scale + layout.FracPlaceholders);
    return n;
}

std::string renderSection(const std::vector<Token>& tokens, const SectionLayout& layout, const DecimalNumber& n,
                          int exponent, bool sign) {
    std::string intDigits;
    if (!n.IsZero())
        for (int i = 0; i < n.Scale; ++i) intDigits += digitAt(n, i);
    if (static_cast<int>(intDigits.size()) < layout.MinIntDigits)
        intDigits.insert(0, layout.MinIntDigits - intDigits.size(), '0');
    std::string fracDigits;
    for (int i = 0; i < layout.FracPlaceholders; ++i) fracDigits += n.IsZero() ? '0' : digitAt(n, n.Scale + i);
    while (static_cast<int>(fracDigits.size()) > layout.MinFracDigits && fracDigits.back() == '0') fracDigits.pop_back();

    std::string out;
    if (sign) out += '-';
    const int intCount = static_cast<int>(intDigits.size());
    auto emitInt = [&](int i) {
        out += intDigits[i];
        int left = intCount - 1 - i;
        if (layout.Grouping && left > 0 && left % 3 == 0) out += ',';
    };
    int intSeen = 0;
    size_t fracSeen = 0;
    bool seenPoint = false;
    bool exponentDone = false;
    for (const Token& t : tokens) {
        switch (t.Kind) {
            case TokenKind::Zero:
            case TokenKind::Hash:
                if (layout.Exponent && exponentDone) break;
                if (!seenPoint) {
                    int k = intSeen++;
                    // Digits are matched to placeholders from the right, and the first placeholder
                    // also takes all surplus digits: 12345 in "#-##" prints "123-45". A negative
                    // index means that the number is shorter than the pattern, and nothing is
                    // printed there.
                    int index = intCount - layout.IntPlaceholders + k;
                    if (k == 0) {
                        for (int i = 0; i <= index; ++i) emitInt(i);
                    } else if (index >= 0) {
                        emitInt(index);
                    }
                } else if (fracSeen < fracDigits.size()) {
                    out += fracDigits[fracSeen++];
                }
                break;
            case TokenKind::Point:
                if (seenPoint || exponentDone) break;
                seenPoint = true;
                // With no integer placeholder there was nowhere to print these digits, so ".00"
                // writes 12.5 as "12.50".
                if (layout.IntPlaceholders == 0)
                    for (int i = 0; i < intCount; ++i) emitInt(i);
                // The point is dropped with the last optional decimal: "0.##" writes 3 as "3".
                if (!fracDigits.empty()) out += '.';
                break;
            case TokenKind::Comma: break;
            case TokenKind::Percent: out += '%'; break;
            case TokenKind::Permille: out += "\xE2\x80\xB0"; break;
            case TokenKind::Literal: out += t.Text; break;
            case TokenKind::Exponent:
                if (&t != layout.Exponent) break;
                exponentDone = true;
                out += t.ExpChar;
                if (exponent < 0) {
                    out += '-';
                } else if (t.ExpPlus) {
                    out += '+';
                }
                {
                    std::string e = std::to_string(std::abs(exponent));
                    if (static_cast<int>(e.size()) < t.ExpDigits) out.append(t.ExpDigits - e.size(), '0');
                    out += e;
                }
                break;
        }
    }
    return out;
}

std::string customText(const DecimalNumber& value, std::string_view format) {
    std::vector<std::string_view> sections = splitSections(format);
    auto find = [&](size_t k) -> size_t {
        return k < sections.size() && !sections[k].empty() ? k : 0;
    };
    size_t section = find(value.IsZero() ? 2 : value.Negative ? 1 : 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<Token> tokens = tokenize(sections[section]);
        SectionLayout layout = analyse(tokens);
        int exponent = 0;
        DecimalNumber rounded = roundForSection(value, layout, exponent);
        // A value that rounds to zero switches to the zero section, and the second pass renders
        // whatever it gets. With "0.00;(0.00);nil", -0.004 starts in the second section and prints
        // "nil".
        if (rounded.IsZero() && attempt == 0) {
            size_t zeroSection = find(2);
            if (zeroSection != section) {
                section = zeroSection;
                continue;
            }
        }
        // Only the first section writes its own minus sign, and never on a zero result.
        bool sign = section == 0 && value.Negative && !rounded.IsZero();
        return renderSection(tokens, layout, rounded, exponent, sign);
    }
    return {};
}

template <class T>
std::string nonFinite(T v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

template <class T>
std::string generalFloat(T v, int precision) {
    if (!std::isfinite(v)) return nonFinite(v);
    constexpr int roundTripDigits = std::is_same_v<T, float> ? 9 : 17;
    // Without a precision the shortest digits that read back as the same value are used, and the
    // notation changes above Scale 9 for float and 17 for double: 1e9f has Scale 10 and becomes
    // "1E+09".
    if (precision <= 0) {
        DecimalNumber n = shortestDigits(v);
        int maxDigits = std::max(static_cast<int>(n.Digits.size()), roundTripDigits);
        return generalText(n, maxDigits, 'E', true);
    }
    return generalText(significantDigits(v, precision), precision, 'E', true);
}

template <class T>
std::string formatFloat(T v, std::string_view format) {
    if (format.empty()) return generalFloat(v, 0);
    if (!std::isfinite(v)) return nonFinite(v);
    constexpr int customDigits = std::is_same_v<T, float> ? 7 : 15;
    std::optional<StandardFormat> standard = parseStandard(format);
    // Custom patterns see 7 or 15 significant digits, so the binary tail does not show: 0.1f in
    // "0.0000000000" is "0.1000000000". The section rounding then works on these digits.
    if (!standard) return customText(significantDigits(v, customDigits), format);
    int p = standard->Precision;
    if (p > MaxPrecision) {
        warnOnce(format, "precision above 99; written in the general form");
        return generalFloat(v, 0);
    }
    switch (standard->Letter) {
        case 'R': return generalFloat(v, 0);
        case 'G': {
            std::string s = generalFloat(v, p);
            if (standard->Lower)
                for (char& c : s)
                    if (c == 'E') c = 'e';
            return s;
        }
        case 'F': return fixedText(fixedDigits(v, p < 0 ? 2 : p), p < 0 ? 2 : p, false);
        case 'N': return fixedText(fixedDigits(v, p < 0 ? 2 : p), p < 0 ? 2 : p, true);
        case 'P': return percentText(fixedDigits(v, (p < 0 ? 2 : p) + 2), p < 0 ? 2 : p);
        case 'E': {
            int decimals = p < 0 ? 6 : p;
            return exponentText(significantDigits(v, decimals + 1), decimals, standard->Lower ? 'e' : 'E');
        }
        default:
            warnOnce(format, "not a format for a floating-point number; written in the general form");
            return generalFloat(v, 0);
    }
}

// The precision is a minimum width filled with zeros, never a cut: 255 as "x4" is "00ff", and as
// "X1" is "FF".
std::string hexText(uint64_t bits, int precision, bool lower) {
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
    std::string s(buffer, r.ptr);
    if (!lower)
        for (char& c : s)
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (precision > static_cast<int>(s.size())) s.insert(0, precision - s.size(), '0');
    return s;
}

// An integer as sign and magnitude; `bits` is the two's complement pattern that "X" writes.
struct IntegerValue {
    bool Negative;
    uint64_t Magnitude;
    uint64_t Bits;
    std::string Plain() const { return (Negative ? "-" : "") + std::to_string(Magnitude); }
};

IntegerValue fromSigned(int64_t v, bool is32) {
    // Negating in unsigned arithmetic is what makes the lowest int64_t work; its magnitude, 2^63,
    // does not fit the signed type.
    uint64_t magnitude = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // The narrow cast keeps a 32-bit -1 at eight hex digits, "FFFFFFFF", where the 64-bit one has
    // sixteen.
    uint64_t bits = is32 ? static_cast<uint32_t>(static_cast<int32_t>(v)) : static_cast<uint64_t>(v);
    return {v < 0, magnitude, bits};
}

std::string formatInteger(const IntegerValue& v, std::string_view format) {
    if (format.empty()) return v.Plain();
    DecimalNumber n = fromInteger(v.Negative, v.Magnitude);
    std::optional<StandardFormat> standard = parseStandard(format);
    if (!standard) return customText(n, format);
    int p = standard->Precision;
    if (p > MaxPrecision) {
        warnOnce(format, "precision above 99; written in the general form");
        return v.Plain();
    }
    switch (standard->Letter) {
        case 'D': {
            std::string digits = std::to_string(v.Magnitude);
            if (p > static_cast<int>(digits.size())) digits.insert(0, p - digits.size(), '0');
            return (v.Negative ? "-" : "") + digits;
        }
        case 'X': return hexText(v.Bits, p, standard->Lower);
        case 'G': {
            if (p <= 0) return v.Plain();
            // Integers round half away from zero on their exact digits: 12345 as "G2" becomes "12"
            // with Scale 5, above 2, so "1.2E+04".
            roundHalfUp(n, p);
            return generalText(n, p, standard->Lower ? 'e' : 'E', false);
        }
        case 'F': return fixedText(n, p < 0 ? 2 : p, false);
        case 'N': return fixedText(n, p < 0 ? 2 : p, true);
        case 'P': return percentText(n, p < 0 ? 2 : p);
        case 'E': {
            int decimals = p < 0 ? 6 : p;
            roundHalfUp(n, decimals + 1);
            return exponentText(n, decimals, standard->Lower ? 'e' : 'E');
        }
        default:
            warnOnce(format, "not a format for an integer; written in the general form");
            return v.Plain();
    }
}

}  // namespace

std::string ToString(int32_t value, std::string_view format) { return formatInteger(fromSigned(value, true), format); }
std::string ToString(int64_t value, std::string_view format) { return formatInteger(fromSigned(value, false), format); }
std::string ToString(uint64_t value, std::string_view format) { return formatInteger({false, value, value}, format); }
std::string ToString(bool value) { return value ? "True" : "False"; }

namespace {
template <class T>
std::string jsonNumber(T value) {
    std::string text = generalFloat(value, 0);
    // Keeps a whole number recognisable as floating point, 3 becoming "3.0"; a text with an
    // exponent stays as it is, and NaN and the infinities get no suffix.
    if (std::isfinite(value) && text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
}
}  // namespace

std::string ToJsonNumberText(float value) { return jsonNumber(value); }
std::string ToJsonNumberText(double value) { return jsonNumber(value); }
std::string ToString(float value, std::string_view format) { return formatFloat(value, format); }
std::string ToString(double value, std::string_view format) { return formatFloat(value, format); }

}  // namespace engine::text
