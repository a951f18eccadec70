// Texture: an RGBA8 pixel image held in memory; RenderTexture: one a camera draws into.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
  public:
    Texture() = default;
    // A cleared image (its pixels are made when first read).
    Texture(int width, int height, std::string name = {});
    // A texture whose pixels `fill` paints (into a cleared image) when they are first read, for
    // generated images that may never be drawn. Main thread, like the object model.
    Texture(int width, int height, std::string name, std::function<void(std::vector<uint8_t>&)> fill);
    virtual ~Texture() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Rows from the top, 4 bytes per pixel (r, g, b, a), straight (not premultiplied) alpha.
    const std::vector<uint8_t>& pixels() const {
        if (fill_) Paint();
        return pixels_;
    }
    std::vector<uint8_t>& mutablePixels() {
        if (fill_) Paint();
        ++version_;
        return pixels_;
    }
    // Changes whenever the pixels may have changed, so drawers can refresh their copies.
    uint64_t version() const { return version_; }

    // Replaces the image; a size that does not match the data is refused (logged, false).
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    Color GetPixel(int x, int yFromTop) const;
    void Fill(Color c);

  private:
    void Paint() const;

    int width_ = 0, height_ = 0;
    std::string name_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::function<void(std::vector<uint8_t>&)> fill_;
    uint64_t version_ = 1;
};

// A texture that a camera renders into (render/ writes the pixels each frame the camera draws).
class RenderTexture : public Texture {
  public:
    RenderTexture(int width, int height, std::string name = {}) : Texture(width, height, std::move(name)) {}
};

}  // namespace engine
