// Loading and validation of animator controllers from JSON.
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <map>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/WorkerPool.h"
#include "engine/json/Json.h"

namespace engine {

namespace {
// Set on a worker thread while it loads a controller ahead: the parameter names are interned later.
thread_local bool tDeferParamIds = false;
}  // namespace

namespace {

using json::Node;

// Where an entry sits, for log lines; the text is made only when a line is written.
struct Where {
    std::string_view source;
    const char* entry = nullptr;  // "clip", "state" ...; nullptr: the root object
    size_t index = 0;
    // When set, it takes precedence over entry in Text. It points at the clip's own string, so a
    // Where built for an event must not outlive that clip or see it moved.
    const std::string* clipName = nullptr;  // events: the clip's name and the event's index
    std::string Text() const {
        if (clipName) return fmt::format("{}: clip \"{}\" event {}", source, *clipName, index);
        if (entry) return fmt::format("{}: {} {}", source, entry, index);
        return std::string(source);
    }
};

// Typed field readers: a missing field gives the fallback; a field of the wrong type is an error.
bool ReadString(Node o, const char* key, std::string& out, bool required, const Where& where) {
    // Leaves out alone when the member is absent, so the caller's initial value is the default.
    // Absence fails the read only for a required field, while a wrong type fails it even for an
    // optional one.
    Node n = o.Member(key);
    if (n.IsMissing()) {
        if (required) Debug::LogWarning("{}: missing \"{}\"", where.Text(), key);
        return !required;
    }
    std::string error;
    if (!n.AsString(out, error)) {
        Debug::LogWarning("{}: \"{}\" must be a string", where.Text(), key);
        return false;
    }
    return true;
}

// An absent member counts as success and keeps the value already in out; on failure out is left
// untouched, since it is written only after the checks.
bool ReadFloat(Node o, const char* key, float& out, const Where& where) {
    Node n = o.Member(key);
    if (n.IsMissing()) return true;
    Node::Kind kind = n.kind();
    double d = 0;
    std::string error;
    // The kind is tested first, so only real JSON numbers reach the conversion, and a number that
    // does not come out finite is refused too.
    if ((kind != Node::Kind::Integer && kind != Node::Kind::Float) || !n.AsDouble(d, error) ||
        !std::isfinite(d)) {
        Debug::LogWarning("{}: \"{}\" must be a number", where.Text(), key);
        return false;
    }
    // An integer is rounded to a float from its own value, not through a double.
    int64_t i = 0;
    // Going through a double can round twice. 2^54 + 2^30 + 1 becomes 2^54 + 2^30 as a double, a
    // tie that then falls to 2^54 as a float, while the direct cast gives the nearer 2^54 + 2^31.
    // An integer too big for int64_t still takes the double.
    out = kind == Node::Kind::Integer && n.AsInt64(i, error) ? static_cast<float>(i) : static_cast<float>(d);
    return true;
}

bool ReadBool(Node o, const char* key, bool& out, const Where& where) {
    Node n = o.Member(key);
    if (n.IsMissing()) return true;
    std::string error;
    if (!n.AsBool(out, error)) {
        Debug::LogWarning("{}: \"{}\" must be true or false", where.Text(), key);
        return false;
    }
    return true;
}

bool ReadInt(Node o, const char* key, int& out, const Where& where) {
    Node n = o.Member(key);
    if (n.IsMissing()) return true;
    if (n.kind() != Node::Kind::Integer) {
        Debug::LogWarning("{}: \"{}\" must be an integer", where.Text(), key);
        return false;
    }
    int64_t v = 0;
    std::string error;
    // Without the range test the cast below would wrap: 4294967297 would pass as 1.
    if (!n.AsInt64(v, error) || v < INT32_MIN || v > INT32_MAX) {
        Debug::LogWarning("{}: \"{}\" is out of range", where.Text(), key);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// The list member `key`; missing when absent, logged and missing when not a list.
Node ArrayField(Node o, const char* key, const Where& where) {
    // Absent and wrong type both come back as a missing node. A caller that must tell them apart
    // has to ask for the member again, as ParseRule does with Has.
    Node n = o.Member(key);
    if (n.IsMissing() || n.IsArray()) return n;
    Debug::LogWarning("{}: \"{}\" must be a list", where.Text(), key);
    return Node();
}

bool ParseEvent(Node e, AnimationEvent& out, const Where& where) {
    if (!e.IsObject()) {
        Debug::LogWarning("{}: an event must be an object", where.Text());
        return false;
    }
    // The chain stops at the first bad field, so one event logs at most one problem. An absent
    // time or int keeps the value AnimationEvent starts with; function has no such default and
    // must be there.
    return ReadFloat(e, "time", out.time, where) &&
           ReadString(e, "function", out.functionName, true, where) &&
           ReadInt(e, "int", out.intParameter, where);
}

bool ParseClip(Node c, AnimationClip& out, std::string_view source, size_t index) {
    Where where{source, "clip", index};
    if (!c.IsObject()) {
        Debug::LogWarning("{} must be an object", where.Text());
        return false;
    }
    if (!ReadString(c, "name", out.name, true, where) || !ReadFloat(c, "length", out.length, where) ||
        !ReadBool(c, "loop", out.loop, where)) {
        return false;
    }
    // Read without ArrayField so that the log line can name the clip. A list of the wrong type
    // costs the clip its events, not its place: the function still returns true.
    Node events = c.Member("events");
    if (!events.IsMissing() && !events.IsArray()) {
        Debug::LogWarning("{}: clip \"{}\": \"events\" must be a list", source, out.name);
    } else {
        out.events.reserve(events.Size());
        for (size_t i = 0; i < events.Size(); ++i) {
            AnimationEvent e;
            // A bad event is dropped alone. The index logged is its place in the file's list,
            // which runs ahead of its place in out.events once one has been dropped.
            if (ParseEvent(events.At(i), e, Where{source, "clip", i, &out.name}))
                out.events.push_back(std::move(e));
        }
    }
    return true;
}

bool ParseState(Node s, AnimatorState& out, std::string_view source, size_t index) {
    Where where{source, "state", index};
    if (!s.IsObject()) {
        Debug::LogWarning("{} must be an object", where.Text());
        return false;
    }
    // Checks only the types of the fields. Whether the clip and the next state exist is left to
    // Validate, as the lists are not complete here.
    return ReadString(s, "name", out.name, true, where) && ReadString(s, "clip", out.clip, true, where) &&
           ReadFloat(s, "speed", out.speed, where) &&
           ReadString(s, "speedParameter", out.speedParameter, false, where) &&
           ReadString(s, "trigger", out.trigger, false, where) &&
           ReadBool(s, "holdAtEnd", out.holdAtEnd, where) && ReadString(s, "next", out.next, false, where);
}

bool ParseParameter(Node p, AnimatorParameter& out, std::string_view source, size_t index) {
    Where where{source, "parameter", index};
    if (!p.IsObject()) {
        Debug::LogWarning("{} must be an object", where.Text());
        return false;
    }
    // Stays "float" when the entry gives no type, because an optional ReadString leaves its output
    // alone.
    std::string type = "float";
    if (!ReadString(p, "name", out.name, true, where) || !ReadString(p, "type", type, false, where))
        return false;
    // The type decides how "default" is read, so it has to be known first: a bool parameter with a
    // default of 1 is refused, and so is a float one with true.
    if (type == "float") {
        out.type = AnimatorParameterType::Float;
        return ReadFloat(p, "default", out.defaultFloat, where);
    }
    if (type == "bool") {
        out.type = AnimatorParameterType::Bool;
        return ReadBool(p, "default", out.defaultBool, where);
    }
    Debug::LogWarning("{}: unknown type \"{}\" (float or bool)", where.Text(), type);
    return false;
}

bool Has(Node o, const char* key) {
    return !o.Member(key).IsMissing();
}

bool ParseCondition(Node c, AnimatorCondition& out, const Where& where) {
    if (!c.IsObject()) {
        Debug::LogWarning("{}: a condition must be an object", where.Text());
        return false;
    }
    // The key that is present picks the kind of condition and its value names the parameter. With
    // both keys present, "bool" wins and "float" is not looked at.
    if (Has(c, "bool")) {
        out.type = AnimatorParameterType::Bool;
        return ReadString(c, "bool", out.parameter, true, where) && ReadBool(c, "is", out.is, where);
    }
    if (Has(c, "float")) {
        out.type = AnimatorParameterType::Float;
        if (!ReadString(c, "float", out.parameter, true, where)) return false;
        // Equal answers mean both bounds or neither, and either case is refused. A range such as
        // above 1 and below 3 therefore takes two conditions in the rule's list.
        if (Has(c, "above") == Has(c, "below")) {
            Debug::LogWarning("{}: a float condition needs one of \"above\" or \"below\"", where.Text());
            return false;
        }
        out.above = Has(c, "above");
        return ReadFloat(c, out.above ? "above" : "below", out.threshold, where);
    }
    Debug::LogWarning("{}: a condition names a \"bool\" or a \"float\"", where.Text());
    return false;
}

bool ParseRule(Node r, DefaultStateRule& out, std::string_view source, size_t index) {
    Where where{source, "default state rule", index};
    if (!r.IsObject()) {
        Debug::LogWarning("{} must be an object", where.Text());
        return false;
    }
    if (!ReadString(r, "state", out.state, true, where) || !ReadBool(r, "interrupt", out.interrupt, where)) {
        return false;
    }
    Node when = ArrayField(r, "when", where);
    // ArrayField gives a missing node for two cases, and Has separates them. No "when" at all is a
    // valid rule without conditions; a "when" of the wrong type rejects the rule, which would
    // otherwise turn unconditional.
    if (when.IsMissing()) return !Has(r, "when");
    for (size_t i = 0; i < when.Size(); ++i) {
        AnimatorCondition cond;
        if (!ParseCondition(when.At(i), cond, where))
            return false;  // a rule without all its conditions is wrong
        out.when.push_back(std::move(cond));
    }
    return true;
}

// Appends the entries that parse and drops the others, keeping file order. The index handed to
// parse is the place in the file: with entry 1 of 0, 1, 2 bad, out holds two items but the log
// still speaks of entry 1. Each item starts fresh, so no field leaks from one entry to the next.
template <class T, class Parse>
void ParseList(Node root, const char* key, std::vector<T>& out, std::string_view source, Parse parse) {
    Node list = ArrayField(root, key, Where{source});
    out.reserve(list.Size());
    for (size_t i = 0; i < list.Size(); ++i) {
        T item;
        if (parse(list.At(i), item, source, i)) out.push_back(std::move(item));
    }
}

}  // namespace

// Builds the controller in two passes: the readers check each entry by itself, then Validate
// checks entries against each other. Bad entries are logged and dropped; null comes back for text
// that is no JSON object, a wrongly typed default or walk field, or a failed Validate.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                 std::string_view source) {
    std::optional<json::JsonDocument> doc = json::JsonDocument::Parse(text);
    if (!doc || !doc->Root().IsObject()) {
        Debug::LogError("{}: not a JSON object; animator controller not loaded", source);
        return nullptr;
    }
    Node root = doc->Root();
    Where where{source};
    auto c = std::make_shared<AnimatorController>();
    // The result is ignored on purpose of the field: a name of the wrong type is logged, and the
    // load goes on without it.
    ReadString(root, "name", c->name, false, where);
    ParseList(root, "parameters", c->parameters, source, ParseParameter);
    ParseList(root, "clips", c->animationClips, source, ParseClip);
    ParseList(root, "states", c->states, source, ParseState);
    ParseList(root, "defaultStates", c->defaultStates, source, ParseRule);
    if (!ReadString(root, "defaultState", c->defaultState, false, where) ||
        !ReadString(root, "walkState", c->walkState, false, where) ||
        !ReadString(root, "walkBool", c->walkBool, false, where)) {
        Debug::LogError("{}: animator controller not loaded", source);
        return nullptr;
    }
    if (!c->Validate(source)) return nullptr;
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path) {
    std::string text;
    if (!Assets::ReadText(path, text)) {
        Debug::LogError("animator controller {} cannot be opened", path);
        return nullptr;
    }
    // The path doubles as the source text that opens the log lines of this load.
    return FromJson(text, path);
}

namespace {
// A controller loaded on a worker thread, with the load's log lines; its parameter ids are resolved
// when the main thread takes it.
using HeldController = HeldResult<std::shared_ptr<AnimatorController>>;
// Holds no lock. The worker jobs touch just their captured path and their own result, so these
// maps must stay with the thread that calls FromAssets, PreloadAssets and SetAssetDirectory. The
// std::less<> comparators let find take a string_view without building a string.
struct AssetCache {
    std::string directory = Assets::Path("anim");
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded;  // failures as null
    std::map<std::string, std::future<HeldController>, std::less<>> ahead;                 // loads under way
    bool preloaded = false;  // the folder's files were all started once: later preloads skip the listing
};
AssetCache& Cache() {
    // Made on first use, so Assets::Path runs then and not during static initialisation.
    static AssetCache c;
    return c;
}
}  // namespace

// Looks in three places in turn: finished loads, loads a worker has under way, and the file
// itself. Whatever the outcome, it lands in loaded, so one name gives the same shared controller
// until SetAssetDirectory empties the cache.
std::shared_ptr<const AnimatorController> AnimatorController::FromAssets(std::string_view name) {
    auto& cache = Cache();
    // A remembered failure returns null here, without reading the file or logging again.
    if (auto it = cache.loaded.find(name); it != cache.loaded.end()) return it->second;
    if (auto it = cache.ahead.find(name); it != cache.ahead.end()) {
        // Waits for the worker when it is not done yet. A future gives its result once, so the
        // entry is erased right after and the result moves to loaded.
        HeldController held = it->second.get();
        cache.ahead.erase(it);
        Debug::Replay(held.log);
        // Interned where a load in place interns them, so that every name keeps its id.
        if (held.value) held.value->ResolveParamIds();
        cache.loaded.emplace(std::string(name), held.value);
        return held.value;
    }
    std::shared_ptr<const AnimatorController> c;
    // The name becomes part of a path, so separators and dot names are refused to keep the read
    // within the directory. The refusal is cached as null like any other failure.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..") {
        Debug::LogError("animator controller name \"{}\" is not a plain file name", name);
    } else {
        c = LoadFile(cache.directory + "/" + std::string(name) + ".json");
    }
    cache.loaded.emplace(std::string(name), c);
    return c;
}

// Drops both maps because their keys are bare names, which would otherwise go on giving the old
// directory's controllers. Controllers already handed out live on through their shared pointers.
void AnimatorController::SetAssetDirectory(std::string directory) {
    Cache().ahead.clear();  // loads under way are left to end unused
    Cache().directory = std::move(directory);
    Cache().loaded.clear();
    Cache().preloaded = false;
}

// Starts one background load for each .json file of the directory and returns without waiting for
// them; FromAssets collects each result when its name is first asked for.
void AnimatorController::PreloadAssets() {
    auto& cache = Cache();
    if (cache.preloaded) return;
    cache.preloaded = true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cache.directory, ec)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() != ".json" || !entry.is_regular_file(ec)) continue;
        std::string name = file.stem().string();
        // The stem is the key FromAssets looks up: "guard.json" is stored as "guard". Names
        // already loaded or under way are passed over, so a repeated call starts no second load.
        if (name.empty() || cache.loaded.count(name) || cache.ahead.count(name)) continue;
        // The path FromAssets would read, so that the log lines name it alike.
        std::string path = cache.directory + "/" + name + ".json";
        // The path is captured by value because the job may run after this function has returned,
        // or after the directory has changed.
        auto ahead = WorkerPool::SubmitHeld([path = std::move(path)] {
            // The flag belongs to the thread, not the job, so it is cleared again after the load;
            // a later load on the same thread would otherwise skip its parameter ids.
            tDeferParamIds = true;
            std::shared_ptr<AnimatorController> c = LoadFile(path);
            tDeferParamIds = false;
            return c;
        });
        if (!ahead) {
            // Lets a later call list the folder again. Loads started before this point stay in
            // ahead and are skipped then.
            cache.preloaded = false;
            return;  // no worker to be had: FromAssets loads the rest on its own thread
        }
        cache.ahead.emplace(name, std::move(*ahead));
    }
}

// The order matters: clips are settled first, then states against the kept clips, next states and
// rules against the kept states, and indices last. Bad entries are dropped or repaired with a
// warning; only the lack of a usable unconditional default state fails the whole controller.
bool AnimatorController::Validate(std::string_view source) {
    // Clips: unique names, a length of 0 or more; events inside the clip, in time order.
    std::vector<AnimationClip> clips;
    for (auto& clip : animationClips) {
        // Written as a negated comparison so that NaN is refused along with negative lengths.
        // Names are compared with the clips kept so far, so the first usable clip of a name wins,
        // and a rejected one does not block a later clip of the same name.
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
            // Both ends count as inside: in a clip of length 2, an event at 2 stays and one at 2.1
            // goes. The negated form also catches NaN, which would upset the sort below.
            bool bad = !(e.time >= 0 && e.time <= clip.length) || e.functionName.empty();
            if (bad) {
                Debug::LogWarning("{}: clip \"{}\": event \"{}\" at {} lies outside the clip; skipped",
                                  source, clip.name, e.functionName, e.time);
            }
            return bad;
        });
        // Stable, so events that share a time keep their order in the file, and that is the order
        // they are stored in for playback.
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
        // FindClip searches the list just replaced, so a state whose clip was dropped above is
        // dropped too. A speed of 0 is accepted.
        if (s.name.empty() || repeated || !FindClip(s.clip) || !(s.speed >= 0)) {
            Debug::LogWarning(
                "{}: state \"{}\" skipped (empty or repeated name, unknown clip \"{}\", or bad speed)",
                source, s.name, s.clip);
            continue;
        }
        kept.push_back(std::move(s));
    }
    states = std::move(kept);
    // Runs only after states holds its final list, so that a state may name one that comes later
    // in the file, and one that names a dropped state is noticed.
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
            // A rule the file already has for the walk state takes the place of the shorthand,
            // whatever its conditions are.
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
    // Comes before the check of the last rule: if the unconditional rule named a dropped state, it
    // is gone by then and cannot pass as the default.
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
        // Appends the default only if the list does not already end with it. Rules of just "walk"
        // with conditions and a defaultState of "idle" become walk, idle; a list already ending in
        // an unconditional idle stays as it is.
        const bool present = !defaultStates.empty() && defaultStates.back().state == defaultState &&
                             defaultStates.back().when.empty();
        if (!present) defaultStates.push_back({defaultState, {}, false});
    }
    // Reached without a defaultState too, when the file's own last rule has to be the
    // unconditional one.
    if (defaultStates.empty() || !defaultStates.back().when.empty()) {
        Debug::LogError("{}: no unconditional default state; animator controller not loaded", source);
        return false;
    }
    if (defaultState.empty()) defaultState = defaultStates.back().state;
    // Parameter names resolved once, so animators read them by id; a load on a worker leaves them to
    // the main thread, which owns the names' table.
    if (!tDeferParamIds) ResolveParamIds();
    // Places resolved once the lists are final, so playback follows no names.
    for (auto& s : states) s.clipIndex = static_cast<int>(FindClip(s.clip) - animationClips.data());
    for (auto& r : defaultStates) r.stateIndex = static_cast<int>(FindState(r.state) - states.data());
    return true;
}

// Runs once per load: from Validate for a load in place, or from FromAssets for one done by a
// worker. An empty speedParameter is skipped and keeps the id it started with.
void AnimatorController::ResolveParamIds() {
    for (auto& s : states) {
        if (!s.speedParameter.empty()) s.speedParameterId = Animator::ParamId(s.speedParameter).value;
    }
    for (auto& r : defaultStates) {
        for (auto& c : r.when) c.parameterId = Animator::ParamId(c.parameter).value;
    }
}

bool AnimatorController::IsDefaultState(std::string_view stateName) const {
    return std::any_of(defaultStates.begin(), defaultStates.end(),
                       [&](const DefaultStateRule& r) { return r.state == stateName; });
}

const AnimationClip* AnimatorController::ClipOf(const AnimatorState& state) const {
    // A negative index turns into a huge value here, so the test below looks at the sign of the
    // original as well as the range.
    const auto i = static_cast<size_t>(state.clipIndex);
    // The name check keeps a controller edited after Validate right (it then looks the name up).
    if (state.clipIndex >= 0 && i < animationClips.size() && animationClips[i].name == state.clip)
        return &animationClips[i];
    return FindClip(state.clip);
}

const AnimatorState* AnimatorController::StateOf(const DefaultStateRule& rule) const {
    const auto i = static_cast<size_t>(rule.stateIndex);
    // The index is trusted only while the state found there still has the rule's name; otherwise
    // the search by name decides, and it may give null.
    if (rule.stateIndex >= 0 && i < states.size() && states[i].name == rule.state) return &states[i];
    return FindState(rule.state);
}

// Returns a pointer into animationClips, good only until that list is changed. Names are unique
// after Validate, so the first match is the only one.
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
    // States without a trigger hold an empty string, so an empty name would otherwise match the
    // first of them.
    if (trigger.empty()) return nullptr;
    for (auto& s : states) {
        // Validate does not ask for unique triggers; when two states share one, the earlier in the
        // list is entered.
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
