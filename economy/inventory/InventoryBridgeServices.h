#pragma once

#include <string>
#include <vector>

class EffectResults;

// The services of later layers that ordinary inventory changes reach through
// the bridge. Each is bound on the bridge at start-up; an unbound one is
// skipped.

// The saved profile.
class IInventoryProfile {
public:
    virtual ~IInventoryProfile() = default;
    virtual void AddTotalKnowledgeSpent(float amount) = 0;
    // Null while the profile has no list.
    virtual const std::vector<std::string>* CompletedQuests() = 0;
    // Appends the quest to the list and reports it to the backend.
    virtual void AddQuestCompleteEvent(const std::string& questId) = 0;
};

// The analytics reports of early milestones.
class IInventoryTracking {
public:
    virtual ~IInventoryTracking() = default;
    virtual void TrackFirstHouse() = 0;
    virtual void TrackFirstLibrary() = 0;
    virtual void TrackFifthLibrary() = 0;
};

class IInventorySounds {
public:
    virtual ~IInventorySounds() = default;
    virtual void PlayDiamondSound() = 0;
};

// The production tick's last integrated results.
class IInventoryProduction {
public:
    virtual ~IInventoryProduction() = default;
    // Null before the first tick.
    virtual const EffectResults* LastStepResults() = 0;
};
