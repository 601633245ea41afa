/*
 * Keeps the free-purchases switch, off at start, for developer-tools builds only.
 */
#include "framework/services/Cheats.h"

#ifdef BRAMBLEHOLT_DEV_TOOLS
namespace {
bool freePurchases = false;
}

bool Cheats::FreePurchases() { return freePurchases; }

void Cheats::SetFreePurchases(bool value) { freePurchases = value; }
#endif
