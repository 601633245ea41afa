#pragma once

#include <set>
#include <string>

namespace Purchasing {

// The store transactions already granted, kept under a preference key of
// their own so a purchase the store reports twice, in this run or after a
// restart, is granted once. Main thread only.
class GrantedPurchases {
public:
    static constexpr const char* PrefsKey = "GrantedPurchaseTransactions";

    bool Contains(const std::string& transactionId);
    // Written to the preferences without flushing: the profile's save that
    // follows a grant flushes both together.
    void Add(const std::string& transactionId);
    void Remove(const std::string& transactionId);

private:
    void LoadOnce();
    void Write() const;

    std::set<std::string> ids;
    bool loaded = false;
};

}  // namespace Purchasing
