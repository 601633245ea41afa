/*
 * Turns the program's arguments into a CommandLineResult, stopping at the first mistake with a
 * one-line message. The argc/argv form copies the arguments into strings and calls the vector
 * form, which walks them once from left to right. Each one is split into a name and an optional
 * inline value, matched against the known options, and its value is checked before it is stored.
 */
#include "engine/core/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

bool ParseWhole(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // "12x". A number too large for int64_t is refused through ec.
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

bool ParseSeconds(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan" as doubles, so isfinite is needed to refuse them.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out >= 0;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineResult result;
    // Returns a copy of the result for the caller to return at once. Options read before the
    // mistake stay filled in, so Ok must be checked before Options is used.
    auto fail = [&](std::string message) {
        result.Ok = false;
        result.Error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view arg = arguments[i];
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        // Splits at the first '=', so "--data-dir=a=b" gives the name "--data-dir" and the value
        // "a=b". Arguments without the leading "--" are left whole.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }
        // Gives the inline value if there is one, else takes the next argument and moves i past it
        // so that the loop doesn't read it as an option. Because of that step, call it once per
        // option.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        auto& o = result.Options;
        if (name == "--headless" || name == "--help" || name == "-h") {
            // A flag with an inline value, such as "--headless=false", is an error; otherwise it
            // would turn the flag on.
            if (inlineValue) return fail(std::string(name) + " takes no value");
            if (name == "--headless") {
                o.Headless = true;
            } else {
                o.Help = true;
            }
        } else if (name == "--frames") {
            auto text = value();
            int64_t frames = 0;
            if (!text) return fail("--frames needs a number of frames");
            if (!ParseWhole(*text, frames)) return fail("--frames: '" + *text + "' is not a whole number >= 0");
            o.Frames = frames;
        } else if (name == "--seconds") {
            auto text = value();
            double seconds = 0;
            if (!text) return fail("--seconds needs a number of seconds");
            if (!ParseSeconds(*text, seconds)) return fail("--seconds: '" + *text + "' is not a number >= 0");
            o.Seconds = seconds;
        } else if (name == "--data-dir" || name == "--assets") {
            auto text = value();
            // "--data-dir=" yields a value that is present but empty, so both cases are tested.
            if (!text || text->empty()) return fail(std::string(name) + " needs a folder");
            (name == "--data-dir" ? o.DataDir : o.AssetsDir) = *text;
        } else if (name == "--screenshot") {
            auto text = value();
            if (!text || text->empty()) return fail("--screenshot needs a file name");
            o.Screenshot = *text;
        } else if (name == "--script") {
            auto text = value();
            if (!text || text->empty()) return fail("--script needs a file name");
            o.Script = *text;
        } else if (name == "--scene") {
            auto text = value();
            if (!text || text->empty()) return fail("--scene needs a scene name");
            o.Scene = *text;
        } else {
            return fail("unknown option '" + std::string(arg) + "' (try --help)");
        }
    }
    // Ok starts out false and becomes true here, once every argument has been accepted.
    result.Ok = true;
    return result;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is by convention the program's own name.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return ParseCommandLine(arguments);
}

std::string CommandLineUsage() {
    return "usage: brambleholt [options]\n"
           "  --headless        no window; the frame loop runs on its own\n"
           "  --frames N        run N frames, then exit (headless: 1/15 s of simulated time each)\n"
           "  --seconds S       run S seconds of simulated time on the manual clock, then exit\n"
           "  --data-dir DIR    where the player's data lives (default $XDG_DATA_HOME/brambleholt)\n"
           "  --assets DIR      the bundled data folder (default the source tree's assets/)\n"
           "  --screenshot FILE write a PNG of the last frame to FILE when the run ends\n"
           "  --script FILE     play the taps, keys and waits listed in FILE\n"
           "  --scene NAME      start in the scene NAME (the developer builds' test scenes)\n"
           "  --help            this text\n";
}

}  // namespace engine
