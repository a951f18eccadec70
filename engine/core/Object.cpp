// Object identity: creation ids and lifetime blocks.
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;

// Every object makes a lifetime block (with its shared counts), more often than anything else is
// made: the blocks come from the engine's slots, side by side for the liveness checks.
std::shared_ptr<Lifetime> NewLifetime() {
    return std::allocate_shared<Lifetime>(detail::SlotAllocator<Lifetime>{});
}
}  // namespace

Object::Object() : life_(NewLifetime()), id_(g_nextId++) {
    life_->object = this;
}

Object::Object(const Object&) : Object() {}

Object::Object(Placeholder) : life_(NewLifetime()), id_(0) {
    life_->object = this;
    life_->alive = false;
}

Object::~Object() {
    life_->alive = false;
    life_->object = nullptr;
}

}  // namespace engine
