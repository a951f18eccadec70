// AnimatorController: the data an Animator plays — clips with events, states, parameters.
//
// Controllers are content, loaded from JSON files (assets/anim/<name>.json):
//
//   {
//     "name": "Knight",
//     "parameters": [                                  optional: defaults of floats and bools
//       {"name": "isWalk",   "type": "bool",  "default": false},
//       {"name": "AttackF1", "type": "float", "default": 1.0}
//     ],
//     "clips": [
//       {"name": "Idle",   "length": 1.0, "loop": true},
//       {"name": "Walk",   "length": 0.8, "loop": true,
//        "events": [{"time": 0.2, "function": "FootStep", "int": 0},
//                   {"time": 0.6, "function": "FootStep", "int": 1}]},
//       {"name": "Attack", "length": 0.9, "loop": false,
//        "events": [{"time": 0.45, "function": "Hit"}]},          "int" defaults to 0
//       {"name": "Die",    "length": 1.2, "loop": false}
//     ],
//     "states": [
//       {"name": "Idle",   "clip": "Idle"},
//       {"name": "Walk",   "clip": "Walk"},
//       {"name": "Attack", "clip": "Attack", "trigger": "Attack", "speedParameter": "AttackF1"},
//       {"name": "Die",    "clip": "Die",    "trigger": "Die",    "holdAtEnd": true}
//     ],
//     "defaultState": "Idle",        the state a non-looping clip returns to
//     "walkState": "Walk",           optional: replaces the default state while walkBool is true
//     "walkBool": "isWalk"
//   }
//
// Times and lengths are seconds of clip time. A state may also carry "speed" (a constant multiplier,
// default 1) and "next" (the state to enter at the end of a non-looping clip instead of the default).
// Loading validates every entry: a bad clip, event or state is logged with its file and skipped;
// a controller without a usable default state fails to load.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationEvent {
    float time = 0;            // seconds into the clip, 0..length
    std::string functionName;  // the handler name receivers are called with
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time once validated
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1;             // constant playback multiplier
    std::string speedParameter;  // float parameter multiplying the playback speed ("" = none)
    std::string trigger;         // trigger that enters this state ("" = none)
    bool holdAtEnd = false;      // a non-looping clip stays on its last frame instead of returning
    std::string next;            // state after a non-looping clip ("" = the default state)
};

enum class AnimatorParameterType { Float, Bool };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimationClip> animationClips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::string defaultState;
    std::string walkState;
    std::string walkBool;

    // Parses the JSON form above; nullptr (logged, naming `source`) when it is unusable.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string_view source = "<text>");
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& path);

    // Sorts events and drops invalid entries with a log line naming `source`; false when no usable
    // default state remains. Controllers built in code call this before use.
    bool Validate(std::string_view source);

    // nullptr when unknown.
    const AnimationClip* FindClip(std::string_view clipName) const;
    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorState* StateForTrigger(std::string_view trigger) const;
    // Length in seconds of the clip of that name; 0 (logged) when unknown.
    float GetClipLength(std::string_view clipName) const;
};

}  // namespace engine
