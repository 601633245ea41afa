#pragma once

#include <memory>
#include <string>
#include <vector>

class Modification;

// What a purchase newly unlocks (for the new-items popup and the tab bar), and
// whether a quest waits to be claimed.
class ModificationsSeekerService {
public:
    using Rows = std::vector<std::shared_ptr<Modification>>;

    // The direct list, then the indirect one, without repeats.
    static Rows GetTechUnlockedModifications(const std::string& name);
    // Rows gated by "activation" rules on name itself.
    static Rows GetDirectUnlockedModifications(const std::string& name);
    // Rows gated by the unlock flags ("!Buildings_tab") the purchase sets.
    static Rows GetIndirectUnlockedModifications(const std::string& name);
    // Some unclaimed quest can be claimed and is shown. The argument is unused.
    static bool GetClaimedQuests(const std::string& name);
    // First occurrence kept.
    static Rows RemoveDublications(const Rows& list);
};
