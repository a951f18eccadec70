// Texture pixel storage.
#include "engine/visual/Texture.h"

#include "engine/core/Debug.h"

namespace engine {

namespace {
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(mathf::Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(int width, int height, std::string name) : name_(std::move(name)) {
    if (width < 0 || height < 0) {
        Debug::LogError("Texture '{}': negative size {}x{}", name_, width, height);
        width = height = 0;
    }
    width_ = width;
    height_ = height;
    // Cleared when first read: scenes make render targets that a headless run never reads.
    if (width > 0 && height > 0) fill_ = [](std::vector<uint8_t>&) {};
}

// Starts from the 0x0 form, so a refused size leaves an empty texture with no pending fill.
Texture::Texture(int width, int height, std::string name, std::function<void(std::vector<uint8_t>&)> fill)
    : Texture(0, 0, std::move(name)) {
    if (width < 0 || height < 0) {
        Debug::LogError("Texture '{}': negative size {}x{}", name_, width, height);
        return;
    }
    width_ = width;
    height_ = height;
    // An empty fill becomes one that does nothing, because Paint must still run to allocate the
    // cleared pixels.
    fill_ = fill ? std::move(fill) : [](std::vector<uint8_t>&) {};
}

void Texture::Paint() const {
    auto fill = std::move(fill_);
    // Emptied before the call, so a fill that reads this texture's pixels() gets the buffer
    // instead of painting again.
    fill_ = nullptr;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    fill(pixels_);
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Widening to size_t first keeps the product from overflowing int. 0x0 with no data is
    // accepted.
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Debug::LogError("Texture '{}': {} bytes do not make a {}x{} RGBA image", name_, rgba.size(), width,
                        height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // A pending fill would otherwise paint over the new image at the next read.
    fill_ = nullptr;
    ++version_;
    return true;
}

Color Texture::GetPixel(int x, int y) const {
    // Outside the image the answer is clear, and a pending fill is not run for it.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::Fill(Color c) {
    // Runs a pending fill first and raises the version once for the whole fill.
    auto& px = mutablePixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        px[i] = ToByte(c.r);
        px[i + 1] = ToByte(c.g);
        px[i + 2] = ToByte(c.b);
        px[i + 3] = ToByte(c.a);
    }
}

}  // namespace engine
