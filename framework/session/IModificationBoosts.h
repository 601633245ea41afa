#pragma once

#include <string>

#include "engine/core/DateTime.h"

namespace Session {

// The building boosts the 60 s routine may offer.
class IModificationBoosts {
public:
    virtual ~IModificationBoosts() = default;
    // A modification with this id exists, has a resource boost id and
    // activates through an "Add" effect.
    virtual bool CanBoost(const std::string& id) = 0;
    // Some modification has a boost running at now.
    virtual bool AnyBoostActive(engine::DateTime now) = 0;
    virtual void SetBoostAvailable(const std::string& id) = 0;
};

}  // namespace Session
