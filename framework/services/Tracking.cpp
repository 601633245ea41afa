/*
 * Passes game milestones to two kinds of receiver: one installed tracker, which logs by default,
 * and a replaceable list of services. The three first-purchase reports go to the tracker and then
 * to the services. Init and Update reach the tracker alone, and the Send calls reach the services
 * alone. Both receivers sit in function-local statics, so a report made early still finds them
 * built.
 */
#include "framework/services/Tracking.h"

#include "engine/core/Debug.h"

namespace {

// Init and Update stay the empty defaults of ITracking.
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

std::vector<Services::ITrackingService*>& Services_() {
    static std::vector<Services::ITrackingService*> services;
    return services;
}

template <typename F>
void Forward(F call) {
    // A service may replace the list while told.
    const std::vector<Services::ITrackingService*> snapshot = Services_();
    // Null entries are skipped. The snapshot copies pointers, not services, so a service must stay
    // alive until the round ends.
    for (Services::ITrackingService* service : snapshot)
        if (service) call(*service);
}

}  // namespace

void Tracking::Init() { Current()->Init(); }
void Tracking::Update() { Current()->Update(); }
void Tracking::BoughtFirstHouse() {
    Current()->BoughtFirstHouse();
    Forward([](Services::ITrackingService& s) { s.BoughtFirstHouse(); });
}
void Tracking::BoughtFirstLibrary() {
    Current()->BoughtFirstLibrary();
    Forward([](Services::ITrackingService& s) { s.BoughtFirstLibrary(); });
}
void Tracking::BoughtFifthLibrary() {
    Current()->BoughtFifthLibrary();
    Forward([](Services::ITrackingService& s) { s.BoughtFifthLibrary(); });
}
void Tracking::SendPurchaseEvent(const std::string& amount, const std::string& currency) {
    // Capturing by reference works because Forward makes its calls before it returns.
    Forward([&](Services::ITrackingService& s) { s.Purchase(amount, currency); });
}
void Tracking::SendTutorialEvent(const std::string& step) {
    Forward([&](Services::ITrackingService& s) { s.TutorialEvent(step); });
}
void Tracking::SendSocialConnect() {
    Forward([](Services::ITrackingService& s) { s.SocialConnect(); });
}
void Tracking::SendSocialFriendInvite() {
    Forward([](Services::ITrackingService& s) { s.SocialFriendInvite(); });
}
void Tracking::SendSocialShare() {
    Forward([](Services::ITrackingService& s) { s.SocialShare(); });
}
void Tracking::AddServices(std::vector<Services::ITrackingService*> services) { Services_() = std::move(services); }

// The tracker in place before is destroyed here, so keep no pointer to it across this call.
void Tracking::SetTracker(std::unique_ptr<Services::ITracking> tracker) {
    Current() = tracker ? std::move(tracker) : std::make_unique<StandInTracking>();
}
