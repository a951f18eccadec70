// UIOverlayLv: makes and keeps the level labels of placed squads, by hero key.
#pragma once

#include <map>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace legion {

class OverlayLv;

// Sits on an overlay root like OverlayHPManager's; labels project through the field camera of
// OverlayHPManager.
class UIOverlayLv : public engine::Behaviour {
  public:
    UIOverlayLv() = default;
    // Out of line: copying the links needs the complete linked types.
    UIOverlayLv(const UIOverlayLv& o);

    // The singleton; the last one to wake wins.
    static inline engine::Ref<UIOverlayLv> instance;

    std::map<int, engine::Ref<OverlayLv>> overlayDic;  // by the squad's UnitSet cur.unitKeynum
    const engine::Prefab* overlayhp = nullptr;         // scene value: the label template
    engine::Ref<engine::Camera> curCamara;             // held, not used
    engine::Color empty{}, player{}, enemy{};          // held, not used

    void Awake() override;

    // A label following the squad root `root`, recorded under its hero key (replacing an earlier
    // label under that key); nullptr (logged) without a template or a UnitSet on root.
    OverlayLv* MakeOverLayHP(engine::GameObject* root);
    // Redraws the label of hero `key`; nothing for -1 or a key without a label.
    void UpdateInfo(int key);
    OverlayLv* GetOverlayLv(int key) const;
    // Forgets every label and destroys the labels under the manager.
    void InitOverLay();
};

}  // namespace legion
