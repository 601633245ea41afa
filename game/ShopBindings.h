#pragma once

namespace engine::di {
class Container;
}

namespace Game {

// The shop's store, ads and main-screen services.
void BindShopServices(engine::di::Container& c);

}  // namespace Game
