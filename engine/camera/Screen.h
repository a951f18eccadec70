// Screen: the size in pixels of the surface the game is shown on (window or offscreen frame).
#pragma once

namespace engine {

class Screen {
  public:
    // Pixels; 1920x1080 until the front end sets the real size (headless runs keep the default).
    static int width();
    static int height();
    // Called by render/ when the window or offscreen surface is created or resized.
    static void SetSize(int width, int height);
};

}  // namespace engine
