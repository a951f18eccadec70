// Base of every engine object with an identity that can be destroyed: GameObject and Component.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/core/detail/SlotHeap.h"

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

    // Objects and components are made and freed by the thousand in a battle: they come from the
    // engine's size-class slots (the sized delete gets the object's own size through the virtual
    // destructor). Over-aligned types and placement forms go to the global ones.
    static void* operator new(std::size_t size) { return detail::TakeSlot(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::GiveSlot(p, size); }
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
        ::operator delete(p, a);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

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
