#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// What a curve of a clip changes on its object.
enum class AnimatedProperty {
    Alpha,            // the graphic's alpha, else the canvas group's
    CanvasGroupAlpha,
    ColorR, ColorG, ColorB, ColorA,
    ScaleX, ScaleY, ScaleZ,
    PositionX, PositionY, PositionZ,  // anchored position (z: its depth)
    RotationX, RotationY, RotationZ,  // local Euler angles in degrees
    FillAmount,
    Active,           // stepped: on at 0.5 and above
    Sprite,           // stepped: a sprite resource path per key
};

struct Keyframe {
    float Time = 0;
    float Value = 0;
    std::string Text;  // sprite keys
};

// One property of one object below the animator ("" is the animator's own object).
struct AnimationCurve {
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::Alpha;
    std::vector<Keyframe> Keys;  // by time

    // Linear between keys, held before the first and after the last; stepped for Active and Sprite.
    float Evaluate(float time) const;
    // The key in force at time (stepped curves).
    const Keyframe* KeyAt(float time) const;
};

// A call raised when playback passes Time: the handler registered under Function
// on a component of the animator's object runs (Animator::RegisterEventHandler).
struct AnimationEvent {
    float Time = 0;
    std::string Function;
    std::string StringParameter;
    float FloatParameter = 0;
    int IntParameter = 0;
};

class AnimationClip {
public:
    std::string Name;
    // Seconds; when not given, the last key or event time.
    float Length = 0;
    bool Loop = false;
    std::vector<AnimationCurve> Curves;
    std::vector<AnimationEvent> Events;  // by time

    // Sorts keys and events and fills in the length when it is 0.
    void Prepare();
};

// "Alpha", "Color.a", "Scale.y", "Position.x", "Rotation.z", "Active", "Sprite", ... as clips in JSON name them.
bool ParseAnimatedProperty(const std::string& name, AnimatedProperty& out);

}  // namespace engine
