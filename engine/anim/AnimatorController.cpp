// Loading and validation of animator controllers from JSON.
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

using nlohmann::json;

// Typed field readers: a missing field gives the fallback; a field of the wrong type is an error.
bool ReadString(const json& o, const char* key, std::string& out, bool required, std::string_view where) {
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) Debug::LogWarning("{}: missing \"{}\"", where, key);
        return !required;
    }
    if (!it->is_string()) {
        Debug::LogWarning("{}: \"{}\" must be a string", where, key);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadFloat(const json& o, const char* key, float& out, std::string_view where) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        Debug::LogWarning("{}: \"{}\" must be a number", where, key);
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadBool(const json& o, const char* key, bool& out, std::string_view where) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_boolean()) {
        Debug::LogWarning("{}: \"{}\" must be true or false", where, key);
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadInt(const json& o, const char* key, int& out, std::string_view where) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_number_integer()) {
        Debug::LogWarning("{}: \"{}\" must be an integer", where, key);
        return false;
    }
    auto v = it->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) {
        Debug::LogWarning("{}: \"{}\" is out of range", where, key);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

const json* ArrayField(const json& o, const char* key, std::string_view where) {
    auto it = o.find(key);
    if (it == o.end()) return nullptr;
    if (!it->is_array()) {
        Debug::LogWarning("{}: \"{}\" must be a list", where, key);
        return nullptr;
    }
    return &*it;
}

bool ParseEvent(const json& e, AnimationEvent& out, std::string_view where) {
    if (!e.is_object()) {
        Debug::LogWarning("{}: an event must be an object", where);
        return false;
    }
    return ReadFloat(e, "time", out.time, where) &&
           ReadString(e, "function", out.functionName, true, where) &&
           ReadInt(e, "int", out.intParameter, where);
}

bool ParseClip(const json& c, AnimationClip& out, std::string_view source, size_t index) {
    std::string where = fmt::format("{}: clip {}", source, index);
    if (!c.is_object()) {
        Debug::LogWarning("{} must be an object", where);
        return false;
    }
    if (!ReadString(c, "name", out.name, true, where) || !ReadFloat(c, "length", out.length, where) ||
        !ReadBool(c, "loop", out.loop, where)) {
        return false;
    }
    where = fmt::format("{}: clip \"{}\"", source, out.name);
    if (const json* events = ArrayField(c, "events", where)) {
        for (size_t i = 0; i < events->size(); ++i) {
            AnimationEvent e;
            std::string ew = fmt::format("{} event {}", where, i);
            if (ParseEvent((*events)[i], e, ew)) out.events.push_back(std::move(e));
        }
    }
    return true;
}

bool ParseState(const json& s, AnimatorState& out, std::string_view source, size_t index) {
    std::string where = fmt::format("{}: state {}", source, index);
    if (!s.is_object()) {
        Debug::LogWarning("{} must be an object", where);
        return false;
    }
    return ReadString(s, "name", out.name, true, where) && ReadString(s, "clip", out.clip, true, where) &&
           ReadFloat(s, "speed", out.speed, where) &&
           ReadString(s, "speedParameter", out.speedParameter, false, where) &&
           ReadString(s, "trigger", out.trigger, false, where) &&
           ReadBool(s, "holdAtEnd", out.holdAtEnd, where) && ReadString(s, "next", out.next, false, where);
}

bool ParseParameter(const json& p, AnimatorParameter& out, std::string_view source, size_t index) {
    std::string where = fmt::format("{}: parameter {}", source, index);
    if (!p.is_object()) {
        Debug::LogWarning("{} must be an object", where);
        return false;
    }
    std::string type = "float";
    if (!ReadString(p, "name", out.name, true, where) || !ReadString(p, "type", type, false, where))
        return false;
    if (type == "float") {
        out.type = AnimatorParameterType::Float;
        return ReadFloat(p, "default", out.defaultFloat, where);
    }
    if (type == "bool") {
        out.type = AnimatorParameterType::Bool;
        return ReadBool(p, "default", out.defaultBool, where);
    }
    Debug::LogWarning("{}: unknown type \"{}\" (float or bool)", where, type);
    return false;
}

bool ParseCondition(const json& c, AnimatorCondition& out, std::string_view where) {
    if (!c.is_object()) {
        Debug::LogWarning("{}: a condition must be an object", where);
        return false;
    }
    if (c.contains("bool")) {
        out.type = AnimatorParameterType::Bool;
        return ReadString(c, "bool", out.parameter, true, where) && ReadBool(c, "is", out.is, where);
    }
    if (c.contains("float")) {
        out.type = AnimatorParameterType::Float;
        if (!ReadString(c, "float", out.parameter, true, where)) return false;
        if (c.contains("above") == c.contains("below")) {
            Debug::LogWarning("{}: a float condition needs one of \"above\" or \"below\"", where);
            return false;
        }
        out.above = c.contains("above");
        return ReadFloat(c, out.above ? "above" : "below", out.threshold, where);
    }
    Debug::LogWarning("{}: a condition names a \"bool\" or a \"float\"", where);
    return false;
}

bool ParseRule(const json& r, DefaultStateRule& out, std::string_view source, size_t index) {
    std::string where = fmt::format("{}: default state rule {}", source, index);
    if (!r.is_object()) {
        Debug::LogWarning("{} must be an object", where);
        return false;
    }
    if (!ReadString(r, "state", out.state, true, where) || !ReadBool(r, "interrupt", out.interrupt, where)) {
        return false;
    }
    if (const json* when = ArrayField(r, "when", where)) {
        for (const json& c : *when) {
            AnimatorCondition cond;
            if (!ParseCondition(c, cond, where)) return false;  // a rule without all its conditions is wrong
            out.when.push_back(std::move(cond));
        }
    } else if (r.contains("when")) {
        return false;
    }
    return true;
}

template <class T, class Parse>
void ParseList(const json& root, const char* key, std::vector<T>& out, std::string_view source, Parse parse) {
    const json* list = ArrayField(root, key, source);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        T item;
        if (parse((*list)[i], item, source, i)) out.push_back(std::move(item));
    }
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                 std::string_view source) {
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError("{}: not a JSON object; animator controller not loaded", source);
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    ReadString(root, "name", c->name, false, source);
    ParseList(root, "parameters", c->parameters, source, ParseParameter);
    ParseList(root, "clips", c->animationClips, source, ParseClip);
    ParseList(root, "states", c->states, source, ParseState);
    ParseList(root, "defaultStates", c->defaultStates, source, ParseRule);
    if (!ReadString(root, "defaultState", c->defaultState, false, source) ||
        !ReadString(root, "walkState", c->walkState, false, source) ||
        !ReadString(root, "walkBool", c->walkBool, false, source)) {
        Debug::LogError("{}: animator controller not loaded", source);
        return nullptr;
    }
    if (!c->Validate(source)) return nullptr;
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("animator controller {} cannot be opened", path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path);
}

namespace {
struct AssetCache {
    std::string directory = Assets::Path("anim");
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded;  // failures as null
};
AssetCache& Cache() {
    static AssetCache c;
    return c;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromAssets(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.loaded.find(name); it != cache.loaded.end()) return it->second;
    std::shared_ptr<const AnimatorController> c;
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..") {
        Debug::LogError("animator controller name \"{}\" is not a plain file name", name);
    } else {
        c = LoadFile(cache.directory + "/" + std::string(name) + ".json");
    }
    cache.loaded.emplace(std::string(name), c);
    return c;
}

void AnimatorController::SetAssetDirectory(std::string directory) {
    Cache().directory = std::move(directory);
    Cache().loaded.clear();
}

bool AnimatorController::Validate(std::string_view source) {
    // Clips: unique names, a length of 0 or more; events inside the clip, in time order.
    std::vector<AnimationClip> clips;
    for (auto& clip : animationClips) {
        if (clip.name.empty() || !(clip.length >= 0) ||
            std::any_of(clips.begin(), clips.end(),
                        [&](const AnimationClip& c) { return c.name == clip.name; })) {
            Debug::LogWarning("{}: clip \"{}\" skipped (empty or repeated name, or negative length)", source,
                              clip.name);
            continue;
        }
        if (clip.loop && clip.length <= 0) {
            Debug::LogWarning("{}: clip \"{}\" has no length and cannot loop; it plays once", source,
                              clip.name);
            clip.loop = false;
        }
        std::erase_if(clip.events, [&](const AnimationEvent& e) {
            bool bad = !(e.time >= 0 && e.time <= clip.length) || e.functionName.empty();
            if (bad) {
                Debug::LogWarning("{}: clip \"{}\": event \"{}\" at {} lies outside the clip; skipped",
                                  source, clip.name, e.functionName, e.time);
            }
            return bad;
        });
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        clips.push_back(std::move(clip));
    }
    animationClips = std::move(clips);

    // States: unique names, a known clip, a usable speed.
    std::vector<AnimatorState> kept;
    for (auto& s : states) {
        bool repeated =
            std::any_of(kept.begin(), kept.end(), [&](const AnimatorState& k) { return k.name == s.name; });
        if (s.name.empty() || repeated || !FindClip(s.clip) || !(s.speed >= 0)) {
            Debug::LogWarning(
                "{}: state \"{}\" skipped (empty or repeated name, unknown clip \"{}\", or bad speed)",
                source, s.name, s.clip);
            continue;
        }
        kept.push_back(std::move(s));
    }
    states = std::move(kept);
    for (auto& s : states) {
        if (!s.next.empty() && !FindState(s.next)) {
            Debug::LogWarning("{}: state \"{}\": unknown next state \"{}\"; it returns to the default",
                              source, s.name, s.next);
            s.next.clear();
        }
    }
    // Default rules: the walk shorthand first, the unconditional defaultState last.
    if (!walkState.empty()) {
        if (FindState(walkState) && !walkBool.empty()) {
            AnimatorCondition walking{walkBool, AnimatorParameterType::Bool, true, true, 0};
            if (std::none_of(defaultStates.begin(), defaultStates.end(),
                             [&](const DefaultStateRule& r) { return r.state == walkState; })) {
                defaultStates.insert(defaultStates.begin(), DefaultStateRule{walkState, {walking}, false});
            }
        } else {
            Debug::LogWarning("{}: walk state \"{}\" needs a known state and a walkBool; ignored", source,
                              walkState);
            walkState.clear();
        }
    }
    std::erase_if(defaultStates, [&](const DefaultStateRule& r) {
        bool bad = !FindState(r.state);
        if (bad)
            Debug::LogWarning("{}: default state rule names unknown state \"{}\"; skipped", source, r.state);
        return bad;
    });
    if (!defaultState.empty()) {
        if (!FindState(defaultState)) {
            Debug::LogError("{}: default state \"{}\" is not a usable state; animator controller not loaded",
                            source, defaultState);
            return false;
        }
        const bool present = !defaultStates.empty() && defaultStates.back().state == defaultState &&
                             defaultStates.back().when.empty();
        if (!present) defaultStates.push_back({defaultState, {}, false});
    }
    if (defaultStates.empty() || !defaultStates.back().when.empty()) {
        Debug::LogError("{}: no unconditional default state; animator controller not loaded", source);
        return false;
    }
    if (defaultState.empty()) defaultState = defaultStates.back().state;
    // Parameter names resolved once, so animators read them by id.
    for (auto& s : states) {
        if (!s.speedParameter.empty()) s.speedParameterId = Animator::ParamId(s.speedParameter).value;
    }
    for (auto& r : defaultStates) {
        for (auto& c : r.when) c.parameterId = Animator::ParamId(c.parameter).value;
    }
    return true;
}

bool AnimatorController::IsDefaultState(std::string_view stateName) const {
    return std::any_of(defaultStates.begin(), defaultStates.end(),
                       [&](const DefaultStateRule& r) { return r.state == stateName; });
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    for (auto& c : animationClips) {
        if (c.name == clipName) return &c;
    }
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (auto& s : states) {
        if (s.name == stateName) return &s;
    }
    return nullptr;
}

const AnimatorState* AnimatorController::StateForTrigger(std::string_view trigger) const {
    if (trigger.empty()) return nullptr;
    for (auto& s : states) {
        if (s.trigger == trigger) return &s;
    }
    return nullptr;
}

float AnimatorController::GetClipLength(std::string_view clipName) const {
    if (const AnimationClip* c = FindClip(clipName)) return c->length;
    Debug::LogWarning("animator controller \"{}\" has no clip \"{}\"", name, clipName);
    return 0;
}

}  // namespace engine
