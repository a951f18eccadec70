// WAV files: reading PCM (8/16/24/32-bit) and float WAVs into mono clips, writing 16-bit mono.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Wav {
  public:
    // Decodes a WAV image; several channels are mixed down to one. nullptr (logged, naming
    // `source`) for anything that is not a readable WAV. A truncated data chunk keeps what is there.
    static std::shared_ptr<AudioClip> Parse(const std::vector<uint8_t>& bytes, std::string name,
                                            std::string_view source = "<memory>");
    // Reads a file; the clip is named `name` (the file name without extension when empty).
    static std::shared_ptr<AudioClip> Read(const std::string& path, std::string name = "");
    // 16-bit PCM mono image of the clip, and the same written to a file (false, logged, on failure).
    static std::vector<uint8_t> Encode(const AudioClip& clip);
    static bool Write(const std::string& path, const AudioClip& clip);
};

}  // namespace engine
