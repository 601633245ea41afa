#pragma once

namespace engine::di {
class Container;
}

namespace Game {

// What the market and the docks windows need of the profile, the popups and the sounds.
void BindTradeScreenServices(engine::di::Container& c);

}  // namespace Game
