/*
 * Turns controller JSON into an AnimatorController with its parameters, clips, states and
 * transitions. Load finds the resource file and hands its text to FromJson, which reads the
 * sections in an order that lets states look up clips by name and transitions check the states and
 * parameters they mention. A bad entry is dropped or falls back to a default and can add a
 * warning; text that isn't a JSON object fails the whole parse. Load logs the problems of a path
 * once per process.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/assets/ResourcePath.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

using json = nlohmann::json;

// json::find gives end() for a value that isn't an object, so a malformed entry such as a bare
// number yields the fallback. A value of the wrong type counts as missing too.
std::string Text(const json& j, const char* key, std::string fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

float Number(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// Strict about the type: 0 or 1 in the JSON is a number and gives the fallback.
bool Flag(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Returns a reference, so the empty array is static to outlive the call. Callers can loop over a
// missing or mistyped list as if it were empty.
const json& List(const json& j, const char* key) {
    static const json empty = json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

// Serves both the listed clips and those written inline in a state. Bad parts are skipped, so even
// an empty object gives a clip, with no name, length 0 and no looping.
std::shared_ptr<AnimationClip> ParseClip(const json& j, std::vector<std::string>& warnings) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Name = Text(j, "Name");
    clip->Length = Number(j, "Length", 0);
    clip->Loop = Flag(j, "Loop", false);
    for (const json& c : List(j, "Curves")) {
        if (!c.is_object()) continue;
        AnimationCurve curve;
        curve.Path = Text(c, "Path");
        std::string property = Text(c, "Property");
        // An unknown property drops the whole curve with its keys; the clip's other curves are
        // still read.
        if (!ParseAnimatedProperty(property, curve.Property)) {
            warnings.push_back("clip '" + clip->Name + "': unknown property '" + property + "'");
            continue;
        }
        for (const json& k : List(c, "Keys")) {
            // [time, value] or {"Time": t, "Value": v}
            Keyframe key;
            // Stays null unless the key has one of the two shapes with a numeric time, so one
            // check catches a wrong length, a time given as text and an object without "Value".
            const json* value = nullptr;
            if (k.is_array() && k.size() == 2 && k[0].is_number()) {
                key.Time = k[0].get<float>();
                value = &k[1];
            } else if (k.is_object() && k.contains("Time") && k["Time"].is_number()) {
                key.Time = k["Time"].get<float>();
                value = k.contains("Value") ? &k["Value"] : nullptr;
            }
            if (!value) {
                warnings.push_back("clip '" + clip->Name + "': a key of '" + property + "' is not [time, value]");
                continue;
            }
            // Booleans become 1 or 0, so [0.5, true] is stored as time 0.5, value 1. A string goes
            // into Text and leaves Value at its default. A null keeps the key with both at their
            // defaults, without a warning.
            if (value->is_number()) {
                key.Value = value->get<float>();
            } else if (value->is_boolean()) {
                key.Value = value->get<bool>() ? 1.0f : 0.0f;
            } else if (value->is_string()) {
                key.Text = value->get<std::string>();
            } else if (!value->is_null()) {
                warnings.push_back("clip '" + clip->Name + "': a key of '" + property + "' has no usable value");
                continue;
            }
            curve.Keys.push_back(std::move(key));
        }
        clip->Curves.push_back(std::move(curve));
    }
    for (const json& e : List(j, "Events")) {
        if (!e.is_object() || Text(e, "Function").empty()) {
            warnings.push_back("clip '" + clip->Name + "': an event without a function");
            continue;
        }
        AnimationEvent event;
        event.Time = Number(e, "Time", 0);
        event.Function = Text(e, "Function");
        event.StringParameter = Text(e, "String");
        event.FloatParameter = Number(e, "Float", 0);
        event.IntParameter = static_cast<int>(Number(e, "Int", 0));
        clip->Events.push_back(std::move(event));
    }
    clip->Prepare();
    return clip;
}

// Names are case-sensitive. An unknown one leaves mode as it was and returns false, which makes
// FromJson drop the transition.
bool ParseMode(const std::string& text, ConditionMode& mode) {
    static const std::map<std::string, ConditionMode> modes = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot}, {"Greater", ConditionMode::Greater},
        {"Less", ConditionMode::Less},       {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual},
    };
    auto it = modes.find(text);
    if (it == modes.end()) return false;
    mode = it->second;
    return true;
}

}  // namespace

// The pointer goes into States, so it is valid only until that vector is resized or replaced.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    int index = StateIndex(name);
    return index < 0 ? nullptr : &States[index];
}

// With duplicate names the first state wins; -1 means none.
int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < States.size(); ++i) {
        if (States[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : Parameters) {
        if (p.Name == name) return &p;
    }
    return nullptr;
}

// On failure returns null and leaves warningsOut untouched; on success its old content is
// replaced. Both out pointers may be null.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string* error,
                                                                 std::vector<std::string>* warningsOut) {
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return nullptr;
    }
    std::vector<std::string> warnings;
    auto controller = std::make_shared<AnimatorController>();
    controller->Name = Text(root, "Name");

    for (const json& p : List(root, "Parameters")) {
        AnimatorParameter parameter;
        parameter.Name = Text(p, "Name");
        std::string type = Text(p, "Type", "Float");
        if (parameter.Name.empty()) continue;
        if (type == "Float") {
            parameter.Type = AnimatorParameterType::Float;
            parameter.DefaultFloat = Number(p, "Default", 0);
        } else if (type == "Int") {
            parameter.Type = AnimatorParameterType::Int;
            parameter.DefaultInt = static_cast<int>(Number(p, "Default", 0));
        } else if (type == "Bool") {
            parameter.Type = AnimatorParameterType::Bool;
            parameter.DefaultBool = Flag(p, "Default", false);
        } else if (type == "Trigger") {
            parameter.Type = AnimatorParameterType::Trigger;
        } else {
            warnings.push_back("parameter '" + parameter.Name + "': unknown type '" + type + "'");
            continue;
        }
        controller->Parameters.push_back(std::move(parameter));
    }

    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    for (const json& c : List(root, "Clips")) {
        if (!c.is_object()) continue;
        auto clip = ParseClip(c, warnings);
        // For duplicate names the last clip is the one states find, though both stay in Clips.
        clips[clip->Name] = clip;
        controller->Clips.push_back(clip);
    }

    for (const json& s : List(root, "States")) {
        AnimatorState state;
        state.Name = Text(s, "Name");
        if (state.Name.empty()) {
            warnings.push_back("a state without a name");
            continue;
        }
        state.Speed = Number(s, "Speed", 1);
        // An inline clip joins Clips but not the name map, so other states can't refer to it by
        // name.
        if (s.contains("Clip") && s["Clip"].is_object()) {
            auto clip = ParseClip(s["Clip"], warnings);
            controller->Clips.push_back(clip);
            state.Clip = clip;
        } else if (std::string clipName = Text(s, "Clip"); !clipName.empty()) {
            auto it = clips.find(clipName);
            // The state is kept without a clip, so transitions to it still resolve.
            if (it == clips.end()) {
                warnings.push_back("state '" + state.Name + "': no clip '" + clipName + "'");
            } else {
                state.Clip = it->second;
            }
        }
        for (const json& b : List(s, "Behaviours")) {
            if (b.is_string()) state.Behaviours.push_back(b.get<std::string>());
        }
        controller->States.push_back(std::move(state));
    }

    for (const json& t : List(root, "Transitions")) {
        AnimatorTransition transition;
        transition.From = Text(t, "From");
        // "Any" and a missing "From" both end up empty, which passes the source check below
        // without a state lookup.
        if (transition.From == "Any") transition.From.clear();
        transition.To = Text(t, "To");
        transition.HasExitTime = Flag(t, "HasExitTime", false);
        transition.ExitTime = Number(t, "ExitTime", 1);
        // An empty "To" fails here because unnamed states were never stored.
        bool usable = controller->FindState(transition.To) &&
                      (transition.From.empty() || controller->FindState(transition.From));
        for (const json& c : List(t, "Conditions")) {
            AnimatorCondition condition;
            condition.Parameter = Text(c, "Parameter");
            condition.Threshold = Number(c, "Threshold", 0);
            // One bad condition discards the whole transition; dropping just the condition would
            // let it happen too easily.
            if (!ParseMode(Text(c, "Mode", "If"), condition.Mode) || !controller->FindParameter(condition.Parameter)) {
                usable = false;
                break;
            }
            transition.Conditions.push_back(std::move(condition));
        }
        // With neither a condition nor an exit time, nothing would say when to leave the state.
        if (usable && transition.Conditions.empty() && !transition.HasExitTime) usable = false;
        if (!usable) {
            // Reads "From" again because transition.From was cleared for "Any".
            warnings.push_back("transition '" + Text(t, "From") + "' -> '" + transition.To + "' left out: unknown state, parameter or mode, or nothing that ends it");
            continue;
        }
        controller->Transitions.push_back(std::move(transition));
    }

    controller->DefaultState = Text(root, "DefaultState");
    // Clearing an unknown name lets the next step fall back to the first state, as for a missing
    // one. It stays empty only when there are no states.
    if (!controller->DefaultState.empty() && !controller->FindState(controller->DefaultState)) {
        warnings.push_back("no default state '" + controller->DefaultState + "'");
        controller->DefaultState.clear();
    }
    if (controller->DefaultState.empty() && !controller->States.empty()) controller->DefaultState = controller->States.front().Name;

    if (warningsOut) *warningsOut = std::move(warnings);
    return controller;
}

// Nothing is cached: each call reads and parses the file again and returns a new controller, or
// null on failure.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    // True only the first time for this path as the caller spelled it. Failures and warnings share
    // the set, and the mutex guards it between threads.
    auto firstTime = [&] {
        std::lock_guard lock(mutex);
        return reported.insert(std::string(resourcePath)).second;
    };
    auto report = [&](const std::string& why) {
        if (firstTime()) Debug::LogWarning("AnimatorController: can't load '" + std::string(resourcePath) + "': " + why);
    };
    std::string relative = NormalizeResourcePath(resourcePath);
    // "Animations/Door" becomes "Animations/Door.json"; a path that already has the extension is
    // kept.
    if (!relative.ends_with(".json")) relative += ".json";
    std::string why;
    auto file = ResolveInsideRoot(Application::AssetsPath() / "Resources", relative, &why);
    if (!file) {
        report(why);
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        report("no such file");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> warnings;
    auto controller = FromJson(text.str(), &why, &warnings);
    if (!controller) {
        report(why);
        return nullptr;
    }
    // An unnamed controller takes the file name without its extension, "Door" for
    // "Animations/Door.json".
    if (controller->Name.empty()) controller->Name = std::filesystem::path(relative).stem().string();
    // The emptiness test comes first so that a load without warnings doesn't use up the path's one
    // report.
    if (!warnings.empty() && firstTime()) {
        for (const auto& w : warnings) Debug::LogWarning("AnimatorController '" + std::string(resourcePath) + "': " + w);
    }
    return controller;
}

}  // namespace engine
