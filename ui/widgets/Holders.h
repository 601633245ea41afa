#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// Passive holders of scene references, read by their screens.

// A found resource: its name, icon and amount (quest rows, battle results, rewards).
class FoundResourceLabel : public engine::Component {
public:
    engine::Handle<engine::Text> resources;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> ammount;

    static void Describe(engine::reflect::TypeBuilder<FoundResourceLabel>& type);
};

class BaseKeeperView : public engine::Component {
public:
    std::string KeeperName;

    static void Describe(engine::reflect::TypeBuilder<BaseKeeperView>& type);
};

class KeeperListView : public engine::Component {};

// Marks a claim button.
class ClaimButton : public engine::Component {};
