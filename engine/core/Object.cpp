// Object identity: creation ids and lifetime blocks.
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<Lifetime>()), id_(g_nextId++) {
    life_->object = this;
}

Object::Object(const Object&) : Object() {}

Object::Object(Placeholder) : life_(std::make_shared<Lifetime>()), id_(0) {
    life_->object = this;
    life_->alive = false;
}

Object::~Object() {
    life_->alive = false;
    life_->object = nullptr;
}

}  // namespace engine
