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
//     "defaultStates": [                                optional: states chosen by parameters,
//       {"state": "Stunned", "when": [{"bool": "Stun"}], "interrupt": true},     first match wins
//       {"state": "Walk", "when": [{"float": "AttackF2", "above": 0.5}]},
//       {"state": "AxeIdle", "when": [{"bool": "Axe_Idle", "is": true}]}
//     ],
//     "defaultState": "Idle",        the state when no rule of defaultStates holds
//     "walkState": "Walk",           shorthand for a first rule {"state": walkState, "when": walkBool true}
//     "walkBool": "isWalk"
//   }
//
// Default states are the ones a non-looping clip returns to: the first rule whose conditions all
// hold ("bool" tests a bool against "is", default true; "float" tests "above" or "below", strictly),
// else "defaultState". While a default state plays, a parameter change that selects another rule
// switches to it at once; a rule marked "interrupt" also cuts into triggered states.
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
    int speedParameterId = -1;   // Animator::ParamId(speedParameter), set by Validate; -1 looks it up
    int clipIndex = -1;          // the clip's place in animationClips, set by Validate; -1 looks it up
};

enum class AnimatorParameterType { Float, Bool };

struct AnimatorCondition {
    std::string parameter;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool is = true;     // bool conditions
    bool above = true;  // float conditions: value > threshold, else value < threshold
    float threshold = 0;
    int parameterId = -1;  // Animator::ParamId(parameter), set by Validate; -1 looks the name up
};

// A default state with the conditions that select it.
struct DefaultStateRule {
    std::string state;
    std::vector<AnimatorCondition> when;  // all must hold; empty = always
    bool interrupt = false;               // also replaces a triggered state when it becomes the choice
    int stateIndex = -1;                  // the state's place in states, set by Validate; -1 looks it up
};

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
    std::vector<DefaultStateRule> defaultStates;  // in order; Validate appends the defaultState fallback
    std::string defaultState;
    std::string walkState;
    std::string walkBool;

    // Parses the JSON form above; nullptr (logged, naming `source`) when it is unusable.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text,
                                                        std::string_view source = "<text>");
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& path);
    // The controller in <asset directory>/<name>.json, loaded once and shared by every caller;
    // nullptr (logged once) when it is missing or unusable, or the name is not a plain file name.
    static std::shared_ptr<const AnimatorController> FromAssets(std::string_view name);
    // Folder FromAssets reads (default: the assets' "anim" folder); clears the cache.
    static void SetAssetDirectory(std::string directory);
    // Starts loading every *.json of that folder not yet loaded on worker threads, so that a caller
    // with other work to do first finds FromAssets ready. A load's log lines are held back and written
    // when FromAssets is first asked for its name, where a load without preloading writes them; a
    // load never asked for writes none. Main thread, like FromAssets.
    static void PreloadAssets();

    // Sorts events, turns the walk shorthand and defaultState into rules and drops invalid entries
    // with a log line naming `source`; false when no usable default state remains. Controllers built
    // in code call this once before use.
    bool Validate(std::string_view source);

    // nullptr when unknown.
    const AnimationClip* FindClip(std::string_view clipName) const;
    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorState* StateForTrigger(std::string_view trigger) const;
    // True for a state that some default rule selects.
    bool IsDefaultState(std::string_view stateName) const;
    // The clip a state of this controller plays, and the state a rule selects (by the places Validate
    // found, else by name); nullptr when unknown.
    const AnimationClip* ClipOf(const AnimatorState& state) const;
    const AnimatorState* StateOf(const DefaultStateRule& rule) const;
    // Length in seconds of the clip of that name; 0 (logged) when unknown.
    float GetClipLength(std::string_view clipName) const;

  private:
    // Interns the parameter names of the states and rules (Animator::ParamId, main thread only).
    void ResolveParamIds();
};

}  // namespace engine
