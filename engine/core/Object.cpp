/*
 * Numbers objects from 1 upwards and turns each one's life token false on destruction.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(nextInstanceId++) {}

Object::~Object() { life_->Alive = false; }

}  // namespace engine
