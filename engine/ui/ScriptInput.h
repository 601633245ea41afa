#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/ui/EventSystem.h"

namespace engine {

// Scripted play for headless runs, one command a line ('#' starts a comment):
//     tap 540 960          a tap at x y, in 1080 x 1920 units from the top-left (scaled to the screen)
//     tap Canvas/Menu/Ok   a tap at the centre of that object's rect (a path as GameObject::Find takes)
//     drag 540 1500 540 500 [frames]   press, move over the frames (default 10), release
//     key Escape           a key pressed and released
//     text hello world     typed text (to the selected input field)
//     wait 10              frames
//     wait 1.5s            seconds of unscaled time
// Commands run in order; a frame runs every command up to the next wait.
class ScriptInput final : public IInputSource {
public:
    struct Tap {
        std::optional<Vector2> Position;
        std::string Path;
    };
    struct Drag {
        Vector2 From;
        Vector2 To;
        int Frames = 10;
    };
    struct Key {
        KeyCode Code = KeyCode::None;
    };
    struct Text {
        std::string Value;
    };
    struct WaitFrames {
        int Frames = 0;
    };
    struct WaitSeconds {
        double Seconds = 0;
    };
    using Command = std::variant<Tap, Drag, Key, Text, WaitFrames, WaitSeconds>;

    struct ParseResult {
        bool Ok = false;
        std::vector<Command> Commands;
        // "script.txt:3: ..." for the first bad line when Ok is false.
        std::string Error;
    };

    // name is used in error messages.
    static ParseResult Parse(std::string_view text, std::string_view name = "script");
    static ParseResult LoadFile(const std::string& path);

    explicit ScriptInput(std::vector<Command> commands);

    void Poll(EventSystem& events) override;
    bool Finished() const { return next_ >= commands_.size() && !drag_; }
    std::size_t CommandsRun() const { return next_; }

    // A script position (reference units, top-left origin) in screen pixels, y up.
    static Vector2 ToScreen(Vector2 scriptPosition);

private:
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    int waitFrames_ = 0;
    std::optional<double> waitUntil_;
    struct DragState {
        Drag Command;
        int Step = 0;
    };
    std::optional<DragState> drag_;
};

}  // namespace engine
