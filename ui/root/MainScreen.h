#pragma once

namespace engine {
class GameObject;
}

// The resources path of the main screen's template.
inline constexpr const char* MainScreenTemplate = "GUI/MainScreen";

// The main screen (top bar, window host, tab bar, popup layers) as a root of
// the scene being built; null, logged, when its template is missing.
engine::GameObject* BuildMainScreen();
