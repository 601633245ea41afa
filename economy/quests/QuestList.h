#pragma once

#include <memory>
#include <string>
#include <vector>

class Modification;

// What a claim shows and reports outside the model; bound by the quest screen.
class IQuestFeedback {
public:
    virtual ~IQuestFeedback() = default;
    // The reward flying in from the claim button.
    virtual void FlyRewardIcons(const std::string& resourceId, int count) = 0;
    // The quest-collected event of the profile.
    virtual void SendQuestCollected(const std::string& questId) = 0;
    virtual void PlayClickSound() = 0;
};

// The open quests of the home screen: which are listed, in what order, and
// the claim. The screen's list cells show these entries and call Claim.
class QuestList {
public:
    static constexpr int MaxQuests = 5;

    struct Entry {
        std::shared_ptr<Modification> Quest;
        // The quest could be claimed when last shown.
        bool IsReadyToUse = false;
    };

    // A "Quests" modification whose activation rules pass.
    static bool NeedProcessThisObject(Modification& row);
    // Highest priority first; equal priorities by quest number as text,
    // highest first. A quest without a place in the quests table goes last.
    static void PostprocessFoundItems(std::vector<std::shared_ptr<Modification>>& items);
    // The quest is claimed: its "!" + id item is above 0.
    static bool IsClaimed(const Modification& quest);
    // The first resource the quest pays (not its own "!" item), and how much.
    static bool RewardOf(const Modification& quest, std::string& resourceId, float& amount);

    // A quest tapped before the tutorial started opens the buildings tab.
    // True when it did: the caller refreshes the tab bar.
    static bool ShowBuildingsTab();

    // One refresh from a query result (any rows; only the listed quests are
    // kept): listed quests keep their place and are shown again, quests that
    // left the result go, and new unclaimed ones are appended up to MaxQuests.
    void ProcessQueryResult(const std::vector<std::shared_ptr<Modification>>& result);
    // Every "Quests" modification of the table, refreshed.
    void Refresh();

    // Only for a ready entry. The click sounds, the quest's buy path runs
    // (the requirement is tested again) and the entry leaves the list; only a
    // claim that paid out flies the reward and sends the collected event. An
    // entry whose claim failed comes back at the next refresh.
    bool ClaimButtonPressed(const std::string& questId, IQuestFeedback* feedback);

    const std::vector<Entry>& Entries() const { return entries; }

private:
    static void Show(Entry& entry);

    std::vector<Entry> entries;
};
