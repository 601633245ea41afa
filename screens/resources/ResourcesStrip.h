#pragma once

namespace engine {
class GameObject;
}

// Puts the resources strip under the main screen's top bar and moves the
// windows down to make room. Call before the scene is injected. False when the
// screen or the template is missing.
bool InstallResourcesPanel(engine::GameObject& mainScreen);
