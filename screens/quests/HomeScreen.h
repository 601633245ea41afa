#pragma once

namespace engine {
class GameObject;
}

// Puts the home window into the main screen in place of the window host's
// empty quest window, and ties it to the bars it hides. Call before the scene
// is injected. False when the screen or the template is missing.
bool InstallQuestsWindow(engine::GameObject& mainScreen);
