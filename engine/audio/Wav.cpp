// RIFF/WAVE decoding and encoding (little-endian chunks: "fmt " then "data").
#include "engine/audio/Wav.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Turns WAV bytes into mono float clips, and clips back into 16-bit mono bytes. Read loads a file
// and hands its bytes to Parse, which walks the chunks, checks the format with Supported and only
// then lets Sample decode the values. Write puts the result of Encode into a file. The byte
// helpers build integers by shifting, so those fields do not depend on the machine's byte order.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The caller must have four readable bytes at p. Widening before the shift keeps the top byte out
// of an int's sign bit. Bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void PutTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(tag[i]));
}

// The fields of the format chunk that decoding needs. The stored byte rate and block size are
// skipped, since Parse works out the frame size from bits and channels.
struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// One sample of any supported encoding as a float in [-1, 1].
float Sample(const uint8_t* p, const Format& f) {
    // Relies on Supported having passed: a float that is not 32 bits wide is read as 64, and the
    // switch below takes any width it does not list as 32-bit PCM.
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            float x;
            // Copied rather than cast, because a sample can start at an address not aligned for a
            // float.
            std::memcpy(&x, p, 4);
            return x;
        }
        double d;
        std::memcpy(&d, p, 8);
        return static_cast<float>(d);
    }
    switch (f.bits) {
        case 8:
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        case 24: {
            // Three bytes, sign-extended through the top of a 32-bit word.
            int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                              static_cast<uint32_t>(p[2]) << 16)
                                             << 8) >>
                        8;
            // Bytes 00 00 80 become 0x80000000 after the left shift and -8388608 after the right
            // one, which gives -1.0 here.
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
    }
}

// Also protects the arithmetic in Parse: with at least one channel and 8 bits, the frame size it
// divides by cannot be zero.
bool Supported(const Format& f) {
    if (f.channels < 1 || f.channels > 8 || f.rate < 1 || f.rate > 384000) return false;
    if (f.tag == kFormatPcm) return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if (f.tag == kFormatFloat) return f.bits == 32 || f.bits == 64;
    return false;
}

}  // namespace

std::shared_ptr<AudioClip> Wav::Parse(const std::vector<uint8_t>& b, std::string name,
                                      std::string_view source) {
    // The size stored at offset 4 is not looked at; the chunk walk is bounded by the real length
    // of the buffer.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        Debug::LogWarning("{}: not a WAV file", source);
        return nullptr;
    }
    Format fmt;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // A chunk header takes 8 bytes. Requiring all of them keeps the reads inside the buffer and
    // stops avail from wrapping below zero.
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        size_t size = U32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // size is what the file claims and avail is what is really there, so both must cover
            // the 16 bytes read below.
            if (size < 16 || avail < 16) {
                Debug::LogWarning("{}: format chunk too short", source);
                return nullptr;
            }
            const uint8_t* f = b.data() + body;
            fmt = {U16(f), U16(f + 2), U32(f + 4), U16(f + 14)};
            // The extensible form names its real encoding in the first two bytes of the sub-format.
            if (fmt.tag == kFormatExtensible && size >= 40 && avail >= 40) fmt.tag = U16(f + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = size;
            if (size > avail) {
                Debug::LogWarning("{}: data chunk truncated ({} of {} bytes)", source, avail, size);
                dataSize = avail;
            }
            // The walk ends at the first data chunk, so a format chunk has to come before it;
            // otherwise the file is refused below for having no format.
            break;
        }
        if (size > avail) break;
        // A chunk at 12 with size 5 has its body at 20, and the next header is at 26, after one
        // padding byte.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    // An empty data chunk still sets data, so such a file passes and gives a clip without samples.
    if (!haveFormat || !data) {
        Debug::LogWarning("{}: WAV without {} chunk", source, haveFormat ? "a data" : "a format");
        return nullptr;
    }
    if (!Supported(fmt)) {
        Debug::LogWarning("{}: unsupported WAV encoding (format {}, {} bits, {} channels, {} Hz)", source,
                          fmt.tag, fmt.bits, fmt.channels, fmt.rate);
        return nullptr;
    }
    const size_t bytesPerSample = fmt.bits / 8;
    const size_t frameBytes = bytesPerSample * fmt.channels;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo hold two frames of 4
    // bytes, and the last 2 bytes are ignored.
    const size_t frames = dataSize / frameBytes;
    std::vector<float> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (size_t c = 0; c < fmt.channels; ++c)
            sum += Sample(data + i * frameBytes + c * bytesPerSample, fmt);
        // Averaging instead of adding keeps the mix in range: two channels both at 1.0 give 1.0,
        // not 2.0.
        mono[i] = sum / static_cast<float>(fmt.channels);
    }
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(fmt.rate), std::move(mono));
}

std::shared_ptr<AudioClip> Wav::Read(const std::string& path, std::string name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogWarning("WAV file {} cannot be opened", path);
        return nullptr;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (name.empty()) name = std::filesystem::path(path).stem().string();
    return Parse(bytes, std::move(name), path);
}

std::vector<uint8_t> Wav::Encode(const AudioClip& clip) {
    std::vector<int16_t> pcm = clip.ToInt16();
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> v;
    v.reserve(44 + dataBytes);
    PutTag(v, "RIFF");
    // The size field counts everything after itself: 4 bytes for the WAVE tag, 24 for the format
    // chunk and 8 for the data header, then the samples. For 100 samples that is 36 + 200 = 236,
    // in a file of 244 bytes.
    Put32(v, 36 + dataBytes);
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, 16);
    Put16(v, kFormatPcm);
    Put16(v, 1);
    Put32(v, static_cast<uint32_t>(clip.frequency()));
    // Bytes per second, followed by bytes per frame and bits per sample. All three follow from one
    // channel of 2-byte samples and must change together with it.
    Put32(v, static_cast<uint32_t>(clip.frequency()) * 2);
    Put16(v, 2);
    Put16(v, 16);
    PutTag(v, "data");
    Put32(v, dataBytes);
    for (int16_t s : pcm) Put16(v, static_cast<uint16_t>(s));
    return v;
}

bool Wav::Write(const std::string& path, const AudioClip& clip) {
    std::vector<uint8_t> bytes = Encode(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Debug::LogError("WAV file {} cannot be written", path);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        Debug::LogError("WAV file {} was not written completely", path);
        return false;
    }
    return true;
}

}  // namespace engine
