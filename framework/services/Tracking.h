#pragma once

#include <memory>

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

    // Null puts the stand-in back.
    static void SetTracker(std::unique_ptr<Services::ITracking> tracker);
};
