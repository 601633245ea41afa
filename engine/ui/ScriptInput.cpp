/*
 * Turns a text script into a list of commands and plays them into an EventSystem. Parse accepts
 * the whole script or returns the first error with no commands. Poll first serves what an earlier
 * call left pending, a drag, then a frame count, then a time, and only then takes new commands
 * until a drag or wait ends the call. The pending state lives in the object, so playback advances
 * only as Poll is called.
 */
#include "engine/ui/ScriptInput.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

constexpr float ScriptWidth = 1080;
constexpr float ScriptHeight = 1920;

// Stripping '\r' lets files with Windows line ends parse, since lines are cut at '\n' only.
std::string_view Trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The pieces are views into s, so they are valid only while its text lives.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

template <typename T>
bool ParseNumber(std::string_view token, T& out) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    // The whole token must be used, so "10px" fails. Floating-point input also has to be finite,
    // because from_chars accepts "inf" and "nan".
    if (ec != std::errc() || ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// The rest of the line after the command word.
std::string_view Rest(std::string_view line, std::string_view word) { return Trim(line.substr(word.size())); }

}  // namespace

ScriptInput::ParseResult ScriptInput::Parse(std::string_view text, std::string_view name) {
    ParseResult result;
    int lineNumber = 0;
    std::size_t pos = 0;
    // Without a final newline eol is the text size, so pos ends one past it and the loop stops.
    // Blank and comment lines still count towards lineNumber.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = Trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        // Dropping the commands parsed so far keeps a script with a bad line from being played in
        // part.
        auto fail = [&](const std::string& message) {
            result.Ok = false;
            result.Commands.clear();
            result.Error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + message;
            return result;
        };
        std::vector<std::string_view> tokens = Split(line);
        // The trimmed line is not empty and starts with a non-blank, so there is at least one
        // token.
        std::string_view word = tokens[0];
        if (word == "tap") {
            float x, y;
            if (tokens.size() == 3 && ParseNumber(tokens[1], x) && ParseNumber(tokens[2], y)) {
                result.Commands.emplace_back(Tap{Vector2{x, y}, {}});
            } else if (tokens.size() >= 2 && !ParseNumber(tokens[1], x)) {
                // Takes the rest of the line, not one token, so "tap Canvas/Main Menu/Ok" keeps
                // its space. A first token that is a number never reaches this branch: "tap 540"
                // is an error.
                result.Commands.emplace_back(Tap{std::nullopt, std::string(Rest(line, word))});
            } else {
                return fail("tap takes 'x y' or an object path: \"" + std::string(line) + "\"");
            }
        } else if (word == "drag") {
            Drag drag;
            bool ok = (tokens.size() == 5 || tokens.size() == 6) && ParseNumber(tokens[1], drag.From.x) &&
                      ParseNumber(tokens[2], drag.From.y) && ParseNumber(tokens[3], drag.To.x) &&
                      ParseNumber(tokens[4], drag.To.y);
            // Poll divides by Frames, so zero must be refused here.
            if (ok && tokens.size() == 6) ok = ParseNumber(tokens[5], drag.Frames) && drag.Frames >= 1;
            if (!ok) return fail("drag takes 'x1 y1 x2 y2 [frames >= 1]': \"" + std::string(line) + "\"");
            result.Commands.emplace_back(drag);
        } else if (word == "key") {
            if (tokens.size() != 2) return fail("key takes one key name: \"" + std::string(line) + "\"");
            KeyCode code = KeyCodeFromName(tokens[1]);
            if (code == KeyCode::None) return fail("unknown key \"" + std::string(tokens[1]) + "\"");
            result.Commands.emplace_back(Key{code});
        } else if (word == "text") {
            // Inner spacing is kept, and a '#' further along the line is typed like other
            // characters.
            std::string_view rest = Rest(line, word);
            if (rest.empty()) return fail("text needs something to type");
            result.Commands.emplace_back(Text{std::string(rest)});
        } else if (word == "wait") {
            if (tokens.size() != 2) return fail("wait takes frames (10) or seconds (1.5s): \"" + std::string(line) + "\"");
            std::string_view amount = tokens[1];
            // The suffix picks the unit: "1.5s" is seconds, "10" is frames, and "1.5" fails
            // because a frame count must be a whole number. A lone "s" leaves an empty number and
            // fails too.
            if (amount.back() == 's') {
                double seconds;
                if (!ParseNumber(amount.substr(0, amount.size() - 1), seconds) || seconds < 0)
                    return fail("bad seconds \"" + std::string(amount) + "\"");
                result.Commands.emplace_back(WaitSeconds{seconds});
            } else {
                int frames;
                if (!ParseNumber(amount, frames) || frames < 0) return fail("bad frame count \"" + std::string(amount) + "\"");
                result.Commands.emplace_back(WaitFrames{frames});
            }
        } else {
            return fail("unknown command \"" + std::string(word) + "\" (tap, drag, key, text, wait)");
        }
    }
    result.Ok = true;
    return result;
}

ScriptInput::ParseResult ScriptInput::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParseResult result;
        result.Error = "cannot read script \"" + path + "\"";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Commands and error own their strings, so the result outlives this temporary text.
    return Parse(text.str(), path);
}

ScriptInput::ScriptInput(std::vector<Command> commands) : commands_(std::move(commands)) {}

// Scales each axis on its own and flips y. On a 540 x 960 screen, 540, 500 becomes 270, (1920 -
// 500) * 960 / 1920 = 710.
Vector2 ScriptInput::ToScreen(Vector2 p) {
    float w = float(Screen::Width()), h = float(Screen::Height());
    return {p.x * w / ScriptWidth, (ScriptHeight - p.y) * h / ScriptHeight};
}

void ScriptInput::Poll(EventSystem& events) {
    if (drag_) {
        DragState& d = *drag_;
        // The press happened in an earlier Poll, so the first move is already one step along. With
        // 10 frames the tenth move reaches t = 1, and the release follows at that same point.
        ++d.Step;
        float t = float(d.Step) / float(d.Command.Frames);
        Vector2 at = ToScreen(Vector2::Lerp(d.Command.From, d.Command.To, t));
        events.PointerMove(at);
        if (d.Step >= d.Command.Frames) {
            events.PointerUp(at);
            drag_.reset();
        }
        // The command after a drag starts no sooner than the Poll after the release.
        return;
    }
    // After "wait 2" the next Poll counts down to 1 and returns, and the one after reaches 0 and
    // goes on.
    if (waitFrames_ > 0 && --waitFrames_ > 0) return;
    if (waitUntil_) {
        if (Time::RealtimeSinceStartup() < *waitUntil_) return;
        waitUntil_.reset();
    }
    while (next_ < commands_.size()) {
        // The index moves on before the command runs, so a command that returns early or finds no
        // target is not run again.
        const Command& command = commands_[next_++];
        if (const auto* tap = std::get_if<Tap>(&command)) {
            if (tap->Position) {
                events.Tap(ToScreen(*tap->Position));
            } else {
                // Looked up when the tap runs, not when the script is parsed, so the path may name
                // an object that earlier commands brought up.
                GameObject* target = GameObject::Find(tap->Path);
                RectTransform* rect = target ? RectTransform::Of(*target) : nullptr;
                if (!rect) {
                    Debug::LogError("script: no active UI object \"" + tap->Path + "\" to tap");
                    continue;
                }
                // World corners are used directly, without ToScreen, which is only for script
                // units.
                events.Tap(rect->WorldRect().Center());
            }
        } else if (const auto* drag = std::get_if<Drag>(&command)) {
            events.PointerDown(ToScreen(drag->From));
            drag_ = DragState{*drag, 0};
            return;
        } else if (const auto* key = std::get_if<Key>(&command)) {
            events.KeyDown(key->Code);
            events.KeyUp(key->Code);
        } else if (const auto* text = std::get_if<Text>(&command)) {
            events.TextInput(text->Value);
        } else if (const auto* wait = std::get_if<WaitFrames>(&command)) {
            // "wait 0" falls through to the next command in the same Poll, while "wait 0s" below
            // still ends this one.
            if (wait->Frames > 0) {
                waitFrames_ = wait->Frames;
                return;
            }
        } else if (const auto* seconds = std::get_if<WaitSeconds>(&command)) {
            waitUntil_ = Time::RealtimeSinceStartup() + seconds->Seconds;
            return;
        }
    }
}

}  // namespace engine
