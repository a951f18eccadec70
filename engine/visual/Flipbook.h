// Flipbook: the frames an animated sprite shows in each clip of its object's animator.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/visual/Art.h"

namespace engine {

struct FlipbookFrame {
    // The same picture coloured for each side: [0] the player's, [1] the enemy's.
    ArtImage look[2];
    float start = 0;  // seconds into the clip at which the frame shows
    float alpha = 1;
    float lift = 0;  // world units the picture rises (a walking step)
};

// Frames by start time; the first starts at 0. A looping clip wraps with its animator's clip time.
struct FlipbookClip {
    std::vector<FlipbookFrame> frames;
};

class Flipbook {
  public:
    std::map<std::string, FlipbookClip, std::less<>> clips;  // by the animator's clip name
    FlipbookClip fallback;                                   // for clips not listed, and without an animator

    // A flipbook whose frames `build` fills the first time it is used (FrameAt, Resolve): bodies that
    // are never drawn (headless runs, templates) cost nothing. Main thread, like the object model.
    static std::shared_ptr<Flipbook> Deferred(std::function<void(Flipbook&)> build) {
        auto book = std::make_shared<Flipbook>();
        book->build_ = std::move(build);
        return book;
    }
    // Builds a deferred flipbook's frames; read `clips` and `fallback` only after this.
    void Resolve() const {
        if (!build_) return;
        // Taken out first, so that the builder may read the flipbook.
        std::function<void(Flipbook&)> build = std::move(build_);
        build_ = nullptr;
        build(const_cast<Flipbook&>(*this));
    }

    // The frame shown `time` seconds into `clip`; nullptr when the flipbook has no frame at all.
    const FlipbookFrame* FrameAt(std::string_view clip, float time) const {
        Resolve();
        auto it = clips.find(clip);
        const FlipbookClip& c = it != clips.end() && !it->second.frames.empty() ? it->second : fallback;
        if (c.frames.empty()) return nullptr;
        const FlipbookFrame* shown = &c.frames.front();
        for (const FlipbookFrame& f : c.frames) {
            if (f.start > time) break;
            shown = &f;
        }
        return shown;
    }

  private:
    mutable std::function<void(Flipbook&)> build_;
};

}  // namespace engine
