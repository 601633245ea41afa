#pragma once

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace engine::reflect

enum class ArrowTypes { NewItem = 0, ClaimQuest = 1, ClaimQuestArrow = 2 };
void DescribeEnum(engine::reflect::EnumBuilder<ArrowTypes>& e);

// The "new" badge: an image with a short text on it.
class BaseNewIcon : public engine::Component {
public:
    ArrowTypes ArrowType = ArrowTypes::NewItem;
    engine::Handle<engine::Image> imageComp;
    engine::Handle<engine::Text> textComp;
    std::string newTextLoc = "New_loc";
    std::string claimTextLoc = "Claim_title_loc";

    bool IsShown() const;
    void SetTextNotification(ArrowTypes type);
    // Shows the badge; a badge missing its image or text stays as it is.
    void Activate();
    virtual void Deactivate();

    static void Describe(engine::reflect::TypeBuilder<BaseNewIcon>& type);
};

// A badge that can also burst into particles (a tab that just unlocked).
class NewIconWithParticles : public BaseNewIcon {
public:
    // Filled in code, or taken from the object's children when it wakes without any.
    std::vector<engine::Handle<engine::ParticleSystem>> particles;

    bool IsActivated() const { return isActivated; }
    void ActivateWithParticles();
    void ActivateOnlyParticles();
    void ActivateOnlyNewIcon();
    void Deactivate() override;

    static void Describe(engine::reflect::TypeBuilder<NewIconWithParticles>& type);

protected:
    void Awake() override;
    void Start() override { isActivated = true; }

private:
    void SetParticles(bool play);
    bool isActivated = false;
};
