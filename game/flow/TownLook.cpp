// TownLook: building heights or pictures, grade labels, reward marks and plot colours, each frame.
#include "game/flow/TownLook.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/battle/DragManager.h"
#include "game/flow/Town.h"
#include "game/flow/TownBuilding.h"
#include "game/flow/TownManager.h"
#include "game/flow/TownRecord.h"

namespace legion {

// The test errs towards true: a box near a corner of the view can be outside it without lying
// wholly beyond one plane. False is therefore certain, and true means only that the box may show.
bool TownSight::MayShow(const engine::Camera& camera, engine::Vec3 centre, engine::Vec3 half) {
    // In camera space the view is |x| <= z * tanW, |y| <= z * tanH, z > 0 (a perspective camera) or
    // |x| <= halfW, |y| <= halfH (orthographic): the box is out of view when every corner is beyond
    // the same plane.
    float tanH = camera.orthographic ? camera.orthographicSize
                                     : std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
    float tanW = tanH * camera.aspect();
    // Each flag starts true and a single corner on the inner side clears it for good, so one
    // survives only if all eight corners agree.
    bool allBehind = true, allLeft = true, allRight = true, allBelow = true, allAbove = true;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the signs: i = 5 is +x, -y, +z.
        engine::Vec3 corner{centre.x + ((i & 1) ? half.x : -half.x), centre.y + ((i & 2) ? half.y : -half.y),
                            centre.z + ((i & 4) ? half.z : -half.z)};
        engine::Vec3 c = camera.WorldToCameraPoint(corner);
        // A perspective view widens with depth, an orthographic one does not. Behind the camera
        // c.z is negative, and the comparisons still hold because each side plane extends through
        // the camera.
        float reach = camera.orthographic ? 1.0f : c.z;
        allBehind = allBehind && !camera.orthographic && c.z <= 0;
        allLeft = allLeft && c.x < -reach * tanW;
        allRight = allRight && c.x > reach * tanW;
        allBelow = allBelow && c.y < -reach * tanH;
        allAbove = allAbove && c.y > reach * tanH;
    }
    return !(allBehind || allLeft || allRight || allBelow || allAbove);
}

// The system's lambda owns the token, so while an engine holds the system a repeated call adds
// nothing. Once that engine drops it the token expires and the check can join a new engine.
// Without a current engine nothing is registered and shown_ keeps its value.
void TownSight::Watch() {
    static std::weak_ptr<int> token;
    if (!token.expired()) return;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    auto t = std::make_shared<int>(0);
    token = t;
    e->AddSystem(engine::SystemPhase::FrameStart, 0, [t] { Refresh(); });
}

namespace {
// What the answer is made of, as read from the camera and the town; the same inputs give the same
// answer.
struct SightInputs {
    engine::Vec3 cameraPosition;
    engine::Quat cameraRotation;
    float fov, orthographicSize;
    int orthographic;
    float aspect;
    engine::Vec3 townPosition;
    engine::Quat townRotation;
    engine::Vec3 townScale, sightCentre, sightHalfExtents;
    // The comparison is exact, so the slightest movement brings a new calculation. Anything
    // further that MayShow or Refresh comes to depend on must be a member here, or a stale answer
    // would be reused.
    bool operator==(const SightInputs&) const = default;
};
}  // namespace

void TownSight::Refresh() {
    TownManager* towns = TownManager::instance.get();
    Town* town = towns ? towns->CurrentTown() : nullptr;
    DragManager* drag = DragManager::instance;
    engine::Camera* camera = drag ? drag->mainCamera.get() : nullptr;
    // Without something to test, the looks must keep updating, so the answer is true. The cached
    // inputs stay untouched and remain valid, as the answer depends on them alone.
    if (!town || !camera || !camera->isActiveAndEnabled()) {
        shown_ = true;
        return;
    }
    const engine::Transform* c = camera->transform();
    const engine::Transform* t = town->transform();
    SightInputs in{c->position(),
                   c->rotation(),
                   camera->fieldOfView,
                   camera->orthographicSize,
                   camera->orthographic ? 1 : 0,
                   camera->aspect(),
                   t->position(),
                   t->rotation(),
                   t->lossyScale(),
                   town->sightCentre,
                   town->sightHalfExtents};
    static SightInputs last{};
    static bool known = false, answer = true;
    if (!known || !(in == last)) {
        engine::Vec3 s = in.townScale;
        // The absolute scale keeps the half extents positive for a mirrored town, where a negative
        // one would swap the box's sides.
        engine::Vec3 half{std::fabs(s.x) * in.sightHalfExtents.x, std::fabs(s.y) * in.sightHalfExtents.y,
                          std::fabs(s.z) * in.sightHalfExtents.z};
        // The box turned with the town: its world bounds are the rotated extents' absolute sums.
        engine::Vec3 ax = in.townRotation * engine::Vec3{half.x, 0, 0};
        engine::Vec3 ay = in.townRotation * engine::Vec3{0, half.y, 0};
        engine::Vec3 az = in.townRotation * engine::Vec3{0, 0, half.z};
        // At scale 1, a town turned 90 degrees about y takes extents 17, 5, 10 to 10, 5, 17, and
        // the margin makes them 18, 13, 25.
        engine::Vec3 world{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x) + kMargin,
                           std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y) + kMargin,
                           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z) + kMargin};
        answer = MayShow(*camera, t->TransformPoint(in.sightCentre), world);
    }
    last = in;
    known = true;
    shown_ = answer;
}

void TownBuildingLook::Update() {
    if (!TownSight::Shown()) return;
    auto* building = GetComponent<TownBuilding>();
    Town* town = GetComponentInParent<Town>();
    if (!building || !town || building->curGridIdx < 0) return;
    // A grade below 1 is drawn as 1, so the height never drops under baseHeight. With the default
    // values grade 4 gives 1.5 + 0.35 x 3 = 2.55.
    int g = std::max(TownRecord::Info(town->curTownIdx, building->curGridIdx).grade, 1);
    float height = baseHeight + step * static_cast<float>(g - 1);
    if (engine::ShapeRenderer* b = body.get()) b->size.y = height;
    if (engine::ShapeRenderer* r = roof.get()) r->heightAboveGround = height + roofGap;
    if (engine::ShapeRenderer* label = grade.get()) label->glyph = std::to_string(g);
    float top = height + roofGap;
    if (engine::SpriteRenderer* p = picture.get(); p && !pictures.empty()) {
        // With gradesPerPicture 3 and four pictures, grades 1 to 3 take picture 0, grades 4 to 6
        // picture 1, and grade 20 the last. The inner max prevents a division by zero, and the
        // empty test above keeps size() - 1 from wrapping round.
        size_t tier =
            std::min(static_cast<size_t>((g - 1) / std::max(gradesPerPicture, 1)), pictures.size() - 1);
        const std::shared_ptr<engine::Sprite>& shown = pictures[tier];
        p->sprite = shown;
        // By default the width runs from 4 at grade 1 to 6 at grade 11 and stays there.
        float width = pictureWidth * (1 + pictureGrowth * static_cast<float>(std::min(g - 1, growthGrades)));
        float aspect = shown->width() > 0 ? shown->height() / shown->width() : 1;
        p->size = {width, width * aspect};
        // The mark now has to clear the picture's height rather than the roof's.
        top = width * aspect;
        if (engine::ShapeRenderer* b = body.get()) b->visible = false;
        if (engine::ShapeRenderer* r = roof.get()) r->visible = false;
    }
    if (engine::ShapeRenderer* m = mark.get()) {
        m->visible = building->activeReward;
        m->heightAboveGround = top + 1.2f;
    }
}

void TownPlotLook::Update() {
    if (!TownSight::Shown()) return;
    Town* t = town.get();
    if (!t) return;
    // Read again each frame, so a hall upgrade lights its plot without a call from anywhere. With
    // three usable slots, plots 0 to 2 are lit.
    int usable = t->UsableSlots();
    for (size_t i = 0; i < plots.size(); ++i) {
        if (engine::ShapeRenderer* p = plots[i].get()) p->color = static_cast<int>(i) < usable ? lit : dim;
    }
}

}  // namespace legion
