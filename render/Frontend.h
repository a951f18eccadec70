// Frontend: the SDL2 window (or an offscreen surface of any size) that shows the engine's state.
// It draws the world through the cameras and the UI on top, turns mouse, touch and keyboard events
// into EventSystem pointer events and Input state, and window focus and quit into Application events.
// The only code that includes SDL is under render/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace render {

// A frame's pixels: RGBA8, rows from the top.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Pixel at (x, y) with y counted from the BOTTOM (as screen points are); clear when outside.
    engine::Color At(int x, int yFromBottom) const;
};

class Frontend {
  public:
    Frontend();
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // A resizable window; false (logged) when no display can be opened.
    bool OpenWindow(int width = 1600, int height = 900, const std::string& title = "legion");
    // A software surface of any size; needs no display.
    bool OpenOffscreen(int width, int height);
    void Close();
    bool isOpen() const;
    bool isWindow() const;
    int width() const;
    int height() const;

    // Handles pending SDL events (window only; offscreen has none). Call Input::BeginFrame first.
    void PumpEvents();
    // Draws the current state and shows it (window) or keeps it (offscreen).
    void RenderFrame();
    // The last drawn frame.
    FrameImage ReadPixels() const;
    // Off: frames do all their own work (traversal, projection, layout, vertices) but hand nothing to
    // SDL's rasteriser, so the pixels stay as they were. For benchmarks of the draw code; on by default.
    void SetRasterise(bool on);

    // Runs the loop in real time until the engine is asked to quit (or maxFrames, when >= 0):
    // input, Tick(real delta), draw.
    void Run(engine::Engine& eng, int maxFrames = -1);

    // Queues a window-system event as if the user made it (window coordinates: points from the
    // top left), handled at the next PumpEvents. For tests of the window path.
    enum class SystemEvent { MouseMove, MouseDown, MouseUp, Quit };
    void PostSystemEvent(SystemEvent kind, int windowX = 0, int windowY = 0);

    // The open frontend, or nullptr. Opening one makes it current (its fonts measure labels).
    static Frontend* Current();
    void MakeCurrent();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// Renders the current state into a new offscreen frame of the given size (the screen size the
// engine sees is that size while drawing, then restored).
FrameImage RenderOffscreen(int width = 1920, int height = 1080);
// Writes a PNG; false (logged) when it cannot be written.
bool WritePng(const std::string& path, const FrameImage& image);
// A PNG of the current frame, drawn offscreen at the given size (no display needed).
bool SaveScreenshot(const std::string& path, int width = 1920, int height = 1080);

}  // namespace render
