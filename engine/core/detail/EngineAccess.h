// Internal access between the engine's core files (not for game code).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class EngineAccess {
  public:
    static Engine::Impl& Impl();
    static bool HasEngine();

    // Object creation and lifecycle.
    static GameObject* NewObject(std::string name, Transform* parent, Scene* scene);
    static void Attached(GameObject& go, Component& c);
    static void ActivateBehaviour(Behaviour& b);
    static void DeactivateBehaviour(Behaviour& b);
    static void DestroyObject(GameObject& go);
    static void DestroyComponent(Component& c);
    static void QueueStart(Behaviour& b);
    static void FlushStarts();
    static void TickFrame(Engine& e, double realDelta);

    // Prefab construction: activation hooks wait until the outermost build ends.
    static void BeginConstruction();
    static void EndConstruction();
    static bool Constructing();
    static void RecordConstructed(GameObject& go);

    static void Kill(Object& o) { o.MarkDead(); }
    static void Release();
    static void DestroyAll(Scene& scene);
    static void MoveToScene(GameObject& root, Scene& scene);
    static std::vector<std::unique_ptr<GameObject>>& SceneObjects(Scene& s) { return s.objects_; }
    static std::vector<std::unique_ptr<Component>>& Components(GameObject& g) { return g.components_; }
    static void SetOwner(Component& c, GameObject* g, const ComponentTypeInfo* info) {
        c.owner_ = g;
        c.typeInfo_ = info;
    }
    static bool& Destroying(GameObject& g) { return g.destroying_; }
    static Transform*& ParentLink(Transform& t) { return t.parent_; }
    static std::vector<Transform*>& ChildLinks(Transform& t) { return t.children_; }
};

}  // namespace engine
