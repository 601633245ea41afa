#include "framework/keepers/ResourcesKeeper.h"

// Out of line, so that whatever makes the keeper links this file and with it
// the registration below.
ResourcesKeeper::ResourcesKeeper(Token) {}
ResourcesKeeper::~ResourcesKeeper() = default;

REGISTER_KEEPER(ResourcesKeeper);
