/*
 * Fills and runs the screens shown when the player reaches a new age: two panels, a celebration
 * animation and the popups. They take the age from the shared Age instance whenever they are
 * enabled or played, so they keep no copy that could go stale. The celebration runs in a fixed
 * order: setup hides it, StartPlaying starts the clip, the clip's event calls SunAnimationEnds,
 * and the fade that follows raises AgeAnimationEndsAction. UI parts are reached through handles
 * and checked before use, so a part that is not there is skipped.
 */
#include "screens/ages/AgePanels.h"

#include "economy/ages/Age.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TexturePixels.h"
#include "engine/text/NumberFormatter.h"
#include "engine/ui/Sprite.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "ui/root/IUiSound.h"
#include "framework/localization/LocalizedText.h"

namespace {

// An empty list gives null, which makes the injected service optional; users of the result must
// check it.
template <typename T>
T* FirstOf(const std::vector<T*>& all) {
    return all.empty() ? nullptr : all.front();
}

std::string Localized(const std::string& id) { return LocalizationKeeper::Instance().Localize(id); }

// The current age's reward effect, or null.
std::shared_ptr<Effect> RewardEffect() {
    const auto& age = Age::Instance().CurrentAge();
    if (!age) return nullptr;
    // The chain runs from the age's id to its reward id, to the modification with that id, and
    // then to the effect named by its ActivationEffectId. A missing age or modification ends it
    // with null.
    auto reward = ModificationsKeeper::Instance().GetById(Age::RewardId(age->Id));
    return reward ? EffectsKeeper::Instance().GetById(reward->ActivationEffectId) : nullptr;
}

std::shared_ptr<engine::Sprite> AgeIcon(const Modification& age) {
    return GameResourcesKeeper::Instance().GetSpriteById(age.IconId, true, false);
}

// A namespace-scope constant is initialized when the program starts, which registers the handler
// before any clip is played. The name must match the event in the animation clip, or the title
// never fades in.
[[maybe_unused]] const bool sunEventRegistered = [] {
    engine::Animator::RegisterEventHandler<ChangeAgeAnimation>("SunAnimationEnds", &ChangeAgeAnimation::SunAnimationEnds);
    return true;
}();

}  // namespace

// What sharing does with the picture is not settled; the screen is only read.
engine::Routine ScreenShare::CaptureAtEndOfFrame() {
    // Waiting for the end of the frame lets drawing finish first; an earlier capture could miss
    // part of the picture. Each capture replaces the previous one.
    co_await engine::EndOfFrame{};
    shot = engine::ScreenCapture::Capture();
}

// ---- the first-age panel

void ChangeAgePanel::Construct(std::vector<IUiSound*> sounds) { sound = FirstOf(sounds); }

void ChangeAgePanel::Awake() {
    // Added in Awake and not in OnEnable, so showing the panel again does not add a second
    // listener and handle one click twice.
    if (engine::Button* button = shareButton.Get()) button->OnClick.AddListener([this] { ShareButtonClicked(); });
}

void ChangeAgePanel::OnEnable() {
    LocalizedText::SetId(shareText.Get(), "share_loc");
    LocalizedText::SetId(okeyText.Get(), "OkayLarge_loc");
    const std::shared_ptr<Effect> reward = RewardEffect();
    // Without a reward row for the age there is nothing to count.
    if (engine::Text* text = _rewardCountText.Get())
        text->SetText(reward ? engine::text::ToString(GetRewardForAgeAdvancement()) : std::string());
    if (engine::Image* icon = _rewardIcon.Get()) {
        // The effect's target is the resource being rewarded, and that resource supplies the icon.
        auto resource = reward ? ResourcesKeeper::Instance().GetById(reward->TargetId) : nullptr;
        icon->SetSprite(resource ? GameResourcesKeeper::Instance().GetSpriteById(resource->IconId, true, false)
                                 : nullptr);
        // With no resource the image is switched off as well as emptied, so no blank picture is
        // left beside the count.
        icon->SetEnabled(resource != nullptr);
    }
}

float ChangeAgePanel::GetRewardForAgeAdvancement() const {
    const std::shared_ptr<Effect> reward = RewardEffect();
    return reward ? reward->TargetAmount : 0.0f;
}

void ChangeAgePanel::InteractButtons(bool interactable) {
    if (engine::Button* button = okeyButton.Get()) button->SetInteractable(interactable);
    if (engine::Button* button = shareButton.Get()) button->SetInteractable(interactable);
}

void ChangeAgePanel::ShareButtonClicked() {
    engine::Debug::Log("ShareButtonClicked ShareButtonClicked");
    if (sound) sound->PlayDefaultSound();
    // The routine writes into the share member, so the picture stays readable through Share()
    // after the routine has ended.
    StartCoroutine(share.CaptureAtEndOfFrame());
}

void ChangeAgePanel::Describe(engine::reflect::TypeBuilder<ChangeAgePanel>& type) {
    // Ties each text name to its member. The sound and the share helper are left out because they
    // are set by code.
    type.Field("shareText", &ChangeAgePanel::shareText)
        .Field("okeyText", &ChangeAgePanel::okeyText)
        .Field("_rewardCountText", &ChangeAgePanel::_rewardCountText)
        .Field("_rewardIcon", &ChangeAgePanel::_rewardIcon)
        .Field("shareButton", &ChangeAgePanel::shareButton)
        .Field("okeyButton", &ChangeAgePanel::okeyButton);
}

REGISTER_TEMPLATE_COMPONENT(ChangeAgePanel);

// ---- the panel after a reset

void ChangeAgeAfterPrestigePanel::OnEnable() {
    LocalizedText::SetId(okeyText.Get(), "OkayLarge_loc");
}

void ChangeAgeAfterPrestigePanel::InteractButtons(bool interactable) {
    if (engine::Button* button = okeyButton.Get()) button->SetInteractable(interactable);
}

void ChangeAgeAfterPrestigePanel::Describe(engine::reflect::TypeBuilder<ChangeAgeAfterPrestigePanel>& type) {
    type.Field("okeyText", &ChangeAgeAfterPrestigePanel::okeyText)
        .Field("okeyButton", &ChangeAgeAfterPrestigePanel::okeyButton);
}

REGISTER_TEMPLATE_COMPONENT(ChangeAgeAfterPrestigePanel);

// ---- the celebration

void ChangeAgeAnimation::Awake() { LookUpParts(); }

// The home window may set the animation up before the object has woken.
void ChangeAgeAnimation::LookUpParts() {
    // The search runs only while a handle is empty, so every entry point can call this cheaply.
    // Both parts sit on this same object, unlike the title and name, which are described fields.
    if (!changeAgeAnimator) changeAgeAnimator = GetGameObject().GetComponent<engine::Animator>();
    if (!changeAgeImage) changeAgeImage = GetGameObject().GetComponent<engine::Image>();
}

void ChangeAgeAnimation::OnEnableSetup() {
    LookUpParts();
    engine::Animator* animator = changeAgeAnimator.Get();
    // Without an animator the method leaves at once, and the object keeps its present visibility
    // and alphas.
    if (!animator) return;
    // Stopped first, so a fade in progress cannot raise the alphas again after they are cleared.
    // Closing in mid-fade therefore also means AgeAnimationEndsAction is not raised.
    StopAllCoroutines();
    animator->SetEnabled(false);
    GetGameObject().SetActive(false);
    SetAgeImageAlpha(changeAgeImage.Get(), 0);
    SetAgeImageAlpha(newAgeTitle.Get(), 0);
    SetNameAlpha(0);
}

void ChangeAgeAnimation::Close() { OnEnableSetup(); }

void ChangeAgeAnimation::StartPlaying() {
    LookUpParts();
    // The object and its animator are switched on before Play, undoing what the setup switched
    // off. The background starts opaque, while title and name stay invisible until the sun part is
    // over.
    GetGameObject().SetActive(true);
    engine::Animator* animator = changeAgeAnimator.Get();
    if (animator) animator->SetEnabled(true);
    SetAgeImageAlpha(changeAgeImage.Get(), 1);
    SetAgeImageAlpha(newAgeTitle.Get(), 0);
    SetNameAlpha(0);
    if (animator) animator->Play("AgeChangeAnimation");
}

void ChangeAgeAnimation::SunAnimationEnds() {
    const auto& age = Age::Instance().CurrentAge();
    // The picture is found by the age's id: an id of X loads "Icons/Ages/Age Titles/X". It is
    // swapped while the title is still transparent, so the change is not seen. Without an age the
    // old picture stays and the name gets an empty id.
    if (engine::Image* title = newAgeTitle.Get(); title && age)
        title->SetSprite(engine::Resources::Load<engine::Sprite>(std::string(ageTitlePath) + age->Id));
    LocalizedText::SetId(newAgeName.Get(), age ? age->NameLocId : std::string());
    StartCoroutine(FadeInTitle());
}

engine::Routine ChangeAgeAnimation::FadeInTitle() {
    engine::Image* title = newAgeTitle.Get();
    // The fade starts from the title's present alpha, or from 0 when there is no title, in which
    // case the name still fades in. A title already at 1 skips the loop and the event is raised at
    // once.
    float alpha = title ? title->GetColor().a : 0.0f;
    while (alpha < 1) {
        // Alpha grows by 2 per second, so a full fade takes half a second: at 60 frames per second
        // each step adds about 0.033, giving some 30 steps. The last step may pass 1, which is why
        // the values set below are capped.
        alpha += 2 * engine::Time::DeltaTime();
        // The handle is resolved again on every turn, because the title may have gone while the
        // routine was waiting.
        SetAgeImageAlpha(newAgeTitle.Get(), std::min(alpha, 1.0f));
        SetNameAlpha(std::min(alpha, 1.0f));
        co_await engine::NextFrame{};
    }
    AgeAnimationEndsAction.Invoke();
}

void ChangeAgeAnimation::SetAgeImageAlpha(engine::Image* image, float value) {
    if (!image) return;
    // The colour is read, changed and written back so that only the alpha differs and the tint is
    // kept.
    engine::Color color = image->GetColor();
    color.a = value;
    image->SetColor(color);
}

void ChangeAgeAnimation::SetNameAlpha(float value) {
    engine::Text* name = newAgeName.Get();
    if (!name) return;
    engine::Color color = name->GetColor();
    color.a = value;
    name->SetColor(color);
}

void ChangeAgeAnimation::Describe(engine::reflect::TypeBuilder<ChangeAgeAnimation>& type) {
    type.Field("newAgeTitle", &ChangeAgeAnimation::newAgeTitle).Field("newAgeName", &ChangeAgeAnimation::newAgeName);
}

REGISTER_TEMPLATE_COMPONENT(ChangeAgeAnimation);

// ---- the new-age popups

void AgeAdvancementPopup::OnCreated() { BasePopup::OnCreated(); }

void AgeAdvancementPopup::OnEnable() {
    LocalizedText::SetId(Title.Get(), "age_advancement_title");
    LocalizedText::SetId(CongratulationText.Get(), "age_advancement_congratulation");
    const auto& age = Age::Instance().CurrentAge();
    // The fixed texts are already set by now, so without an age the popup still shows its heading,
    // and the age's name and picture stay as they were.
    if (!age) return;
    LocalizedText::SetId(AgeTitle2.Get(), age->NameLocId);
    if (engine::Image* image = AgeImage.Get()) image->SetSprite(AgeIcon(*age));
}

void AgeAdvancementPopup::Describe(engine::reflect::TypeBuilder<AgeAdvancementPopup>& type) {
    type.Base<BasePopup>()
        .Field("Title", &AgeAdvancementPopup::Title)
        .Field("AgeTitle2", &AgeAdvancementPopup::AgeTitle2)
        .Field("CongratulationText", &AgeAdvancementPopup::CongratulationText)
        .Field("ReachedText", &AgeAdvancementPopup::ReachedText)
        .Field("AgeImage", &AgeAdvancementPopup::AgeImage)
        .Field("_shareButton", &AgeAdvancementPopup::_shareButton);
}

void AgeAdvancementSmallPopup::Describe(engine::reflect::TypeBuilder<AgeAdvancementSmallPopup>& type) {
    // Naming the base brings in its fields, so this type adds none of its own, yet it can be
    // registered as a separate component.
    type.Base<AgeAdvancementPopup>();
}

REGISTER_TEMPLATE_COMPONENT(AgeAdvancementPopup);
REGISTER_TEMPLATE_COMPONENT(AgeAdvancementSmallPopup);

// ---- the age popup

void AgePopup::OnEnable() { FillStats(); }

void AgePopup::FillStats() {
    InventoryBridge& inventory = InventoryBridge::Instance();
    // A label that is not there is skipped, so a layout may leave out some of the figures.
    const auto set = [](const engine::Handle<engine::Text>& label, const std::string& value) {
        if (engine::Text* text = label.Get()) text->SetText(value);
    };
    const auto count = [&inventory](const char* id) { return engine::text::ToString(inventory.GetCountOf(id)); };
    set(_techLevel, "1");
    set(_territory, count("territory"));
    set(_battlesWon, count("!battles_won"));
    set(_buildings, engine::text::ToString(inventory.GetCountOfByTag("building")));
    set(_library, count("!library"));
    set(_knowledge, count("knowledge"));
    set(_resets, count("!restart"));
    // Without an age the name is cleared, but the picture keeps its last sprite.
    const auto& age = Age::Instance().CurrentAge();
    set(_ageName, age ? Localized(age->NameLocId) : std::string());
    if (engine::Image* image = _ageImage.Get(); image && age) image->SetSprite(AgeIcon(*age));
}

void AgePopup::Describe(engine::reflect::TypeBuilder<AgePopup>& type) {
    // The base popup's fields are included first, then the labels that FillStats writes and the
    // age picture.
    type.Base<BasePopup>()
        .Field("_techLevel", &AgePopup::_techLevel)
        .Field("_territory", &AgePopup::_territory)
        .Field("_battlesWon", &AgePopup::_battlesWon)
        .Field("_buildings", &AgePopup::_buildings)
        .Field("_library", &AgePopup::_library)
        .Field("_knowledge", &AgePopup::_knowledge)
        .Field("_ageName", &AgePopup::_ageName)
        .Field("_resets", &AgePopup::_resets)
        .Field("_ageImage", &AgePopup::_ageImage);
}

REGISTER_TEMPLATE_COMPONENT(AgePopup);
