#pragma once

#include "engine/core/Component.h"

// Shows the game's version on the text element it sits on.
class AppVersionView final : public engine::Component {
public:
    void Awake() override;
};
