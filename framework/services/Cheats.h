#pragma once

// The developer cheats' switch. Without the developer tools it is a constant
// off and nothing can switch it on; the operations themselves
// (services/devtools) are only built with the developer tools.
class Cheats {
public:
#ifdef BRAMBLEHOLT_DEV_TOOLS
    // While true the buy path skips its purchase test and applies negative amounts as 0.
    static bool FreePurchases();
    static void SetFreePurchases(bool value);
    static void ToogleFreePurchases() { SetFreePurchases(!FreePurchases()); }
#else
    static constexpr bool FreePurchases() { return false; }
    static void SetFreePurchases(bool) {}
#endif
    // Called every frame by App.
    static void UpdateCheats() {}
};
