/*
 * Shows and hides a badge made of an image and a text, optionally accompanied by particle systems.
 * Activate enables both parts and then lets ArrowType choose the wording. The particle variant
 * combines that step with starting or stopping its systems, and keeps a separate isActivated flag
 * that can be true while the image is hidden.
 */
#include "ui/widgets/BaseNewIcon.h"

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/localization/LocalizedText.h"

void DescribeEnum(engine::reflect::EnumBuilder<ArrowTypes>& e) {
    e.Value("NewItem", ArrowTypes::NewItem)
        .Value("ClaimQuest", ArrowTypes::ClaimQuest)
        .Value("ClaimQuestArrow", ArrowTypes::ClaimQuestArrow);
}

// Looks at the image alone: running particles or a set isActivated do not make this true.
bool BaseNewIcon::IsShown() const {
    const engine::Image* image = imageComp.Get();
    return image && image->Enabled();
}

void BaseNewIcon::SetTextNotification(ArrowTypes type) {
    engine::Text* text = textComp.Get();
    if (!text) return;
    switch (type) {
        case ArrowTypes::NewItem: LocalizedText::SetId(text, newTextLoc); break;
        case ArrowTypes::ClaimQuest: text->SetText("!"); break;
        case ArrowTypes::ClaimQuestArrow: LocalizedText::SetId(text, claimTextLoc); break;
    }
}

void BaseNewIcon::Activate() {
    // Showing needs both parts, whereas Deactivate treats them separately, so an incomplete badge
    // can still be hidden.
    if (!imageComp || !textComp) return;
    imageComp->SetEnabled(true);
    textComp->SetEnabled(true);
    SetTextNotification(ArrowType);
}

void BaseNewIcon::Deactivate() {
    if (imageComp) imageComp->SetEnabled(false);
    if (textComp) textComp->SetEnabled(false);
}

void BaseNewIcon::Describe(engine::reflect::TypeBuilder<BaseNewIcon>& type) {
    type.Field("ArrowType", &BaseNewIcon::ArrowType)
        .Field("imageComp", &BaseNewIcon::imageComp)
        .Field("textComp", &BaseNewIcon::textComp)
        .Field("newTextLoc", &BaseNewIcon::newTextLoc)
        .Field("claimTextLoc", &BaseNewIcon::claimTextLoc);
}

void NewIconWithParticles::Awake() {
    if (!particles.empty()) return;
    for (auto* system : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        particles.emplace_back(system);
}

void NewIconWithParticles::SetParticles(bool play) {
    for (const auto& handle : particles) {
        engine::ParticleSystem* system = handle.Get();
        if (!system) continue;
        // Kept in step with the request, so a system that wakes later follows the last call and
        // not its authored setting.
        system->PlayOnAwake = play;
        if (play)
            system->Play();
        else
            system->Stop();
    }
}

void NewIconWithParticles::ActivateWithParticles() {
    Activate();
    SetParticles(true);
    isActivated = true;
}

void NewIconWithParticles::ActivateOnlyParticles() {
    SetParticles(true);
    isActivated = true;
}

void NewIconWithParticles::ActivateOnlyNewIcon() {
    Activate();
    // Also stops particles left running by an earlier activation, leaving just the badge.
    SetParticles(false);
    isActivated = true;
}

void NewIconWithParticles::Deactivate() {
    BaseNewIcon::Deactivate();
    SetParticles(false);
    isActivated = false;
}

void NewIconWithParticles::Describe(engine::reflect::TypeBuilder<NewIconWithParticles>& type) {
    // Adds no fields of its own, so particles is not described here.
    type.Base<BaseNewIcon>();
}

REGISTER_TEMPLATE_COMPONENT(BaseNewIcon);
REGISTER_TEMPLATE_COMPONENT(NewIconWithParticles);
