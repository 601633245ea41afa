#pragma once

namespace Session {

// The heirloom slots, as start-up readies them.
class IHeirloomSlotService {
public:
    virtual ~IHeirloomSlotService() = default;
    virtual void InitiateSlotService() = 0;
};

}  // namespace Session
