#pragma once

namespace Bootstrap {
class BindingTable;
}

namespace Network {

// Gives the installers' slots of the network layer, the login, the sign-in
// providers and the scene flow their binders. Call once at start-up, before
// the installers run.
void ProvideNetworkBindings(Bootstrap::BindingTable& table);

}  // namespace Network
