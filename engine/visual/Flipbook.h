// Flipbook: the frames an animated sprite shows in each clip of its object's animator.
#pragma once

#include <map>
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

    // The frame shown `time` seconds into `clip`; nullptr when the flipbook has no frame at all.
    const FlipbookFrame* FrameAt(std::string_view clip, float time) const {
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
};

}  // namespace engine
