#pragma once

// The developer cheats. Without the developer tools they are off and cannot be switched on.
class Cheats {
public:
    // While true the buy path skips its purchase test and applies negative amounts as 0.
    static bool FreePurchases();
    // Ignored without the developer tools.
    static void SetFreePurchases(bool value);
    // Called every frame by App; nothing to do yet.
    static void UpdateCheats() {}
};
