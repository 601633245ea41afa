/*
 * Defines the quest table's constructor and destructor and registers the keeper.
 */
#include "economy/quests/QuestsKeeper.h"

QuestsKeeper::QuestsKeeper(Token) {}
QuestsKeeper::~QuestsKeeper() = default;

REGISTER_KEEPER(QuestsKeeper);
