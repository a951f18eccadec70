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
    // A behaviour about to start joins the update lists of its hooks at its attach serial's place, so
    // each list holds the started behaviours in attach order.
    static void ListHooks(Behaviour& b);
    static void FlushStarts();
    static void TickFrame(Engine& e, double realDelta);

    // Prefab construction: activation hooks wait until the outermost build ends.
    static void BeginConstruction();
    static void EndConstruction();
    static bool Constructing();
    static void RecordConstructed(GameObject& go);

    static void Kill(Object& o) { o.MarkDead(); }
    static void Release();
    // Stands where a released behaviour was in the update lists: disabled and dead, so the loops pass
    // over it as they pass over a destroyed one.
    static Behaviour* ReleasedMark();
    static void DestroyAll(Scene& scene);
    static void MoveToScene(GameObject& root, Scene& scene);
    static std::vector<std::unique_ptr<GameObject>>& SceneObjects(Scene& s) { return s.objects_; }
    static ComponentList& Components(GameObject& g) { return g.components_; }
    static void SetOwner(Component& c, GameObject* g, const ComponentTypeInfo* info) {
        static unsigned long long nextSerial = 1;
        c.owner_ = g;
        c.ownerActive_ = g ? &g->activeInHierarchy_ : nullptr;
        c.ownerTransform_ = g ? g->transform_ : nullptr;
        c.typeInfo_ = info;
        c.attachSerial_ = nextSerial++;
        if (info && info->isBehaviour) Restate(static_cast<Behaviour&>(c));
    }
    // After a change of a behaviour's enabled flag, its life or its object's activity: brings its
    // isActiveAndEnabled() and its update list entries up to date.
    static void Restate(Behaviour& b) {
        const bool now = b.enabled_ && b.IsAlive() && b.ownerActive_ && *b.ownerActive_;
        if (now == b.activeAndEnabled_) return;
        b.activeAndEnabled_ = now;
        if (b.listed_) RestateEntries(b);
    }
    static void RestateEntries(Behaviour& b);
    static unsigned long long AttachSerial(const Component& c) { return c.attachSerial_; }
    // Type registries (TypeRegistry.cpp): a component joins the registries of its type's queried
    // bases when attached and leaves them when released.
    static void FileComponent(Component& c);
    // Before release frees them: the components of dead objects and the dead components of living
    // owners (`owners` without repeats).
    static void UnfileReleased(const std::vector<GameObject*>& objects,
                               const std::vector<GameObject*>& owners);
    static bool& Destroying(GameObject& g) { return g.destroying_; }
    static Transform*& ParentLink(Transform& t) { return t.parent_; }
    static std::vector<Transform*>& ChildLinks(Transform& t) { return t.children_; }
};

}  // namespace engine
