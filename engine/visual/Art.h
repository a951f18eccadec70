// Art: the images of the installed art package (Debian's wesnoth-1.16-data, GPL-2+), read where the
// package installs them. The game ships no image of its own: without the package every caller keeps
// its drawn shapes.
//
// One search root (default /usr/share/games/wesnoth/1.16, or $LEGION_ART, or SetRoot from the
// --art option). An image is named by its path without ".png", looked up below the root's two image
// trees in order: data/core/images/ (units, portraits, icons, items, terrain, projectiles, halo...)
// and images/ (the interface icons). Loaded images are cached for the run; a missing one is logged
// once and gives a missing sprite (never nullptr).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/visual/Sprite.h"

namespace engine {

// The side an image is coloured for: the package marks the team-coloured parts of its figures in
// magenta; Player turns them blue, Enemy red, None leaves the image as it is.
enum class ArtTeam : uint8_t { None = 0, Player = 1, Enemy = 2 };

struct ArtLook {
    ArtTeam team = ArtTeam::None;
    // Larger images are scaled down (box filter) to fit this many pixels on their longer side; 0 keeps
    // the size. Portraits (400 pixels) are drawn far smaller and scale better once, on load.
    int maxSize = 0;
    // Multiplies the colours (after the team colouring): a kind drawn in other hues.
    Color tint = Color::white();
    // Cut to the square round the picture's opaque pixels (icons drawn on canvases with wide margins).
    bool trim = false;
    bool operator==(const ArtLook&) const = default;
};

class Art {
  public:
    static constexpr const char* kEnvVar = "LEGION_ART";
    static constexpr const char* kPackageRoot = "/usr/share/games/wesnoth/1.16";

    // $LEGION_ART when set and not empty, else the package's install dir.
    static std::string DefaultRoot();
    // Replaces the root (and forgets what was found under the old one).
    static void SetRoot(std::string dir);
    static const std::string& Root();
    // True when the root holds the package's core image tree.
    static bool Available();
    // Logs once per root where the art comes from, or that it is missing and the drawn shapes stand in.
    static void ReportOnce();

    // The file of an image, or "" when neither tree has it.
    static std::string Find(std::string_view name);
    static bool Has(std::string_view name) { return !Find(name).empty(); }
    // The image as a sprite (pivot at its centre), made once per name and look. The file is read when
    // the sprite is first asked for its size or whether it is missing (Sprite::Resolve): read
    // `texture` and `rect` only after that. An image the trees lack gives a missing sprite at once.
    static std::shared_ptr<Sprite> Get(std::string_view name, const ArtLook& look = {});
    // Pixel size of an image without keeping it (0, 0 when missing).
    static Vec2 Size(std::string_view name);

    // The team colouring alone, on straight RGBA pixels (tests, generated pictures).
    static void ColourTeam(uint8_t* rgba, size_t pixelCount, ArtTeam team);
    // Forgets every cached image and lookup (tests).
    static void Clear();
    // Changes whenever the answers above may change (a new root, a clear): what was asked of them
    // under one generation is answered the same until it changes.
    static uint64_t Generation();
};

// One art image in one look, resolved on first use: tables name thousands of frames, and only those
// that are drawn get loaded.
class ArtImage {
  public:
    ArtImage() = default;
    ArtImage(std::string name, ArtLook look) : name_(std::move(name)), look_(look) {}
    const std::string& name() const { return name_; }
    const ArtLook& look() const { return look_; }
    bool empty() const { return name_.empty(); }
    // The sprite (missing when the art lacks it); loads it the first time.
    const std::shared_ptr<Sprite>& Get() const;

  private:
    std::string name_;
    ArtLook look_;
    mutable std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
