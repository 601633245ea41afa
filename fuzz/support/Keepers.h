#pragma once

#include <string>

namespace fuzz {

// Every keeper's rows as keeper JSON, one keeper after another by class name:
// what a refused read must leave as it found it.
std::string KeepersState();
// Reads the project's own game data into the keepers; false when it cannot.
bool LoadProjectGameData();
// Puts every keeper back to the rows it held the first time this was called.
void RestoreKeepers();

}  // namespace fuzz
