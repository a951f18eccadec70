// ClipLibrary: sound clips by name, from WAV files where they exist and synthesised otherwise.
//
// Every non-empty name yields a clip, so each sound the game names can play: Get("Hit") returns
// <directory>/Hit.wav when that file is a readable WAV, else a short deterministic sound made from
// the name (a tone or noise burst of 0.05-0.6 s whose pitch, sweep and shape come from the name's
// hash). Clips are cached; the same name gives the same clip object until Clear().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
  public:
    // Folder searched for "<name>.wav" (default: the assets' "audio" folder). Clears the cache. Whether
    // the folder exists is looked at once, at the first Get after this call or Clear().
    static void SetDirectory(std::string directory);
    static const std::string& directory();
    // The clip of that name; nullptr (logged) only for an empty name.
    static AudioClipPtr Get(std::string_view name);
    // The synthesised clip for a name (the same samples on every call and every machine), its samples
    // made when first read.
    static std::shared_ptr<AudioClip> Synthesize(std::string_view name, int sampleRate = kSynthRate);
    static void Clear();
    // Changes whenever Get's answers may change (a new directory, a clear).
    static uint64_t Generation();

    static constexpr int kSynthRate = 22050;
};

}  // namespace engine
