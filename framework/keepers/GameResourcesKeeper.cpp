#include "framework/keepers/GameResourcesKeeper.h"

GameResourcesKeeper::GameResourcesKeeper(Token) {}
GameResourcesKeeper::~GameResourcesKeeper() = default;

REGISTER_KEEPER(GameResourcesKeeper);
