#pragma once

#include <string>

namespace fuzz {

// A profile handler over the real inventory, with the project's own game
// data loaded and a clock that stands still, so two snapshots of an
// unchanged profile are equal.
void SetUpProfile();
// The profile as a save would write it, with the inventory and the date of
// the last upload: what a refused load must leave as it found it.
std::string ProfileState();
// Reads a profile text as the start-up and the server-copy loads do; a
// refused text is checked to have changed nothing.
void LoadProfileChecked(const std::string& text);

}  // namespace fuzz
