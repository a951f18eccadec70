// Input: the pointer and keyboard state of the current frame, fed by render/ from SDL events or by
// tests and headless code. Positions are pixels with the origin at the lower left of the screen.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { None, Return, Escape, Backspace, Delete, Left, Right, Home, End, Tab };

class Input {
  public:
    // Pointer (mouse button 0 or the first finger).
    static bool GetMouseButtonDown(int button = 0);  // pressed this frame
    static bool GetMouseButtonUp(int button = 0);    // released this frame
    static bool GetMouseButton(int button = 0);      // held
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();  // wheel steps this frame (y up positive)
    // Text typed this frame (UTF-8) and keys pressed this frame.
    static const std::string& inputString();
    static bool GetKeyDown(KeyCode key);
    static int touchCount() { return GetMouseButton(0) ? 1 : 0; }

    // Feeding. BeginFrame clears the per-frame flags; the engine calls it at the end of every frame,
    // so what is fed between two frames is seen by the next one only (the front end also calls it
    // before it pumps the events of a frame).
    static void BeginFrame();
    static void SetPointerPosition(Vec2 px);
    static void SetPointerButton(int button, bool down);
    static void AddScroll(Vec2 steps);
    static void AddText(const std::string& utf8);
    static void AddKey(KeyCode key);
    // Clears all state (tests).
    static void Reset();
};

}  // namespace engine
