// FigureTable: reading the figure table, timing its frames to the animator's clips, dressing bodies.
#include "content/battle/FigureTable.h"

#include <algorithm>
#include <set>

#include "content/data/SharedFlipbook.h"
#include "content/data/TableFile.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/json/Json.h"
#include "engine/visual/Art.h"
#include "engine/visual/ShapeRenderer.h"

namespace legion {

using engine::ArtImage;
using engine::ArtLook;
using engine::ArtTeam;
using engine::FlipbookClip;
using engine::FlipbookFrame;

namespace {

// Clip names of the animator controllers (assets/anim) that are not attacks or skill casts.
constexpr const char* kIdle = "Idle";
constexpr const char* kWalk = "Walk";
constexpr const char* kStun = "Stun";
constexpr const char* kStunEnd = "StunEnd";
constexpr const char* kDie = "Die";
constexpr const char* kRevive = "Revive";
constexpr const char* kReviveStart = "ReviveStart";

// Events that mark the moment a swing or a cast strikes.
bool IsBlowEvent(const std::string& name) {
    return name == "Hit" || name == "Shoot" || name == "SkillHit";
}

// Falls back to white, which leaves the art's own colours, when fewer than three values are given.
engine::Color Tint(const FigureDef& fig) {
    const auto& t = fig.tint;
    return t.size() >= 3 ? engine::Color{t[0], t[1], t[2], 1} : engine::Color::white();
}

// Builds frames for both sides' colours.
struct FrameMaker {
    engine::Color tint;
    // Both sides' looks go into the one frame, so bodies of either side can share a flipbook.
    // `start` is in seconds from the start of the clip; `lift` moves the picture up, or down when
    // negative.
    FlipbookFrame Make(const std::string& name, float start, float alpha = 1, float lift = 0) const {
        FlipbookFrame f;
        f.look[0] = ArtImage(name, ArtLook{ArtTeam::Player, 0, tint});
        f.look[1] = ArtImage(name, ArtLook{ArtTeam::Enemy, 0, tint});
        f.start = start;
        f.alpha = alpha;
        f.lift = lift;
        return f;
    }
};

// `names` spread evenly over [t0, t1).
void Spread(const FrameMaker& m, const std::vector<std::string>& names, float t0, float t1,
            FlipbookClip& out) {
    if (names.empty()) return;
    // Four names over [0, 0.8) start at 0, 0.2, 0.4 and 0.6. Nothing starts at t1 itself, which
    // leaves that moment to the next stretch.
    float step = (t1 - t0) / static_cast<float>(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        out.frames.push_back(m.Make(names[i], t0 + step * static_cast<float>(i)));
}

// One strike: the frames before the blow over [t0, hit), the blow and the rest over [hit, t1). A
// sequence that starts with its blow waits in the standing frame.
void Strike(const FrameMaker& m, const FigureClipDef& seq, const std::string& stand, float t0, float hit,
            float t1, FlipbookClip& out) {
    // Without frames the figure just stands for this strike, so the clip still gets a picture from
    // t0 on.
    if (seq.frames.empty()) {
        out.frames.push_back(m.Make(stand, t0));
        return;
    }
    // `blow` comes from the table and may lie outside the list, so it is clamped before it splits
    // the frames. With 5 frames, blow 2, t0 0, hit 0.3 and t1 0.6, frames 0 and 1 start at 0 and
    // 0.15, and frames 2, 3 and 4 at 0.3, 0.4 and 0.5.
    int blow = std::clamp(seq.blow, 0, static_cast<int>(seq.frames.size()) - 1);
    std::vector<std::string> before(seq.frames.begin(), seq.frames.begin() + blow);
    std::vector<std::string> after(seq.frames.begin() + blow, seq.frames.end());
    // A blow at t0 leaves no time to wait, so no standing frame is put in.
    if (before.empty() && hit > t0) before.push_back(stand);
    Spread(m, before, t0, hit, out);
    Spread(m, after, hit, t1, out);
}

// A clip with strikes at its blow events (or one a little past the middle when it has none).
FlipbookClip Strikes(const FrameMaker& m, const FigureClipDef& seq, const std::string& stand,
                     const engine::AnimationClip& clip) {
    // Hit times are kept in event order, so the events must be listed by time for the strikes
    // below to run forward. Clamping keeps an event past the end of the clip inside it.
    std::vector<float> hits;
    for (const auto& e : clip.events) {
        if (IsBlowEvent(e.functionName)) hits.push_back(std::clamp(e.time, 0.0f, clip.length));
    }
    if (hits.empty()) hits.push_back(clip.length * 0.55f);
    FlipbookClip out;
    // Each strike runs from halfway after the last one to halfway before the next.
    for (size_t i = 0; i < hits.size(); ++i) {
        // Hits at 0.3 and 0.9 in a clip of 1.2 give strikes over [0, 0.6) and [0.6, 1.2).
        // Neighbours share the same midpoint, so there is no gap or overlap between them.
        float t0 = i == 0 ? 0.0f : (hits[i - 1] + hits[i]) * 0.5f;
        float t1 = i + 1 == hits.size() ? clip.length : (hits[i] + hits[i + 1]) * 0.5f;
        Strike(m, seq, stand, t0, hits[i], t1, out);
    }
    return out;
}

// A falling figure: its frames, or the standing one sinking and fading.
FlipbookClip Fall(const FrameMaker& m, const FigureDef& fig, float length, bool reverse) {
    // `reverse` plays the same fall backwards for the revive clips, so the figure ends up
    // standing.
    FlipbookClip out;
    if (!fig.die.empty()) {
        std::vector<std::string> names = fig.die;
        if (reverse) std::reverse(names.begin(), names.end());
        Spread(m, names, 0, length, out);
        return out;
    }
    // The last stun frame stands in for a lying figure; a kind without stun frames uses its
    // standing one.
    const std::string& lying = fig.stun.empty() ? fig.sprite : fig.stun.back();
    constexpr int kSteps = 5;
    for (int i = 0; i < kSteps; ++i) {
        // k runs 0, 0.25, 0.5, 0.75, 1, or back again when reversed. Opacity thus goes from 1 down
        // to 0.25 and the figure sinks by up to 0.25. It never fades out fully here.
        float k = static_cast<float>(reverse ? kSteps - 1 - i : i) / static_cast<float>(kSteps - 1);
        out.frames.push_back(
            m.Make(lying, length * static_cast<float>(i) / kSteps, 1.0f - 0.75f * k, -0.25f * k));
    }
    return out;
}

// Walking: the walk frames, or the standing figure taking small hops.
FlipbookClip Walk(const FrameMaker& m, const FigureDef& fig, float length) {
    FlipbookClip out;
    if (!fig.walk.empty()) {
        Spread(m, fig.walk, 0, length, out);
        return out;
    }
    const std::string& stand = fig.idle.empty() ? fig.sprite : fig.idle.front();
    for (int i = 0; i < 4; ++i) {
        // Ground and hop alternate, one per quarter of the clip, so a looping walk takes two hops
        // each round.
        static constexpr float kHop[] = {0.0f, 0.07f, 0.0f, 0.07f};
        out.frames.push_back(m.Make(stand, length * static_cast<float>(i) / 4.0f, 1.0f, kHop[i]));
    }
    return out;
}

// Returns the first reason to reject an entry, or an empty string when it can be used. The scale
// test is written as !(x > 0) so that a NaN is rejected too.
std::string Problem(const FigureDef& f) {
    if (f.key.empty()) return "no key";
    if (f.sprite.empty()) return "no standing frame";
    if (!(f.unitsPerPixel > 0) || f.unitsPerPixel > 1) return "a scale outside (0, 1] units per pixel";
    if (f.tint.size() < 3) return "a tint without three colours";
    return {};
}

}  // namespace

// The pointer leads into `units`, so it holds only as long as that list is left unchanged. Null
// means the kind has no figure.
const FigureDef* FigureTable::Find(const std::string& key) const {
    for (const auto& f : units) {
        if (f.key == key) return &f;
    }
    return nullptr;
}

std::string Figures::DefaultPath() {
    return engine::Assets::Path("figures.json");
}

bool Figures::Load(FigureTable& out, const std::string& path) {
    FigureTable raw;
    // A failed read returns before `out` is touched; a successful one replaces its whole content.
    if (!ReadTableFile(path, "Figure table", "a figure table", raw, false)) return false;  // kept by Table()
    out = FigureTable{raw.source, {}};
    std::set<std::string> seen;
    for (size_t i = 0; i < raw.units.size(); ++i) {
        FigureDef& f = raw.units[i];
        std::string problem = Problem(f);
        // The key is recorded only for an entry that passed the other checks. A broken entry
        // therefore doesn't block a later good one with the same key, and of two good ones the
        // first is kept.
        if (problem.empty() && !seen.insert(f.key).second) problem = "duplicate key";
        if (!problem.empty()) {
            engine::Debug::LogWarning("Figure table {} entry {} '{}': {}; skipped", path, i, f.key, problem);
            continue;
        }
        out.units.push_back(std::move(f));  // raw is this load's own copy
    }
    return true;
}

const FigureTable& Figures::Table() {
    return KeptTable<FigureTable>(DefaultPath(), &Figures::Load);
}

void Figures::Preload() {
    // Path and loader match those in Table, which picks up what is started here; change the two
    // together.
    PreloadKeptTable<FigureTable>(DefaultPath(), &Figures::Load);
}

// Builds one entry per controller clip, choosing the frames by the clip's name. Attack clips are
// tested first, so a name listed in `attackClips` counts as an attack even if it is also one of
// the fixed names.
std::shared_ptr<engine::Flipbook> Figures::MakeFlipbook(const FigureDef& fig,
                                                        const engine::AnimatorController* controller,
                                                        const std::vector<std::string>& attackClips) {
    auto book = std::make_shared<engine::Flipbook>();
    FrameMaker m{Tint(fig)};
    const std::string& stand = fig.idle.empty() ? fig.sprite : fig.idle.front();
    book->fallback.frames.push_back(m.Make(stand, 0));
    // Without a controller there are no clips to time, and the standing fallback frame is the
    // whole book.
    if (!controller) return book;
    // A kind without skill frames casts with its first attack. If it has neither, `cast` is empty
    // and Strike shows the standing frame.
    FigureClipDef cast = fig.skill.frames.empty() && !fig.attacks.empty() ? fig.attacks.front() : fig.skill;
    for (const engine::AnimationClip& clip : controller->animationClips) {
        FlipbookClip frames;
        const std::string& n = clip.name;
        auto attack = std::find(attackClips.begin(), attackClips.end(), n);
        if (attack != attackClips.end() && !fig.attacks.empty()) {
            // Attacks repeat when there are more attack clips than sequences: three clips and two
            // sequences use 0, 1, 0.
            size_t i = static_cast<size_t>(attack - attackClips.begin()) % fig.attacks.size();
            frames = Strikes(m, fig.attacks[i], stand, clip);
        } else if (n == kIdle || n == kStunEnd) {
            Spread(m, fig.idle.empty() ? std::vector<std::string>{fig.sprite} : fig.idle, 0, clip.length,
                   frames);
        } else if (n == kWalk) {
            frames = Walk(m, fig, clip.length);
        } else if (n == kStun) {
            Spread(m, fig.stun.empty() ? std::vector<std::string>{fig.sprite} : fig.stun, 0, clip.length,
                   frames);
        } else if (n == kDie) {
            frames = Fall(m, fig, clip.length, false);
        } else if (n == kRevive || n == kReviveStart) {
            frames = Fall(m, fig, clip.length, true);
        } else {
            // Any other name is taken for a skill cast. Attack clips of a figure without attack
            // sequences end up here too, and play its skill frames.
            frames = Strikes(m, cast, stand, clip);
        }
        book->clips[n] = std::move(frames);
    }
    return book;
}

namespace {

// The clip data a flipbook is timed from.
bool SameClips(const std::vector<engine::AnimationClip>& a, const std::vector<engine::AnimationClip>& b) {
    // Compares what MakeFlipbook reads from a clip: name, length and the events' times and names,
    // in order. If it comes to read another field, that field belongs here too, or bodies with
    // different clips would share one book.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].length != b[i].length || a[i].events.size() != b[i].events.size())
            return false;
        for (size_t e = 0; e < a[i].events.size(); ++e) {
            if (a[i].events[e].time != b[i].events[e].time ||
                a[i].events[e].functionName != b[i].events[e].functionName)
                return false;
        }
    }
    return true;
}

}  // namespace

bool Figures::Attach(engine::GameObject& model, engine::GameObject& body, const FigureDef& fig,
                     const engine::AnimatorController* controller,
                     const std::vector<std::string>& attackClips, float flyHeight) {
    // Checked before anything is added, so on false the model is unchanged and the caller can
    // dress it another way.
    if (!engine::Art::Available()) return false;
    auto* r = model.AddComponent<engine::SpriteRenderer>();
    r->flipbook = SharedFlipbook(fig, controller, attackClips, SameClips, Figures::MakeFlipbook);
    r->animator = body.GetComponent<engine::Animator>();
    r->sideFrom = &body;
    r->unitsPerPixel = fig.unitsPerPixel;
    r->groundPixels = fig.ground;
    r->heightAboveGround = fig.fly ? flyHeight : 0;
    r->turnWithForward = true;
    if (fig.fly) {
        if (fig.shadow.empty()) {
            // The oval scales with the art: at 0.027 units per pixel it is about 1.3 units wide.
            r->shadowWidth = 48 * fig.unitsPerPixel;
        } else {
            // A child of the model, so it moves along with the flyer. It gets no height or
            // animator, as it is one still image on the ground.
            engine::GameObject* shade = engine::GameObject::Create("Shadow", model.transform());
            auto* s = shade->AddComponent<engine::SpriteRenderer>();
            s->sprite = engine::Art::Get(fig.shadow);
            s->unitsPerPixel = fig.unitsPerPixel;
            s->groundPixels = fig.ground;
            s->turnWithForward = true;
            s->color = {1, 1, 1, 0.6f};
            s->sortingOrder = -1;
        }
    }
    return true;
}

namespace {

// The standing frame cut to a square round the figure (its pixels of at least half cover).
void FrameStanding(engine::Sprite& out, const std::shared_ptr<engine::Sprite>& stand) {
    if (stand->missing()) return;
    const engine::Texture& t = *stand->texture;
    // The bounds start inside out, so the first covered pixel sets all four, and x1 stays -1 when
    // there is none.
    int x0 = t.width(), y0 = t.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            // Pixels are four bytes each with the cover in the last; faint edges and glows below
            // 128 don't widen the box.
            if (t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3] < 128) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    out.texture = stand->texture;
    out.rect = stand->rect;
    // With no covered pixel, the standing frame's own rect is kept.
    if (x1 < x0) return;
    // Adds a margin of about two pixels: columns 10 to 49 are 40 wide and give 39 + 5 = 44. The
    // shorter side of the texture caps it, which also keeps the upper limits of the clamps below
    // from going negative.
    float side =
        static_cast<float>(std::min(std::max(x1 - x0, y1 - y0) + 5, std::min(t.width(), t.height())));
    float cx = static_cast<float>(x0 + x1 + 1) * 0.5f, cy = static_cast<float>(y0 + y1 + 1) * 0.5f;
    // For those columns in a texture 64 wide the centre is 30 and the square starts at 8. Near an
    // edge the square is pushed inwards instead of shrinking.
    float left = std::clamp(cx - side * 0.5f, 0.0f, static_cast<float>(t.width()) - side);
    float top = std::clamp(cy - side * 0.5f, 0.0f, static_cast<float>(t.height()) - side);
    out.rect = {left, top, side, side};
}

}  // namespace

std::shared_ptr<engine::Sprite> Figures::Portrait(const FigureDef& fig) {
    if (!engine::Art::Available()) return nullptr;
    ArtLook look{ArtTeam::Player, 256, Tint(fig)};
    // Copied because the deferred function may run after `fig` is gone.
    std::string painted = fig.portrait;
    std::string standing = fig.sprite;
    return engine::Sprite::Deferred(fig.key + "Portrait", [painted, standing, look](engine::Sprite& out) {
        if (!painted.empty() && engine::Art::Has(painted)) {
            std::shared_ptr<engine::Sprite> p = engine::Art::Get(painted, look);
            // Resolved first, since texture and rect are read right after.
            p->Resolve();
            out.texture = p->texture;
            out.rect = p->rect;
            return;
        }
        FrameStanding(out, engine::Art::Get(standing, ArtLook{look.team, 0, look.tint}));
    });
}

}  // namespace legion
