// CanvasGroup: alpha, interactivity and raycast blocking for an element and everything below it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // groups above this one do not apply

    // Effective values for an object from the enabled groups on it and its parents: alpha multiplies;
    // interactable and blocksRaycasts need every group to allow them.
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
};

// RectMask2D: children are drawn and hit only inside this element's rectangle.
class RectMask2D : public Behaviour {};

}  // namespace engine
