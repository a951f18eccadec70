// Component: a part attached to a GameObject; Behaviour: a component with lifecycle hooks and routines.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;
struct RoutineState;
struct ComponentTypeInfo;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& o);
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const { return ownerTransform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // Lookups on the owning object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // A disabled component is skipped by its system (a disabled collider is not found by queries).
    bool enabled() const { return enabled_; }
    virtual void SetEnabled(bool value) { enabled_ = value; }

    const ComponentTypeInfo* typeInfo() const { return typeInfo_; }

  protected:
    explicit Component(Placeholder p) : Object(p) {}

  private:
    friend class GameObject;
    friend class EngineAccess;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    const bool* ownerActive_ = nullptr;    // the owner's activeInHierarchy, read without the GameObject type
    Transform* ownerTransform_ = nullptr;  // the owner's transform, which an object keeps for life
    const ComponentTypeInfo* typeInfo_ = nullptr;
    unsigned long long attachSerial_ = 0;  // attach order across the program (orders the type registries)

  protected:
    bool enabled_ = true;
};

// Hook mask bits: which update hooks a Behaviour type overrides, known at AddComponent time.
enum HookBits : unsigned {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& o);
    ~Behaviour() override;

    // Lifecycle, called by the engine (never call them yourself):
    // Awake once, when the object is first active (inside Instantiate or AddComponent);
    // OnEnable/OnDisable as the behaviour becomes active-and-enabled or stops being so;
    // Start once before the behaviour's first step, after the code that created it has returned;
    // FixedUpdate each physics step, Update and LateUpdate each frame; OnDestroy once at Destroy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    void SetEnabled(bool value) override;
    // Enabled, alive and on an object active in the hierarchy; kept current by every change of the
    // three, so that the engine's passes read one flag.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    // Starts a routine owned by this behaviour; it runs at once up to its first wait. A behaviour
    // whose object is inactive cannot start routines (logged, returns an empty handle). Routines stop
    // when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines() {
        if (!routines_.empty()) StopRoutines();
    }
    // Number of this behaviour's routines that have not finished (for tests and diagnostics).
    int RunningRoutineCount() const;

    bool started() const { return started_; }

  protected:
    explicit Behaviour(Placeholder p) : Component(p) { enabled_ = false; }

  private:
    friend class GameObject;
    friend class EngineAccess;
    void StopRoutines();
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool activeAndEnabled_ = false;  // see isActiveAndEnabled (EngineAccess::Restate)
    bool listed_ = false;            // in the engine's update lists of its hooks (from its start on)
    size_t listAt_[3] = {};  // places in the engine's fixed, update and late lists (where it has the hook)
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
