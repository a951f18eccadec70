// UIOverlayLv: label creation, lookup and removal.
#include "game/ui/UIOverlayLv.h"

#include <vector>

#include "engine/core/Debug.h"
#include "game/battle/UnitSet.h"
#include "game/ui/OverlayLv.h"

namespace legion {

// Creates level labels as children of this object and indexes them by the squad's unitKeynum.
// UpdateInfo looks a label up by that key to redraw it, and InitOverLay empties both the index and
// the children.
UIOverlayLv::UIOverlayLv(const UIOverlayLv& o) = default;

void UIOverlayLv::Awake() {
    instance = this;
}

OverlayLv* UIOverlayLv::MakeOverLayHP(engine::GameObject* root) {
    UnitSet* set = root ? root->GetComponent<UnitSet>() : nullptr;
    if (!overlayhp || !set) {
        engine::Debug::LogWarning("UIOverlayLv: no label template or squad; no label made");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*overlayhp, transform());
    OverlayLv* label = go ? go->GetComponent<OverlayLv>() : nullptr;
    if (!label) {
        engine::Debug::LogWarning("UIOverlayLv: label template '{}' has no OverlayLv", overlayhp->name);
        if (go) engine::Destroy(go);
        return nullptr;
    }
    label->SetUnit(root);
    // A second label under the same key takes over the entry only; the earlier object stays a
    // child until InitOverLay.
    overlayDic[set->cur.unitKeynum] = label;
    return label;
}

void UIOverlayLv::UpdateInfo(int key) {
    if (key == -1) return;
    if (OverlayLv* label = GetOverlayLv(key)) label->UpdateLvInfo();
}

OverlayLv* UIOverlayLv::GetOverlayLv(int key) const {
    auto it = overlayDic.find(key);
    return it != overlayDic.end() ? it->second.get() : nullptr;
}

void UIOverlayLv::InitOverLay() {
    overlayDic.clear();
    // The list is a local copy, so destroying children does not disturb the loop. Every child
    // goes, including labels no longer in the index.
    std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) engine::Destroy(child->gameObject());
}

}  // namespace legion
