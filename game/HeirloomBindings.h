#pragma once

namespace Bootstrap {
class BindingTable;
}

namespace Game {

// The heirloom model, its services, factories and rules, and the profile's
// adapter over them, each in its installer slot.
void ProvideHeirloomBindings(Bootstrap::BindingTable& table);

}  // namespace Game
