#include "framework/services/Tracking.h"

#include "engine/core/Debug.h"

namespace {

class StandInTracking : public Services::ITracking {
public:
    void BoughtFirstHouse() override { engine::Debug::Log("[Tracking] first house bought"); }
    void BoughtFirstLibrary() override { engine::Debug::Log("[Tracking] first library bought"); }
    void BoughtFifthLibrary() override { engine::Debug::Log("[Tracking] fifth library bought"); }
};

std::unique_ptr<Services::ITracking>& Current() {
    static std::unique_ptr<Services::ITracking> tracker = std::make_unique<StandInTracking>();
    return tracker;
}

}  // namespace

void Tracking::Init() { Current()->Init(); }
void Tracking::Update() { Current()->Update(); }
void Tracking::BoughtFirstHouse() { Current()->BoughtFirstHouse(); }
void Tracking::BoughtFirstLibrary() { Current()->BoughtFirstLibrary(); }
void Tracking::BoughtFifthLibrary() { Current()->BoughtFifthLibrary(); }

void Tracking::SetTracker(std::unique_ptr<Services::ITracking> tracker) {
    Current() = tracker ? std::move(tracker) : std::make_unique<StandInTracking>();
}
