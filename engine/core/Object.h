// Base of every engine object with an identity that can be destroyed: GameObject and Component.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object;

// Shared control block: outlives the object so that handles can tell that it is gone.
struct Lifetime {
    Object* object = nullptr;
    bool alive = true;
};

class Object {
  public:
    Object();
    // A copy is a new object with its own identity (used when cloning components).
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // False from the moment Destroy() is called on this object (or on its owner).
    bool IsAlive() const { return life_->alive; }
    // Creation order across the whole program; later objects have larger ids.
    uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<Lifetime>& life() const { return life_; }

  protected:
    // A stand-in without an identity of its own (no id taken), dead from the start.
    struct Placeholder {};
    explicit Object(Placeholder);

  private:
    friend class EngineAccess;
    void MarkDead() { life_->alive = false; }

    std::shared_ptr<Lifetime> life_;
    uint64_t id_;
};

}  // namespace engine
