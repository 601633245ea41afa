/*
 * Runs the home window: it switches the town's pictures by rules that look at inventory counts,
 * shows or hides the quest list and the bars around it, and stages the new-age panels. Images are
 * gathered once by object name, and that name is the rule id looked up on each pass, from
 * UpdateWindow and about once a second from Update. OnEnable attaches to the App events, the age
 * animation and the two Intro_OldMan events, and OnDisable takes them off by their stored ids.
 * ShowAgeChange locks the interface, and OnAgePanelOkay unlocks it and claims the first age.
 */
#include "screens/quests/QuestsWindow.h"

#include <algorithm>
#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Screen.h"
#include "framework/config/Constants.h"
#include "framework/effects/EffectHelper.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/session/App.h"
#include "framework/session/IAges.h"
#include "framework/session/INavigationPanel.h"
#include "screens/quests/QuestRows.h"
#include "ui/animations/UiAnimations.h"
#include "ui/audio/AppAudioSource.h"
#include "ui/root/IUiSound.h"

namespace {

constexpr const char* oldManRuleId = "Intro_OldMan";
constexpr const char* lumbermillId = "!lumbermill";
constexpr const char* storeTabId = "!Store_tab";
constexpr const char* ageDiamondsIcon = "diamond_ico";
// The count handed to the flying-icon effect in ClaimFirstAge, where it is rounded up and capped
// at 20, so 5 stays 5.
constexpr float ageDiamonds = 5;

// A rule applies from its amount upward, not only at the exact count: with Amount 3 it holds for
// 3, 4 and so on. An Amount of 0 already holds for a resource the player has none of.
bool Applies(Rule& rule) { return InventoryBridge::Instance().GetCountOf(rule.ResourceId) >= rule.Amount; }

// The picture's objects stay active (their animations keep their place); only the image is switched.
void SetImageShown(engine::Image& image, bool shown) { image.SetEnabled(shown); }

}  // namespace

// --- the old man -----------------------------------------------------------------

engine::UiEvent<>& Intro_OldMan::OldManStartTalking() {
    // The event is created on the first call and then shared by everyone, so the window can listen
    // without a reference to the old man. It outlives both of them, which is why each listener has
    // to be removed again.
    static engine::UiEvent<> event;
    return event;
}

engine::UiEvent<>& Intro_OldMan::OldManStartWalking() {
    static engine::UiEvent<> event;
    return event;
}

void Intro_OldMan::StartWalking() {
    // The profile flag guards against a repeated call: while StartIntro is set the walking event
    // is not raised again, until StartTalking clears the flag. Without a profile there is no guard
    // and each call raises the event.
    if (Profile && Profile->StartIntro()) return;
    if (Profile) Profile->SetStartIntro(true);
    OldManStartWalking().Invoke();
}

void Intro_OldMan::StartTalking() {
    // Clears the flag before raising the event, so a listener that reads the profile already sees
    // the walk as over.
    if (Profile) Profile->SetStartIntro(false);
    OldManStartTalking().Invoke();
}

void Intro_OldMan::Describe(engine::reflect::TypeBuilder<Intro_OldMan>&) {}

// --- the window --------------------------------------------------------------------

const std::map<std::string, float>& QuestsWindow::ScaleDict() {
    // The keys here must also be in the three anchor tables below: UpdateViewSize checks only this
    // one with find and reads the others with at(), which throws on a missing key.
    static const std::map<std::string, float> table = {
        {"Frame_Age1", 0.55f}, {"Frame_Age2", 0.45f}, {"Frame_Age3", 0.4f}, {"Frame_Age4plus", 0.32f},
        {"Frame_Age1_usual", 0.5f}, {"Frame_Age2_usual", 0.405f}, {"Frame_Age3_usual", 0.36f},
        {"Frame_Age4plus_usual", 0.31f}, {"Frame_Age1_usualNotShifted", 0.5f},
        {"Frame_Age2_usualNotShifted", 0.405f}, {"Frame_Age3_usualNotShifted", 0.36f},
        {"Frame_Age4plus_usualNotShifted", 0.31f}};
    return table;
}

const std::map<std::string, float>& QuestsWindow::AnchorXDict() {
    static const std::map<std::string, float> table = {
        {"Frame_Age1", 0.6f}, {"Frame_Age2", 0.3f}, {"Frame_Age3", 0.15f}, {"Frame_Age4plus", -0.1f},
        {"Frame_Age1_usual", 0.6f}, {"Frame_Age2_usual", 0.3f}, {"Frame_Age3_usual", 0.15f},
        {"Frame_Age4plus_usual", 0}, {"Frame_Age1_usualNotShifted", 0}, {"Frame_Age2_usualNotShifted", 0},
        {"Frame_Age3_usualNotShifted", 0}, {"Frame_Age4plus_usualNotShifted", 0}};
    return table;
}

const std::map<std::string, float>& QuestsWindow::AnchorYMinDict() {
    static const std::map<std::string, float> table = {
        {"Frame_Age1", 0}, {"Frame_Age2", 0}, {"Frame_Age3", 0}, {"Frame_Age4plus", 0.05f},
        {"Frame_Age1_usual", 0}, {"Frame_Age2_usual", 0}, {"Frame_Age3_usual", 0},
        {"Frame_Age4plus_usual", 0}, {"Frame_Age1_usualNotShifted", 0}, {"Frame_Age2_usualNotShifted", 0},
        {"Frame_Age3_usualNotShifted", 0}, {"Frame_Age4plus_usualNotShifted", 0}};
    return table;
}

const std::map<std::string, float>& QuestsWindow::AnchorYMaxDict() {
    static const std::map<std::string, float> table = {
        {"Frame_Age1", 1}, {"Frame_Age2", 1}, {"Frame_Age3", 1}, {"Frame_Age4plus", 1},
        {"Frame_Age1_usual", 0.84f}, {"Frame_Age2_usual", 0.88f}, {"Frame_Age3_usual", 0.85f},
        {"Frame_Age4plus_usual", 1}, {"Frame_Age1_usualNotShifted", 0.84f}, {"Frame_Age2_usualNotShifted", 0.88f},
        {"Frame_Age3_usualNotShifted", 0.85f}, {"Frame_Age4plus_usualNotShifted", 1}};
    return table;
}

void QuestsWindow::Construct(engine::di::SignalBus& signalBus, std::vector<IHomeProfile*> profiles,
                             std::vector<IUiSound*> sounds, std::vector<Session::INavigationPanel*> navigation,
                             std::vector<Session::IAges*> ages) {
    // Each service arrives as a list that may be empty. The first entry is taken, or null when
    // there is none, so code that uses these pointers has to check them.
    ModificationWindowBehaviour::Construct(signalBus);
    Profile = profiles.empty() ? nullptr : profiles.front();
    Sound = sounds.empty() ? nullptr : sounds.front();
    Navigation = navigation.empty() ? nullptr : navigation.front();
    Ages = ages.empty() ? nullptr : ages.front();
}

void QuestsWindow::Awake() {
    ModificationWindowBehaviour::Awake();
    if (engine::Button* button = showHideButton.Get()) button->OnClick.AddListener([this] { OnShowHideButtonClicked(); });
    if (engine::Button* button = statisticsButton.Get()) button->OnClick.AddListener([this] { OnStatsButtonClicked(); });
    // Both age panels share one OK handler; OnAgePanelOkay finds out by itself which of them was
    // open.
    if (ChangeAgePanel* age = changeAgePanel.Get())
        if (engine::Button* okay = age->okeyButton.Get()) {
            okay->OnClick.AddListener([this] { OnAgePanelOkay(); });
            // A claimAgeButton that is already set is kept; otherwise the first panel's OK button
            // becomes the start point of the diamond effect.
            if (!claimAgeButton) claimAgeButton = engine::RectTransform::Of(okay->GetGameObject());
        }
    if (ChangeAgeAfterPrestigePanel* age = changeAgeAfterPrestigePanel.Get())
        if (engine::Button* okay = age->okeyButton.Get()) okay->OnClick.AddListener([this] { OnAgePanelOkay(); });
    CollectImages();
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    // True for portrait screens near 16:9, within 0.05 of the height to width ratio. 1080 by 1920
    // gives 1.778 and passes, 1080 by 2400 gives 2.222 and does not. The width test comes first to
    // avoid dividing by zero.
    useUsusalAspect = width > 0 && std::fabs(static_cast<double>(height) / width - 1.7777778) < 0.05;
}

void QuestsWindow::CollectImages() {
    // Without imagesRoot the collected flag stays false, so a later UpdateWindow tries again. Once
    // it is set, objects added or activated afterwards are not picked up.
    if (collected || !imagesRoot) return;
    collected = true;
    // Only what the scene shows at creation takes part.
    auto collect = [](engine::RectTransform* root, auto& into) {
        if (!root) return;
        for (auto* image : root->GetGameObject().GetComponentsInChildren<engine::Image>(true)) {
            // The root's own image is left out, as it is the container and not a picture. Objects
            // switched off themselves are skipped too, so no rule can bring them up.
            if (&image->GetGameObject() == &root->GetGameObject() || !image->GetGameObject().ActiveSelf()) continue;
            // The object name doubles as the rule id. Two images with the same name share one
            // entry, and the one found last stays.
            into[image->GetGameObject().Name()] = image;
        }
    };
    collect(imagesRoot.Get(), buildingsImagesToShow);
    collect(prestigeImagesRoot.Get(), prestigeImagesToShow);
    if (engine::RectTransform* root = imagesRoot.Get())
        for (auto* anim : root->GetGameObject().GetComponentsInChildren<AnimationRandomiser>(false))
            imagesWithAnimator[anim->GetGameObject().Name()] = anim;
}

void QuestsWindow::OnEnable() {
    ModificationWindowBehaviour::OnEnable();
    if (engine::RectTransform* view = viewRoot.Get()) view->GetGameObject().SetActive(true);
    // Rules run before the listeners are attached, so the town is already right for the current
    // inventory when the window appears.
    UpdateWindow();
    isShowing = true;
    if (App::isInstanceInited()) {
        App& app = *App::Instance();
        // The order matters: OnDisable removes entry 0 from CheckQuestWindow and entry 1 from
        // CleanQuestSetters. If App is not there yet, the list stays empty and OnDisable skips the
        // removal.
        appListeners = {app.CheckQuestWindow.AddListener([this] { UpdateWindow(); }),
                        app.CleanQuestSetters.AddListener([this] { CleanQuestSetters(); })};
    }
    if (App::isInstanceInited()) {
        App& app = *App::Instance();
        ageListeners = {app.AgeChangedAction.AddListener([this] { ShowAgeChange(false); }),
                        app.AgeChangedAfterPrestigeAction.AddListener([this] { ShowAgeChange(true); })};
    }
    if (ChangeAgeAnimation* animation = changeAgeAnimation.Get()) {
        animation->OnEnableSetup();
        // Gives back the OK buttons that ShowAgeChange locked. Both panels are unlocked, whichever
        // of them is open.
        ageAnimationListener = animation->AgeAnimationEndsAction.AddListener([this] {
            if (ChangeAgePanel* age = changeAgePanel.Get()) age->InteractButtons(true);
            if (ChangeAgeAfterPrestigePanel* age = changeAgeAfterPrestigePanel.Get()) age->InteractButtons(true);
        });
    }
    if (engine::RectTransform* town = townTransform.Get()) {
        // Anchors from corner to corner with zero offsets make the town fill its parent exactly,
        // whatever layout was saved in the scene.
        town->SetAnchorMin({0, 0});
        town->SetAnchorMax({1, 1});
        town->SetOffsetMin({0, 0});
        town->SetOffsetMax({0, 0});
    }
    talkingListener = Intro_OldMan::OldManStartTalking().AddListener([this] { SetQuestListShown(true); });
    walkingListener = Intro_OldMan::OldManStartWalking().AddListener([this] { SetQuestListShown(false); });
    // Owning a lumbermill shows the quest list at once. With none, the list is left as it is, and
    // the old man's events show or hide it.
    if (InventoryBridge::Instance().GetCountOf(lumbermillId) > 0) SetQuestListShown(true);
    if (QuestListCreator* list = questList.Get()) list->Refresh();
}

void QuestsWindow::OnDisable() {
    CheckOldMan();
    // App may be gone by now, for example at shutdown, so it is asked for again. The size test
    // makes sure both ids exist before they are indexed.
    if (App::isInstanceInited() && appListeners.size() == 2) {
        App& app = *App::Instance();
        app.CheckQuestWindow.RemoveListener(appListeners[0]);
        app.CleanQuestSetters.RemoveListener(appListeners[1]);
    }
    appListeners.clear();
    if (App::isInstanceInited() && ageListeners.size() == 2) {
        App& app = *App::Instance();
        app.AgeChangedAction.RemoveListener(ageListeners[0]);
        app.AgeChangedAfterPrestigeAction.RemoveListener(ageListeners[1]);
    }
    ageListeners.clear();
    if (ChangeAgeAnimation* animation = changeAgeAnimation.Get())
        animation->AgeAnimationEndsAction.RemoveListener(ageAnimationListener);
    // Ids are reset so that the next OnEnable starts from a clean state with fresh listeners.
    ageAnimationListener = 0;
    Intro_OldMan::OldManStartTalking().RemoveListener(talkingListener);
    Intro_OldMan::OldManStartWalking().RemoveListener(walkingListener);
}

void QuestsWindow::Update() {
    // The town follows purchases made while it is shown, and the first look
    // may come before the tables are loaded.
    sinceRules += engine::Time::UnscaledDeltaTime();
    // Unscaled time keeps this going even when game time is paused. The counter restarts from 0
    // rather than carrying the remainder, so passes are at least one second apart.
    if (sinceRules < 1.0f) return;
    sinceRules = 0;
    CheckOldMan();
    ApplyImageRules(prestigeImagesToShow);
    ApplyImageRules(buildingsImagesToShow);
}

void QuestsWindow::UpdateWindow() {
    // Does nothing after the first successful run, but must come before the rules, which walk the
    // maps it fills.
    CollectImages();
    CheckOldMan();
    ApplyImageRules(prestigeImagesToShow);
    if (Profile && Profile->PrestigeGained()) {
        // The flag is cleared as it is used, so one prestige resets the buildings once. This pass
        // skips the normal building rules; the next one, at the latest from Update, applies them
        // on top of the reset state.
        Profile->SetPrestigeGained(false);
        ResetBuildingImages();
    } else {
        ApplyImageRules(buildingsImagesToShow);
    }
    for (auto& [name, anim] : imagesWithAnimator)
        if (AnimationRandomiser* randomiser = anim.Get()) randomiser->TryToStartAnim();
}

void QuestsWindow::UpdateViewSize() {
    engine::RectTransform* view = viewRoot.Get();
    const std::string age = Ages ? Ages->CurrentAgeId() : std::string();
    if (!view || age.empty()) return;
    std::string frame;
    // Only the first non-null rule of the age counts, and its ResourceId is read as a frame name
    // rather than as a resource.
    for (const auto& rule : RulesKeeper::Instance().GetAllById(age))
        if (rule) {
            frame = rule->ResourceId;
            break;
        }
    // For frame "Frame_Age2" on a 16:9 screen the key is "Frame_Age2_usual", giving scale 0.405,
    // left anchor 0.3 and top anchor 0.88. On other screens the plain "Frame_Age2" gives 0.45, 0.3
    // and 1.
    const std::string key = frame + (useUsusalAspect ? usualAspect : "");
    const auto scale = ScaleDict().find(key);
    if (scale == ScaleDict().end()) {
        engine::Debug::LogWarning("[QuestWindow] no frame layout '" + key + "' for " + age);
        return;
    }
    view->SetLocalScale({scale->second, scale->second, 1});
    view->SetAnchorMin({AnchorXDict().at(key), AnchorYMinDict().at(key)});
    // The right anchor is kept from the scene; the tables set just the left, bottom and top ones.
    view->SetAnchorMax({view->AnchorMax().x, AnchorYMaxDict().at(key)});
}

void QuestsWindow::ApplyImageRules(std::map<std::string, engine::Handle<engine::Image>>& images) {
    for (auto& [name, handle] : images) {
        engine::Image* image = handle.Get();
        if (!image) continue;
        // Rules run in list order and the last one that applies wins. With ON at 1 and OFF at 10
        // in that order, a count of 4 shows the image and 12 hides it. If none applies, the image
        // keeps its present state.
        for (const auto& rule : RulesKeeper::Instance().GetAllById(name)) {
            if (!rule || !Applies(*rule)) continue;
            if (rule->DescriptionLocId == onRule) SetImageShown(*image, true);
            else if (rule->DescriptionLocId == offRule) SetImageShown(*image, false);
        }
    }
}

void QuestsWindow::ResetBuildingImages() {
    for (auto& [name, handle] : buildingsImagesToShow) {
        engine::Image* image = handle.Get();
        if (!image) continue;
        // Unlike ApplyImageRules, this does not look at the inventory and reads DebugDescription
        // instead of DescriptionLocId. Each rule marked ON or OFF there takes effect, and the last
        // one decides.
        for (const auto& rule : RulesKeeper::Instance().GetAllById(name)) {
            if (!rule) continue;
            if (rule->DebugDescription == onRule) SetImageShown(*image, true);
            else if (rule->DebugDescription == offRule) SetImageShown(*image, false);
        }
    }
}

void QuestsWindow::CheckOldMan() {
    Intro_OldMan* oldMan = intro_OldMan.Get();
    if (!oldMan) return;
    for (const auto& rule : RulesKeeper::Instance().GetAllById(oldManRuleId)) {
        // This can only hide the old man; nothing here switches him back on when the rule stops
        // applying.
        if (rule && Applies(*rule) && rule->DescriptionLocId == offRule) oldMan->GetGameObject().SetActive(false);
    }
}

void QuestsWindow::SetQuestListShown(bool show) {
    // Leaves isShowing alone, so hiding the list for the old man or a panel does not count as the
    // player hiding the interface.
    if (engine::GameObject* list = questsWindow.Get()) list->SetActive(show);
}

void QuestsWindow::SetInterfaceShown(bool show) {
    if (engine::GameObject* bar = navigationRoot.Get()) bar->SetActive(show);
    if (engine::GameObject* bar = topBarRoot.Get()) bar->SetActive(show);
    if (engine::GameObject* chest = chestButton.Get()) chest->SetActive(show);
    if (engine::GameObject* chest = specialChestButton.Get()) chest->SetActive(show);
}

void QuestsWindow::PlayClick() {
    if (Sound) Sound->PlayDefaultSound();
}

void QuestsWindow::OnShowHideButtonClicked() {
    // The flag flips first and everything below follows it. The button itself stays active, since
    // a second press is what brings the interface back.
    isShowing = !isShowing;
    SetQuestListShown(isShowing);
    if (engine::GameObject* stats = statisticsWindow.Get()) stats->SetActive(false);
    SetInterfaceShown(isShowing);
    if (engine::Button* button = statisticsButton.Get()) {
        button->SetInteractable(isShowing);
        button->GetGameObject().SetActive(isShowing);
    }
    PlayClick();
}

void QuestsWindow::OnStatsButtonClicked() {
    if (engine::GameObject* stats = statisticsWindow.Get()) stats->SetActive(true);
    // isShowing is not changed here. Both corner buttons are locked instead, so the show/hide
    // toggle cannot be pressed while the statistics are open.
    SetQuestListShown(false);
    SetInterfaceShown(false);
    if (engine::Button* button = statisticsButton.Get()) button->SetInteractable(false);
    if (engine::Button* button = showHideButton.Get()) button->SetInteractable(false);
    PlayClick();
}

void QuestsWindow::OnStatsOkayButtonClicked() {
    // Reverses OnStatsButtonClicked step by step, without the click sound.
    if (engine::GameObject* stats = statisticsWindow.Get()) stats->SetActive(false);
    SetQuestListShown(true);
    SetInterfaceShown(true);
    if (engine::Button* button = statisticsButton.Get()) button->SetInteractable(true);
    if (engine::Button* button = showHideButton.Get()) button->SetInteractable(true);
}

void QuestsWindow::ShowAgeChange(bool afterPrestige) {
    engine::Debug::Log("[QuestWindow] -> OnAgeChange()");
    InventoryBridge& inventory = InventoryBridge::Instance();
    // The shop opens with the first new age.
    if (inventory.GetCountOf(storeTabId) == 0) {
        inventory.AddToInventory(storeTabId, 1, nullptr);
        if (Navigation) Navigation->UpdateActiveTabs();
    }
    if (AppAudioSource* audio = AppAudioSource::SceneInstance()) audio->PlayPrestigeSound();
    ChangeAgePanel* first = changeAgePanel.Get();
    ChangeAgeAfterPrestigePanel* later = changeAgeAfterPrestigePanel.Get();
    if (first) first->GetGameObject().SetActive(!afterPrestige);
    if (later) later->GetGameObject().SetActive(afterPrestige);
    SetInterfaceShown(false);
    SetCornerButtonsInteractable(false);
    // Not to be pressed before the title has faded in.
    if (first && !afterPrestige) first->InteractButtons(false);
    if (later && afterPrestige) later->InteractButtons(false);
    // Started after the buttons are locked, because the end of this animation is what unlocks
    // them; locking later could undo that.
    if (ChangeAgeAnimation* animation = changeAgeAnimation.Get()) animation->StartPlaying();
    SetQuestListShown(false);
}

void QuestsWindow::OnAgePanelOkay() {
    ChangeAgePanel* first = changeAgePanel.Get();
    // Read before the panels are hidden below, as afterwards both would look closed and the first
    // age would never be claimed.
    const bool wasFirst = first && first->GetGameObject().ActiveSelf();
    if (first) first->GetGameObject().SetActive(false);
    if (ChangeAgeAfterPrestigePanel* age = changeAgeAfterPrestigePanel.Get()) age->GetGameObject().SetActive(false);
    SetInterfaceShown(true);
    SetCornerButtonsInteractable(true);
    SetQuestListShown(true);
    if (ChangeAgeAnimation* animation = changeAgeAnimation.Get()) animation->Close();
    PlayClick();
    // Comes last, when the interface is visible again. Closing the after-prestige panel does not
    // claim anything.
    if (wasFirst) ClaimFirstAge();
}

void QuestsWindow::SetCornerButtonsInteractable(bool interactable) {
    if (engine::Button* button = statisticsButton.Get()) button->SetInteractable(interactable);
    if (engine::Button* button = showHideButton.Get()) button->SetInteractable(interactable);
}

// The agriculture age is claimed here, once: the age keeps its count at 0 until
// the player has seen its panel, and the age tutorial waits for that count.
void QuestsWindow::ClaimFirstAge() {
    InventoryBridge& inventory = InventoryBridge::Instance();
    const std::string age(Constants::AgricultureAge);
    if (inventory.GetCountOf(age) != 0) return;
    if (engine::RectTransform* from = claimAgeButton.Get())
        EffectHelper::CreateResourceBoughtEffect(*from, ageDiamondsIcon, std::min(20.0f, std::ceil(ageDiamonds)));
    inventory.AddToInventory(age, 1, nullptr);
}

void QuestsWindow::CleanQuestSetters() {
    for (auto* row : GetGameObject().GetComponentsInChildren<QuestSetter>(true)) {
        // Destruction is deferred, so a row already on its way out can still be found among the
        // children. Skipping it avoids destroying the same row twice.
        if (row->IsDestroyPending() || row->GetGameObject().IsDestroyPending()) continue;
        row->SelfDestroy();
    }
}

void QuestsWindow::Describe(engine::reflect::TypeBuilder<QuestsWindow>& type) {
    // Lists the scene handles only. The services come through Construct, and the image maps and
    // listener ids are filled at run time.
    type.Base<ModificationWindowBehaviour>()
        .Field("imagesRoot", &QuestsWindow::imagesRoot)
        .Field("prestigeImagesRoot", &QuestsWindow::prestigeImagesRoot)
        .Field("viewRoot", &QuestsWindow::viewRoot)
        .Field("townTransform", &QuestsWindow::townTransform)
        .Field("navigationRoot", &QuestsWindow::navigationRoot)
        .Field("topBarRoot", &QuestsWindow::topBarRoot)
        .Field("statisticsButton", &QuestsWindow::statisticsButton)
        .Field("showHideButton", &QuestsWindow::showHideButton)
        .Field("questsWindow", &QuestsWindow::questsWindow)
        .Field("statisticsWindow", &QuestsWindow::statisticsWindow)
        .Field("changeAgePanel", &QuestsWindow::changeAgePanel)
        .Field("changeAgeAfterPrestigePanel", &QuestsWindow::changeAgeAfterPrestigePanel)
        .Field("changeAgeAnimation", &QuestsWindow::changeAgeAnimation)
        .Field("claimAgeButton", &QuestsWindow::claimAgeButton)
        .Field("intro_OldMan", &QuestsWindow::intro_OldMan)
        .Field("chestButton", &QuestsWindow::chestButton)
        .Field("specialChestButton", &QuestsWindow::specialChestButton)
        .Field("questList", &QuestsWindow::questList);
}

REGISTER_TEMPLATE_COMPONENT(Intro_OldMan);
REGISTER_TEMPLATE_COMPONENT(QuestsWindow);
