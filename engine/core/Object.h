#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Shared with every weak handle to an object; reads false once the object is gone.
struct ObjectLife {
    bool Alive = true;
};

// Base of everything the engine destroys on its own schedule (game objects,
// components, scenes): gives it an id and the life token weak handles watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return instanceId_; }
    const std::shared_ptr<ObjectLife>& LifeToken() const { return life_; }

protected:
    // Handles read null from here on, before the memory goes.
    void MarkDead() { life_->Alive = false; }

private:
    std::shared_ptr<ObjectLife> life_;
    uint64_t instanceId_;
};

}  // namespace engine
