#include "framework/services/Cheats.h"

namespace {
bool freePurchases = false;
}

bool Cheats::FreePurchases() { return freePurchases; }

void Cheats::SetFreePurchases([[maybe_unused]] bool value) {
#ifdef BRAMBLEHOLT_DEV_TOOLS
    freePurchases = value;
#endif
}
