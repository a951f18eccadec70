// Animator controller texts: which are taken, what is read from them and the lines a bad entry logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Debug.h"

using namespace engine;

namespace {

// The controller in one line: what every field was read as, after validation.
std::string Summary(const AnimatorController& c) {
    // The result is compared as a whole string, so a change in spacing, order or number format
    // here breaks the expected summaries in the table. Sections come in a fixed order: name,
    // parameters, clips, states, rules. An empty list adds nothing, which is why a controller
    // without parameters goes straight from "name=" to its first clip.
    std::string s = "name=" + c.name;
    for (auto& p : c.parameters) {
        // std::to_string turns the bool into a number, so true prints as 1 here, while the flags
        // formatted by fmt below print as true or false. Floats go through fmt because it gives
        // the shortest exact form: 2.5 stays "2.5", where std::to_string would give "2.500000". It
        // also keeps odd values visible: a default of 1e39 exceeds the float range and shows as
        // "inf", and -0.0 shows as "-0".
        s += " param(" + p.name + (p.type == AnimatorParameterType::Bool ? " bool " : " float ") +
             (p.type == AnimatorParameterType::Bool ? std::to_string(p.defaultBool)
                                                    : fmt::format("{}", p.defaultFloat)) +
             ")";
    }
    for (auto& clip : c.animationClips) {
        // The flag and length are those left after validation, not those in the text. Clip "E"
        // asks for length 0 with loop true and is expected as "E 0 false", and a length of 1e39 is
        // kept as "inf". The bracket stays open so that events land inside it.
        s += fmt::format(" clip({} {} {}", clip.name, clip.length, clip.loop);
        // Events print in stored order, which pins the sorting by time: "Late" at 1.5 is written
        // before "Early" at 0.25, yet "Early" is expected first. Left-out values show as zero, so
        // "O" without a time gives "O@0:0".
        for (auto& e : clip.events) s += fmt::format(" {}@{}:{}", e.functionName, e.time, e.intParameter);
        s += ")";
    }
    for (auto& st : c.states) {
        // Square brackets surround the strings that may be empty, so an unset trigger shows as []
        // instead of vanishing between two spaces. The last pair also shows a cleared link: state
        // "T" names "Nowhere" as its next state and is expected with [] there, while "S" keeps [T]
        // although "T" comes later in the list.
        s += fmt::format(" state({} {} {} [{}] [{}] {} [{}])", st.name, st.clip, st.speed, st.speedParameter,
                         st.trigger, st.holdAtEnd, st.next);
    }
    // A "defaultState" given by name has no field of its own in this line; it appears as a last
    // rule without conditions. That is why texts with no "defaultStates" list still end in
    // "rule(I)".
    for (auto& r : c.defaultStates) {
        s += " rule(" + r.state + (r.interrupt ? " interrupt" : "");
        // Conditions follow in list order. A rule that prints its state alone, such as "rule(S)",
        // is unconditional, and loading is refused when no such rule exists.
        for (auto& w : r.when) {
            // A bool condition without "is" reads as true, so {"bool": "b"} prints "b is true". A
            // float condition holds one threshold and a direction: {"float": "g", "below": -1}
            // prints "g < -1". Giving both "above" and "below", or neither, drops the whole rule
            // with a warning.
            if (w.type == AnimatorParameterType::Bool)
                s += fmt::format(" {} is {}", w.parameter, w.is);
            else
                s += fmt::format(" {} {} {}", w.parameter, w.above ? ">" : "<", w.threshold);
        }
        s += ")";
    }
    return s;
}

// The table fills this by position, so reordering the members means reordering the entries of
// every case.
struct ReadCase {
    const char* what;
    std::string text;
    // Beware of hex escapes here: they take as many hex digits as follow, so the \x80 that ends
    // the emoji must not be followed directly by a character from 0-9 or a-f.
    const char* summary;  // nullptr: refused
    // Whole lines in order of arrival, each with its level letter and the source name. Lines that
    // give an entry's index count from 0 and include entries that were dropped, so the bare 5 in
    // the parameters case is parameter 3.
    std::vector<std::string> logs;
};

// Two clips and states around the entries under test, so each case loads unless it says otherwise.
std::string With(const std::string& members) {
    // The members are spliced in after a trailing comma, so they must not be empty and bring no
    // outer braces. The base holds one clip "I" of length 1 and one state "I" playing it.
    // "defaultState" is already set, so a case that needs it missing or wrong writes its whole
    // text itself.
    return R"({"clips": [{"name": "I", "length": 1}], "states": [{"name": "I", "clip": "I"}], "defaultState": "I", )" +
           members + "}";
}

}  // namespace

TEST(ControllerReadTest, TextsAreTakenOrRefusedWithTheirLogLines) {
    // A bad root, a wrongly typed "defaultState", "walkState" or "walkBool", or the lack of a
    // usable default refuses the controller with an "E" line; other bad entries cost a warning and
    // the rest loads. Type errors are logged while a list is read, checks across entries after it:
    // the clips case expects the line for clip "D" before the one for event "Q" of clip "A". Event
    // integers must fit 32 bits: -2147483648 is taken, 3000000000 is out of range, and 1.0 or 1e2
    // is no integer.
    const std::vector<ReadCase> cases = {
        {"not json", "{not json", nullptr, {"E t: not a JSON object; animator controller not loaded"}},
        {"empty text", "", nullptr, {"E t: not a JSON object; animator controller not loaded"}},
        {"a list at the root", "[1, 2]", nullptr, {"E t: not a JSON object; animator controller not loaded"}},
        {"text after the object",
         With(R"("name": "A"} x)"),
         nullptr,
         {"E t: not a JSON object; animator controller not loaded"}},
        {"a number beyond the double range",
         With(R"("x": 1e400)"),
         nullptr,
         {"E t: not a JSON object; animator controller not loaded"}},
        {"a lone low surrogate",
         With(R"("name": "\udc00")"),
         nullptr,
         {"E t: not a JSON object; animator controller not loaded"}},
        {"bytes that are no UTF-8",
         With("\"name\": \"\xC0\xAF\""),
         nullptr,
         {"E t: not a JSON object; animator controller not loaded"}},
        {"a byte order mark",
         "\xEF\xBB\xBF" + With(R"("name": "Bom")"),
         "name=Bom clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {}},
        {"a surrogate pair",
         With(R"("name": "\ud83d\ude00")"),
         "name=\xF0\x9F\x98\x80 clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {}},
        {"a repeated name takes its last value",
         With(R"("name": "A", "name": "B")"),
         "name=B clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {}},
        {"a name of the wrong type is ignored",
         With(R"("name": 3)"),
         "name= clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {R"(W t: "name" must be a string)"}},
        {"null is not missing",
         With(R"("name": null)"),
         "name= clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {R"(W t: "name" must be a string)"}},
        {"defaultState not a string",
         R"({"clips": [{"name": "I", "length": 1}], "states": [{"name": "I", "clip": "I"}], "defaultState": 1})",
         nullptr,
         {R"(W t: "defaultState" must be a string)", "E t: animator controller not loaded"}},
        {"walkState not a string",
         With(R"("walkState": true)"),
         nullptr,
         {R"(W t: "walkState" must be a string)", "E t: animator controller not loaded"}},
        {"walkBool not a string",
         With(R"("walkBool": [])"),
         nullptr,
         {R"(W t: "walkBool" must be a string)", "E t: animator controller not loaded"}},
        {"lists of the wrong type",
         With(R"("parameters": {}, "defaultStates": 2)"),
         "name= clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {R"(W t: "parameters" must be a list)", R"(W t: "defaultStates" must be a list)"}},
        {"parameters",
         With(R"("parameters": [
            {"name": "f", "default": 2.5}, {"name": "b", "type": "bool", "default": true},
            {"name": "i", "type": "float", "default": 3}, 5, {"type": "bool"}, {"name": "x", "type": "int"},
            {"name": "y", "type": 1}, {"name": "z", "type": "bool", "default": 1},
            {"name": "w", "type": "float", "default": "1"}, {"name": "big", "default": 1e39},
            {"name": "n", "default": -0.0}])"),
         "name= param(f float 2.5) param(b bool 1) param(i float 3) param(big float inf) param(n float -0) "
         "clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {"W t: parameter 3 must be an object", R"(W t: parameter 4: missing "name")",
          R"(W t: parameter 5: unknown type "int" (float or bool))",
          R"(W t: parameter 6: "type" must be a string)",
          R"(W t: parameter 7: "default" must be true or false)",
          R"(W t: parameter 8: "default" must be a number)"}},
        {"clips",
         R"({"clips": [
            {"name": "A", "length": 2, "loop": true, "events": [
                {"time": 1.5, "function": "Late", "int": -3}, {"time": 0.25, "function": "Early"},
                {"time": 0.5, "function": "F", "int": 1.0}, {"time": 0.5, "function": "G", "int": 1.5},
                {"time": 0.5, "function": "H", "int": 3000000000}, {"time": 0.5, "function": "J", "int": -2147483648},
                {"time": 0.5, "function": "K", "int": 9223372036854775808}, {"time": 0.5, "function": "L", "int": 1e2},
                {"time": 0.5, "function": "M", "int": 99999999999999999999}, {"time": 0.5, "function": 4},
                {"time": "0.5", "function": "N"}, {"function": "O"}, "P", {"time": 3, "function": "Q"},
                {"time": 0.75, "function": ""}]},
            {"name": "B", "length": "2"}, {"length": 1}, 7, {"name": "C", "loop": 1}, {"name": "D", "events": 3},
            {"name": "E", "length": 0, "loop": true}, {"name": "A", "length": 1}, {"name": "F", "length": -1},
            {"name": "G", "length": 1e39}, {"name": "H", "length": 5, "events": [{"time": 1e39, "function": "Far"}]}],
          "states": [{"name": "S", "clip": "A"}], "defaultState": "S"})",
         "name= clip(A 2 true O@0:0 Early@0.25:0 J@0.5:-2147483648 Late@1.5:-3) clip(D 0 false) clip(E 0 "
         "false) clip(G inf false) clip(H 5 false) state(S A 1 [] [] false []) rule(S)",
         {R"(W t: clip "A" event 2: "int" must be an integer)",
          R"(W t: clip "A" event 3: "int" must be an integer)",
          R"(W t: clip "A" event 4: "int" is out of range)",
          R"(W t: clip "A" event 6: "int" is out of range)",
          R"(W t: clip "A" event 7: "int" must be an integer)",
          R"(W t: clip "A" event 8: "int" must be an integer)",
          R"(W t: clip "A" event 9: "function" must be a string)",
          R"(W t: clip "A" event 10: "time" must be a number)",
          R"(W t: clip "A" event 12: an event must be an object)",
          R"(W t: clip 1: "length" must be a number)",
          R"(W t: clip 2: missing "name")",
          "W t: clip 3 must be an object",
          R"(W t: clip 4: "loop" must be true or false)",
          R"(W t: clip "D": "events" must be a list)",
          R"(W t: clip "A": event "Q" at 3 lies outside the clip; skipped)",
          R"(W t: clip "A": event "" at 0.75 lies outside the clip; skipped)",
          R"(W t: clip "E" has no length and cannot loop; it plays once)",
          R"(W t: clip "A" skipped (empty or repeated name, or negative length))",
          R"(W t: clip "F" skipped (empty or repeated name, or negative length))",
          R"(W t: clip "H": event "Far" at inf lies outside the clip; skipped)"}},
        {"states",
         R"({"clips": [{"name": "A", "length": 1}, {"name": "B", "length": 0.5}],
          "states": [
            {"name": "S", "clip": "A", "speed": 2, "speedParameter": "sp", "trigger": "Go", "holdAtEnd": true, "next": "T"},
            {"name": "T", "clip": "B", "next": "Nowhere"}, {"name": "U", "clip": "Z"}, {"name": "V"}, {"clip": "A"},
            {"name": "W", "clip": "A", "speed": -1}, {"name": "X", "clip": "A", "speed": "1"},
            {"name": "Y", "clip": "A", "trigger": 1}, {"name": "Z", "clip": "A", "holdAtEnd": "yes"},
            {"name": "S", "clip": "B"}, {"name": "N", "clip": "A", "next": 0}, [], {"name": "", "clip": "A"}],
          "defaultState": "T"})",
         "name= clip(A 1 false) clip(B 0.5 false) state(S A 2 [sp] [Go] true [T]) state(T B 1 [] [] false "
         "[]) rule(T)",
         {R"(W t: state 3: missing "clip")", R"(W t: state 4: missing "name")",
          R"(W t: state 6: "speed" must be a number)", R"(W t: state 7: "trigger" must be a string)",
          R"(W t: state 8: "holdAtEnd" must be true or false)", R"(W t: state 10: "next" must be a string)",
          "W t: state 11 must be an object",
          R"(W t: state "U" skipped (empty or repeated name, unknown clip "Z", or bad speed))",
          R"(W t: state "W" skipped (empty or repeated name, unknown clip "A", or bad speed))",
          R"(W t: state "S" skipped (empty or repeated name, unknown clip "B", or bad speed))",
          R"(W t: state "" skipped (empty or repeated name, unknown clip "A", or bad speed))",
          R"(W t: state "T": unknown next state "Nowhere"; it returns to the default)"}},
        {"default state rules",
         R"({"clips": [{"name": "A", "length": 1}],
          "states": [{"name": "S", "clip": "A"}, {"name": "T", "clip": "A"}, {"name": "W", "clip": "A"}],
          "defaultStates": [
            {"state": "T", "when": [{"bool": "b"}, {"bool": "c", "is": false}, {"float": "f", "above": 0.5}, {"float": "g", "below": -1}], "interrupt": true},
            {"state": "T", "when": [{"float": "f", "above": 1, "below": 2}]}, {"state": "T", "when": [{"float": "f"}]},
            {"state": "T", "when": [{"other": "f"}]}, {"state": "T", "when": [3]}, {"state": "T", "when": "b"},
            {"state": "T", "when": [{"bool": 1}]}, {"state": "T", "when": [{"bool": "b", "is": 0}]},
            {"state": "T", "when": [{"float": "f", "above": "1"}]}, {"state": "T", "interrupt": 1}, {"when": []},
            {"state": "Nowhere"}, 4, {"state": "S"}, {"state": "W", "when": [{"bool": "b", "float": "f"}]}],
          "defaultState": "S", "walkState": "W", "walkBool": "walking"})",
         "name= clip(A 1 false) state(S A 1 [] [] false []) state(T A 1 [] [] false []) state(W A 1 [] [] "
         "false []) rule(T interrupt b is true c is false f > 0.5 g < -1) rule(S) rule(W b is true) rule(S)",
         {R"(W t: default state rule 1: a float condition needs one of "above" or "below")",
          R"(W t: default state rule 2: a float condition needs one of "above" or "below")",
          R"(W t: default state rule 3: a condition names a "bool" or a "float")",
          "W t: default state rule 4: a condition must be an object",
          R"(W t: default state rule 5: "when" must be a list)",
          R"(W t: default state rule 6: "bool" must be a string)",
          R"(W t: default state rule 7: "is" must be true or false)",
          R"(W t: default state rule 8: "above" must be a number)",
          R"(W t: default state rule 9: "interrupt" must be true or false)",
          R"(W t: default state rule 10: missing "state")", "W t: default state rule 12 must be an object",
          R"(W t: default state rule names unknown state "Nowhere"; skipped)"}},
        // An integer beyond 64 bits used to wrap around into range (-1 here).
        {"an event's integer beyond 64 bits",
         R"({"clips": [{"name": "I", "length": 1, "events": [{"time": 0, "function": "F", "int": 18446744073709551615}]}],
            "states": [{"name": "I", "clip": "I"}], "defaultState": "I"})",
         "name= clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {R"(W t: clip "I" event 0: "int" is out of range)"}},
        {"the walk shorthand needs its bool",
         With(R"("walkState": "I")"),
         "name= clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {R"(W t: walk state "I" needs a known state and a walkBool; ignored)"}},
        {"the walk shorthand needs a known state",
         With(R"("walkState": "Q", "walkBool": "w")"),
         "name= clip(I 1 false) state(I I 1 [] [] false []) rule(I)",
         {R"(W t: walk state "Q" needs a known state and a walkBool; ignored)"}},
        {"no default state",
         R"({"clips": [{"name": "A", "length": 1}], "states": [{"name": "S", "clip": "A"}]})",
         nullptr,
         {"E t: no unconditional default state; animator controller not loaded"}},
        {"an unknown default state",
         R"({"clips": [{"name": "A", "length": 1}], "states": [{"name": "S", "clip": "A"}], "defaultState": "Q"})",
         nullptr,
         {R"(E t: default state "Q" is not a usable state; animator controller not loaded)"}},
        {"only conditional rules",
         R"({"clips": [{"name": "A", "length": 1}], "states": [{"name": "S", "clip": "A"}],
          "defaultStates": [{"state": "S", "when": [{"bool": "b"}]}]})",
         nullptr,
         {"E t: no unconditional default state; animator controller not loaded"}},
        {"an unconditional rule is the default state",
         R"({"clips": [{"name": "A", "length": 1}], "states": [{"name": "S", "clip": "A"}],
          "defaultStates": [{"state": "S"}]})",
         "name= clip(A 1 false) state(S A 1 [] [] false []) rule(S)",
         {}},
    };
    for (const ReadCase& c : cases) {
        // All cases fail on the same two lines below, so this label is what tells them apart in
        // the output. It lasts until the end of the iteration.
        SCOPED_TRACE(c.what);
        // Fresh for each case, so lines from one text can't count towards the next.
        std::vector<std::string> logs;
        // Set before loading because the lines are logged during FromJson. The lambda holds a
        // reference to the local logs, so it must not stay installed beyond this iteration.
        Debug::SetListener([&](LogLevel l, std::string_view m) {
            // Levels other than error and warning get "L ", so an unexpected informational line
            // fails the comparison too. The view is copied into a string, so the stored line
            // doesn't depend on the logger's buffer.
            logs.push_back(std::string(l == LogLevel::Error     ? "E "
                                       : l == LogLevel::Warning ? "W "
                                                                : "L ") +
                           std::string(m));
        });
        // The second argument names the source and is the "t" in each expected line.
        auto controller = AnimatorController::FromJson(c.text, "t");
        // Detached before logs goes out of scope, as a later message would otherwise write through
        // a dangling reference.
        Debug::SetListener(nullptr);
        // A summary starts with "name=", so the marker can't be mistaken for one.
        std::string got = controller ? Summary(*controller) : "(refused)";
        // The null summary is swapped for the same marker first, since comparing a std::string
        // with a null pointer is undefined. EXPECT rather than ASSERT lets the log check and the
        // remaining cases still run.
        EXPECT_EQ(got, c.summary ? c.summary : "(refused)");
        // Number, order and text must all match, so a case with an empty list demands that loading
        // logs nothing.
        EXPECT_EQ(logs, c.logs);
    }
}
