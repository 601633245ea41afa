#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Services {

// The first-purchase reports the inventory makes.
class ITracking {
public:
    virtual ~ITracking() = default;
    virtual void Init() {}
    virtual void Update() {}
    virtual void BoughtFirstHouse() = 0;
    virtual void BoughtFirstLibrary() = 0;
    virtual void BoughtFifthLibrary() = 0;
};

// A milestone service (an attribution or marketing SDK) the hub forwards to.
class ITrackingService {
public:
    virtual ~ITrackingService() = default;
    virtual void TutorialEvent(const std::string& step) = 0;
    virtual void SocialConnect() = 0;
    virtual void SocialFriendInvite() = 0;
    virtual void FifteenMinutesPlayed() = 0;
    virtual void ThreeDaysPlayed() = 0;
    virtual void Purchase(const std::string& amount, const std::string& currency) = 0;
    virtual void SocialShare() = 0;
    // The inventory's milestones; no service of the Part's list has them.
    virtual void BoughtFirstHouse() {}
    virtual void BoughtFirstLibrary() {}
    virtual void BoughtFifthLibrary() {}
};

}  // namespace Services

// The static entry the game calls; it forwards to the installed tracker, a
// stand-in that logs the reports until the outside services bring theirs.
class Tracking {
public:
    static void Init();
    static void Update();
    static void BoughtFirstHouse();
    static void BoughtFirstLibrary();
    static void BoughtFifthLibrary();

    // The purchaser's report: the localized price text and the currency code.
    static void SendPurchaseEvent(const std::string& amount, const std::string& currency);
    static void SendTutorialEvent(const std::string& step);
    static void SendSocialConnect();
    static void SendSocialFriendInvite();
    static void SendSocialShare();

    // Null puts the stand-in back.
    static void SetTracker(std::unique_ptr<Services::ITracking> tracker);
    // Replaces the services every call is forwarded to (not owned; none at start).
    static void AddServices(std::vector<Services::ITrackingService*> services);
};
