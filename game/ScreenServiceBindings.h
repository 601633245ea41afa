#pragma once

namespace engine::di {
class Container;
}

namespace Game {

// The services the feature windows hand to their detail panels.
void BindScreenServices(engine::di::Container& c);

}  // namespace Game
