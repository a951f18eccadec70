// Input state storage.
#include "engine/input/Input.h"

#include <vector>

namespace engine {

namespace {
// Holds one process-wide input state: the feeding calls write it, the getters read it, and
// BeginFrame drops what belongs to a single frame while held buttons and the pointer position
// carry over.
constexpr int kButtons = 3;
struct State {
    bool held[kButtons] = {};
    bool down[kButtons] = {};
    bool up[kButtons] = {};
    Vec2 position;
    Vec2 scroll;
    std::string text;
    std::vector<KeyCode> keys;
};
State g;
// Guards the array indexes: a button outside 0..2 reads as false and is ignored when fed.
bool Valid(int b) {
    return b >= 0 && b < kButtons;
}
}  // namespace

bool Input::GetMouseButtonDown(int b) {
    return Valid(b) && g.down[b];
}
bool Input::GetMouseButtonUp(int b) {
    return Valid(b) && g.up[b];
}
bool Input::GetMouseButton(int b) {
    return Valid(b) && g.held[b];
}
Vec2 Input::mousePosition() {
    return g.position;
}
Vec2 Input::mouseScrollDelta() {
    return g.scroll;
}
const std::string& Input::inputString() {
    return g.text;
}
bool Input::GetKeyDown(KeyCode key) {
    for (KeyCode k : g.keys) {
        if (k == key) return true;
    }
    return false;
}

void Input::BeginFrame() {
    for (int i = 0; i < kButtons; ++i) g.down[i] = g.up[i] = false;
    g.scroll = {};
    g.text.clear();
    g.keys.clear();
}

void Input::SetPointerPosition(Vec2 px) {
    g.position = px;
}

void Input::SetPointerButton(int b, bool down) {
    // A repeated press raises no second down flag. A press and release within one frame leave both
    // down and up set, with held false.
    if (!Valid(b) || g.held[b] == down) return;
    g.held[b] = down;
    (down ? g.down[b] : g.up[b]) = true;
}

void Input::AddScroll(Vec2 steps) {
    // Adds up within a frame: two steps of 1 read as 2.
    g.scroll += steps;
}
void Input::AddText(const std::string& utf8) {
    g.text += utf8;
}
void Input::AddKey(KeyCode key) {
    g.keys.push_back(key);
}
void Input::Reset() {
    g = State{};
}

}  // namespace engine
