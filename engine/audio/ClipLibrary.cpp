// ClipLibrary: the clip cache, WAV lookup and the name-seeded sound generator.
#include "engine/audio/ClipLibrary.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/audio/Wav.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

struct Library {
    std::string directory = Assets::Path("audio");
    int directoryFound = -1;  // whether directory is a folder; -1 until first needed
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    uint64_t generation = 0;
};

Library& Lib() {
    static Library l;
    return l;
}

// FNV-1a, 64 bits: stable across platforms and runs, unlike std::hash.
uint64_t NameHash(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Small deterministic generator for the noise parts.
struct Lcg {
    uint32_t state;
    float Next() {  // uniform in [-1, 1]
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

void ClipLibrary::SetDirectory(std::string directory) {
    Lib().directory = std::move(directory);
    Lib().directoryFound = -1;
    Lib().clips.clear();
    ++Lib().generation;
}

const std::string& ClipLibrary::directory() {
    return Lib().directory;
}

void ClipLibrary::Clear() {
    Lib().directoryFound = -1;
    Lib().clips.clear();
    ++Lib().generation;
}

uint64_t ClipLibrary::Generation() {
    return Lib().generation;
}

AudioClipPtr ClipLibrary::Get(std::string_view name) {
    if (name.empty()) {
        Debug::LogWarning("ClipLibrary: a clip needs a name");
        return nullptr;
    }
    auto& lib = Lib();
    if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    AudioClipPtr clip;
    // Names come from data: only a plain file name may reach the file system.
    bool plain = name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
    // Without the folder (the shipped assets have none: every clip is synthesised) one look at it
    // answers for every name instead of a failed stat each.
    if (plain && !lib.directory.empty() && lib.directoryFound < 0) {
        std::error_code ec;
        lib.directoryFound = std::filesystem::is_directory(lib.directory, ec) ? 1 : 0;
    }
    if (plain && lib.directoryFound == 1) {
        std::string path = lib.directory;
        if (path.back() != '/') path += '/';
        path.append(name).append(".wav");
        if (Assets::IsFile(path)) clip = Wav::Read(path, std::string(name));
    }
    if (!clip) clip = Synthesize(name);
    lib.clips.emplace(std::string(name), clip);
    return clip;
}

namespace {
// Shape, pitch, sweep and length each come from their own bits of the name's hash.
struct Voice {
    int kind;       // 0 sine, 1 square, 2 noise, 3 thump
    double pitch;   // Hz
    double sweep;   // -1..1
    double length;  // s
    int count;
};

Voice VoiceOf(uint64_t h, int sampleRate) {
    Voice v;
    v.kind = static_cast<int>(h & 3);
    v.pitch = 180.0 + static_cast<double>((h >> 8) % 900);
    v.sweep = static_cast<double>(static_cast<int>((h >> 20) % 201) - 100) / 100.0;
    v.length = 0.05 + static_cast<double>((h >> 32) % 1000) / 1000.0 * 0.55;
    v.count = std::max(1, static_cast<int>(v.length * sampleRate));
    return v;
}

std::vector<float> SynthSamples(uint64_t h, int sampleRate) {
    const Voice voice = VoiceOf(h, sampleRate);
    const int kind = voice.kind, count = voice.count;
    const double pitch = voice.pitch, sweep = voice.sweep, length = voice.length;
    const double attack = 0.005, release = 0.005;
    const double decay = 4.6 / length;  // about -40 dB at the end
    Lcg noise{static_cast<uint32_t>(h >> 16) | 1u};

    std::vector<float> s(static_cast<size_t>(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double freq = pitch * (1.0 + 0.5 * sweep * t / length);
        phase += kTwoPi * freq / sampleRate;
        double tone = std::sin(phase);
        double v = 0;
        switch (kind) {
            case 0:
                v = tone;
                break;
            case 1:
                v = std::tanh(3.0 * tone) * 0.7;
                break;  // soft square
            case 2:
                v = noise.Next();
                break;
            default:
                v = 0.6 * tone + 0.4 * noise.Next();
                break;
        }
        double env = std::exp(-decay * t);
        if (t < attack) env *= t / attack;
        double left = static_cast<double>(count - 1 - i) / sampleRate;
        if (left < release) env *= std::max(0.0, left / release);  // no click at the end
        s[static_cast<size_t>(i)] = static_cast<float>(0.5 * v * env);
    }
    return s;
}
}  // namespace

std::shared_ptr<AudioClip> ClipLibrary::Synthesize(std::string_view name, int sampleRate) {
    if (sampleRate < 1000) sampleRate = kSynthRate;
    const uint64_t h = NameHash(name);
    // A scene names far more sounds than it plays: the samples are made when first read.
    return std::make_shared<AudioClip>(std::string(name), sampleRate, VoiceOf(h, sampleRate).count,
                                       [h, sampleRate] { return SynthSamples(h, sampleRate); });
}

}  // namespace engine
