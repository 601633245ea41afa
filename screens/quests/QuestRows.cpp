/*
 * Shows quests as rows, each with its own left half, and opens one right half, shared by the rows,
 * beside the tapped one. Query results pass through the list's model, and the model's entries go
 * to the base creator as rows. A claim travels from the right half to the row it currently belongs
 * to, then to the list, where the model pays and the rows are shown again. The right half
 * remembers its row, and that link has to be cleared when the row is claimed or destroyed.
 */
#include "screens/quests/QuestRows.h"

#include <algorithm>
#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "engine/text/NumberFormatter.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/localization/LocalizedText.h"
#include "framework/rules/Rule.h"
#include "framework/rules/RulesKeeper.h"

namespace {

// A value within 0.001 of a whole number counts as whole: 2.9996 shows as 3, while 2.5 goes to the
// engine's formatter.
std::string Number(float value) {
    // Counts are whole in every quest; show them without a fraction.
    if (std::fabs(value - std::round(value)) < 0.001f) return std::to_string(static_cast<long long>(std::round(value)));
    return engine::text::ToString(value);
}

void ShowPair(engine::Image* image, engine::Text* text, bool show) {
    if (image) image->GetGameObject().SetActive(show);
    if (text) text->GetGameObject().SetActive(show);
}

}  // namespace

// Progress comes from the first effect under the quest's activation id that is not an "Add"; empty
// entries are passed over. The count is capped at the target, so holding 7 where 5 are needed
// gives 5 of 5. Without such an effect the default QuestProgress is returned.
QuestProgress ProgressOf(const Modification& quest) {
    QuestProgress progress;
    for (const auto& effect : EffectsKeeper::Instance().GetAllById(quest.ActivationEffectId)) {
        if (!effect || effect->ResultType == "Add") continue;
        progress.Needed = effect->TargetAmount;
        progress.Current = std::min(InventoryBridge::Instance().GetCountOf(effect->TargetId), progress.Needed);
        return progress;
    }
    return progress;
}

// --- left half -------------------------------------------------------------

void QuestLeftSide::SetupQuestComplete(float currValue, float neededValue) {
    if (engine::Text* text = completeQuestText.Get())
        text->SetText("<color=#FAFAFA>" + Number(currValue) + "/</color><color=#FAFAFA>" + Number(neededValue) +
                      "</color>");
}

void QuestLeftSide::SetupQuestInProgress(float currValue, float neededValue) {
    if (engine::Text* text = processQuestText.Get())
        text->SetText("<color=#9FBCD7FF>" + Number(currValue) + "</color>/<color=#2E2E2E>" + Number(neededValue) +
                      "</color>");
}

void QuestLeftSide::SetupQuestIcon(const std::string& iconId) {
    if (engine::Image* image = iconImage.Get())
        image->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(iconId, true, false, "QuestAtlas"));
}

// While the first-time badge is active both counters stay hidden. Otherwise exactly one pair
// shows: the complete one for a ready quest, the process one for the rest.
void QuestLeftSide::SetupQuestUpperPart(bool isReadyToUse) {
    engine::GameObject* badge = firtsTimeAnimation.Get();
    if (badge && badge->ActiveSelf()) {
        ShowPair(completeQuestImage.Get(), completeQuestText.Get(), false);
        ShowPair(processQuestImage.Get(), processQuestText.Get(), false);
        return;
    }
    ShowPair(completeQuestImage.Get(), completeQuestText.Get(), isReadyToUse);
    ShowPair(processQuestImage.Get(), processQuestText.Get(), !isReadyToUse);
}

// Only turns the badge off. The counter it displaced returns with the next SetupQuestUpperPart,
// which Tapped calls for that reason.
void QuestLeftSide::HideFirstTime() {
    if (engine::GameObject* badge = firtsTimeAnimation.Get()) badge->SetActive(false);
}

void QuestLeftSide::ShowCloseUpperCloud(bool isShow) {
    if (engine::GameObject* cloud = upperCloud.Get()) cloud->SetActive(isShow);
}

void QuestLeftSide::Describe(engine::reflect::TypeBuilder<QuestLeftSide>& type) {
    type.Field("iconImage", &QuestLeftSide::iconImage)
        .Field("completeQuestImage", &QuestLeftSide::completeQuestImage)
        .Field("completeQuestText", &QuestLeftSide::completeQuestText)
        .Field("processQuestImage", &QuestLeftSide::processQuestImage)
        .Field("processQuestText", &QuestLeftSide::processQuestText)
        .Field("upperCloud", &QuestLeftSide::upperCloud)
        .Field("firtsTimeAnimation", &QuestLeftSide::firtsTimeAnimation);
}

// --- right half ------------------------------------------------------------

engine::UiEvent<>& QuestRightSide::OnClaimButtonPressed() {
    // One event for all right halves, made on first use, so a listener is not tied to a single
    // panel and hears every one.
    static engine::UiEvent<> event;
    return event;
}

void QuestRightSide::Awake() {
    if (engine::Button* button = claimButton.Get()) button->OnClick.AddListener([this] { ClaimButtonPressed(); });
}

// Only the height changes; the panel keeps its own x.
void QuestRightSide::SetPosition(float rowY) {
    if (auto* rect = engine::RectTransform::Of(GetGameObject())) {
        const engine::Vector2 at = rect->AnchoredPosition();
        rect->SetAnchoredPosition({at.x, rowY});
    }
}

void QuestRightSide::SetQuestSetter(QuestSetter* setter) {
    // Stored as a plain Component handle and cast back in CurrentQuestSetter. Passing null unties
    // the panel from its row.
    currentQuestSetter = engine::Handle<engine::Component>(static_cast<engine::Component*>(setter));
}
QuestSetter* QuestRightSide::CurrentQuestSetter() const {
    return dynamic_cast<QuestSetter*>(currentQuestSetter.Get());
}

engine::RectTransform* QuestRightSide::GetClaimTransform() const {
    engine::Image* image = claimButtonImage.Get();
    return image ? engine::RectTransform::Of(image->GetGameObject()) : nullptr;
}

// Fills the description and the reward, which is either a resource or the number of quests opened.
// The reward fields are reset first because the panel is shared: without that, a quest with no
// resource reward would keep the amount and image of the row shown before.
void QuestRightSide::SetupTexts(const std::string& descrText, const std::string& modifId) {
    LocalizedText::SetId(descriptionText.Get(), descrText);
    IsResourceReward = false;
    RewardResourceAmount = 0;
    RewardResourceImage.clear();
    std::string resourceId;
    float amount = 0;
    auto quest = ModificationsKeeper::Instance().GetById(modifId);
    // RewardOf reports through resourceId and amount, which are used only when it returns true.
    if (quest && QuestList::RewardOf(*quest, resourceId, amount)) {
        IsResourceReward = true;
        // The field holds a whole number while the text below uses the unrounded amount: 2.5 is
        // stored as 3.
        RewardResourceAmount = static_cast<int32_t>(std::round(amount));
        auto resource = ResourcesKeeper::Instance().GetById(resourceId);
        // A resource the keeper does not know falls back to its raw id, here for the icon and
        // below for the name.
        RewardResourceImage = resource ? resource->IconId : resourceId;
        // Captured by value, so the function does not depend on this call's locals. An amount of
        // 50 of a resource named Gold reads "+50 Gold".
        LocalizedText::Set(rewardText.Get(), [resource, resourceId, amount] {
            const std::string name = resource ? LocalizationKeeper::Instance().Localize(resource->NameLocId) : resourceId;
            return "+" + Number(amount) + " " + name;
        });
        if (engine::Image* icon = rewardIcon.Get())
            icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(RewardResourceImage, true, true));
    } else {
        // A quest that pays nothing itself tells how many quests it opens.
        const std::string flag = "!" + modifId;
        int unlocks = 0;
        // Each rule whose ResourceId is this quest's flag adds one; for the quest id "farm" that
        // flag is "!farm".
        for (const auto& rule : RulesKeeper::Instance())
            if (rule && rule->ResourceId == flag) ++unlocks;
        LocalizedText::Set(rewardText.Get(), [unlocks] {
            LocalizationKeeper& texts = LocalizationKeeper::Instance();
            return texts.Localize("NextReward_title_loc") + ":\n" + std::to_string(unlocks) + " " +
                   texts.Localize("Quests_title_loc");
        });
    }
    // The panel is on in both cases, since the unlock count is shown as a reward too; only the
    // icon depends on there being a resource.
    if (engine::Image* icon = rewardIcon.Get()) icon->GetGameObject().SetActive(IsResourceReward);
    if (engine::GameObject* panel = rewardPanel.Get()) panel->SetActive(true);
}

// This method and SetupQuestInProgress set the same four things: button text, button sprite,
// centre colour and reward colour. The shared panel switches between the two states, so anything
// one of them changes the other must set back.
void QuestRightSide::SetupQuestComplete() {
    LocalizedText::Set(claimButtonText.Get(), [] {
        return "<color=#FFFFFF>" + LocalizationKeeper::Instance().Localize("Claim_title_loc") + "</color>";
    });
    // Without a sprite for this state the button keeps the one it has.
    if (engine::Image* image = claimButtonImage.Get(); image && completeButtonBack) image->SetSprite(completeButtonBack);
    if (engine::Image* back = centerPartBack.Get()) back->SetColor({0.90588236f, 0.90588236f, 0.90588236f, 1});
    if (engine::Text* text = rewardText.Get()) text->SetColor(engine::Color(0x58 / 255.0f, 0x44 / 255.0f, 0x39 / 255.0f));
}

void QuestRightSide::SetupQuestInProgress(float currValue, float neededValue) {
    if (engine::Text* text = claimButtonText.Get())
        text->SetText("<color=#7991a1>" + Number(currValue) + "/</color><color=#7991a1>" + Number(neededValue) +
                      "</color>");
    if (engine::Image* image = claimButtonImage.Get(); image && processButtonBack) image->SetSprite(processButtonBack);
    if (engine::Image* back = centerPartBack.Get()) back->SetColor({1, 1, 1, 1});
    if (engine::Text* text = rewardText.Get()) text->SetColor(engine::Color(0x79 / 255.0f, 0x91 / 255.0f, 0xa1 / 255.0f));
}

void QuestRightSide::ClaimButtonPressed() {
    QuestSetter* setter = CurrentQuestSetter();
    // A row queued for destruction lives until the frame's end, and a click could still reach it.
    // Component and object are both tested because either can be destroyed by a call of its own.
    if (!setter || setter->IsDestroyPending() || setter->GetGameObject().IsDestroyPending()) return;
    setter->ClaimButtonPressed();
    // Raised after the row has handled the press, even if it turned the claim down, so a listener
    // cannot take it as proof of payment.
    OnClaimButtonPressed().Invoke();
}

void QuestRightSide::Describe(engine::reflect::TypeBuilder<QuestRightSide>& type) {
    type.Field("claimButtonText", &QuestRightSide::claimButtonText)
        .Field("descriptionText", &QuestRightSide::descriptionText)
        .Field("rewardPanel", &QuestRightSide::rewardPanel)
        .Field("rewardText", &QuestRightSide::rewardText)
        .Field("rewardIcon", &QuestRightSide::rewardIcon)
        .Field("claimButtonImage", &QuestRightSide::claimButtonImage)
        .Field("claimButton", &QuestRightSide::claimButton)
        .Field("centerPartBack", &QuestRightSide::centerPartBack)
        .Field("completeButtonBack", &QuestRightSide::completeButtonBack)
        .Field("processButtonBack", &QuestRightSide::processButtonBack);
}

// --- a row -------------------------------------------------------------------

engine::UiEvent<>& QuestSetter::OnQuestSetterTapped() {
    static engine::UiEvent<> event;
    return event;
}

void QuestSetter::Awake() {
    if (engine::Button* button = rowButton.Get()) button->OnClick.AddListener([this] { Tapped(); });
}

// Stores the item and redraws the left half. An item that is not a Modification leaves the row
// without a quest and its look unchanged; taps and claims then find nothing to fill or pay.
void QuestSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    _currentObject = item;
    _currModification = std::dynamic_pointer_cast<Modification>(item);
    if (!_currModification) return;
    // Kept until the next UpdateData. Tapped, FillRightSide and ClaimButtonPressed read this
    // stored answer rather than asking the quest again.
    readyToUse = _currModification->CanUse();
    const QuestProgress progress = ProgressOf(*_currModification);
    if (QuestLeftSide* left = leftSide.Get()) {
        left->SetupQuestIcon(_currModification->IconId);
        // A ready quest shows its target twice, such as 5/5, whatever the current count is.
        if (readyToUse) left->SetupQuestComplete(progress.Needed, progress.Needed);
        else left->SetupQuestInProgress(progress.Current, progress.Needed);
        left->SetupQuestUpperPart(readyToUse);
    }
    // An open right half follows its row's state.
    QuestRightSide* right = RightSide.Get();
    // All three tests are needed: without the owner test, each updated row would take the shared
    // panel over from the row the player opened.
    if (right && right->CurrentQuestSetter() == this && right->GetGameObject().ActiveSelf()) FillRightSide();
}

// Ties the panel to this row, fills it and moves it level with the row, but does not make it
// visible; that is left to Tapped. The height takes the pivot into account: a row at y -200, 100
// high with pivot 0.5, puts the panel at -200 + 100 * 0.5 = -150. Does nothing without a panel or
// a quest.
void QuestSetter::FillRightSide() {
    QuestRightSide* right = RightSide.Get();
    if (!right || !_currModification) return;
    right->SetQuestSetter(this);
    right->SetupTexts(_currModification->DescriptionLocId, _currModification->Id);
    if (readyToUse) right->SetupQuestComplete();
    else {
        const QuestProgress progress = ProgressOf(*_currModification);
        right->SetupQuestInProgress(progress.Current, progress.Needed);
    }
    // Level with the row's top edge.
    if (auto* rect = engine::RectTransform::Of(GetGameObject()))
        right->SetPosition(rect->AnchoredPosition().y + rect->SizeDelta().y * (1 - rect->Pivot().y));
}

// A tap on the row whose panel is open closes it; a tap on another row moves the panel there.
void QuestSetter::Tapped() {
    if (_currModification) engine::Debug::Log("[Quests] " + _currModification->Id + " tapped");
    if (QuestLeftSide* left = leftSide.Get()) left->HideFirstTime();
    if (QuestRightSide* right = RightSide.Get()) {
        const bool showingThis = right->GetGameObject().ActiveSelf() && right->CurrentQuestSetter() == this;
        if (showingThis) {
            right->GetGameObject().SetActive(false);
        } else {
            // Filled before it is activated, so the panel does not appear with the previous row's
            // content.
            FillRightSide();
            right->GetGameObject().SetActive(true);
        }
    }
    // With the badge now off, this brings the fitting counter back.
    if (QuestLeftSide* left = leftSide.Get()) left->SetupQuestUpperPart(readyToUse);
    OnQuestSetterTapped().Invoke();
}

void QuestSetter::ClaimButtonPressed() {
    if (!readyToUse || !_currModification) return;
    // A refused claim leaves the panel open. A row with no list has nobody to pay it, and its
    // panel just closes. Claim shows the list again before it returns, so this row may already
    // have gone through SelfDestroy by then; the steps below only repeat its clearing of the
    // panel.
    if (List && !List->Claim(*this)) return;
    if (QuestRightSide* right = RightSide.Get()) {
        right->SetQuestSetter(nullptr);
        right->GetGameObject().SetActive(false);
    }
}

// Tells the owner first, then lets go of the panel, and calls the base last because the earlier
// steps still use the row. The panel is closed only if it belongs to this row, as another row may
// have it open.
void QuestSetter::SelfDestroy() {
    if (OnDestroyCommand) OnDestroyCommand(*this);
    QuestRightSide* right = RightSide.Get();
    if (right && right->CurrentQuestSetter() == this) {
        right->SetQuestSetter(nullptr);
        right->GetGameObject().SetActive(false);
    }
    UIQuerryBaseObjectSetter::SelfDestroy();
}

void QuestSetter::Describe(engine::reflect::TypeBuilder<QuestSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>()
        .Field("leftSide", &QuestSetter::leftSide)
        .Field("rowButton", &QuestSetter::rowButton);
}

// --- the list ------------------------------------------------------------------

void QuestListCreator::ProcessQueryResult(const UIQueryResult& result, UIPresenter* initiator) {
    // A failed query leaves the model and the visible rows as they were.
    if (!result.Error.empty()) return;
    std::vector<std::shared_ptr<Modification>> rows;
    // Items that are not Modifications are dropped here, so the model sees quests only.
    for (const auto& item : result.Items)
        if (auto row = std::dynamic_pointer_cast<Modification>(item)) rows.push_back(std::move(row));
    model.ProcessQueryResult(rows);
    ShowEntries(initiator);
}

// Shows the model's current state again without a new query, hence with no initiator.
void QuestListCreator::Refresh() {
    model.Refresh();
    ShowEntries(nullptr);
}

void QuestListCreator::ShowEntries(UIPresenter* initiator) {
    UIQueryResult shown;
    for (const auto& entry : model.Entries()) shown.Items.push_back(entry.Quest);
    // The base version is named explicitly. Calling this class's own override would feed the
    // entries back into the model and come round to ShowEntries again without end.
    UIQueryListCreator::ProcessQueryResult(shown, initiator);
}

// Returns whether the model paid. The quest is fetched up front because the row may leave the list
// during the call.
bool QuestListCreator::Claim(QuestSetter& row) {
    auto quest = row.CurrentModification();
    if (!quest) return false;
    // The model tests the requirement again; a row shown as ready may be stale.
    model.Refresh();
    // The result is kept while the list is brought up to date. A refused claim goes through the
    // same refresh, so a stale row gets its true state.
    const bool paid = model.ClaimButtonPressed(quest->Id, Feedback);
    // The claimed quest leaves; the quests it unlocked come in.
    model.Refresh();
    ShowEntries(nullptr);
    return paid;
}

// Gives the rows what the base creator does not know about: the list they claim through and the
// shared right half. Setters of other types are skipped.
void QuestListCreator::PostProcessCreatedItems(Setters& current) {
    for (IQueryObjectSetter* setter : current) {
        auto* row = dynamic_cast<QuestSetter*>(setter);
        if (!row) continue;
        row->List = this;
        // Rows that already have the right half are not filled a second time on later passes.
        if (!row->RightSide) {
            row->RightSide = rightSide;
            // The first pass filled the row before it knew the right half.
            if (row->GetResultObject()) row->UpdateData(row->GetResultObject());
        }
    }
}

// The right half is a field of the list alone. QuestSetter does not describe its RightSide, since
// a row receives it in PostProcessCreatedItems.
void QuestListCreator::Describe(engine::reflect::TypeBuilder<QuestListCreator>& type) {
    type.Base<UIQueryListCreator>().Field("rightSide", &QuestListCreator::rightSide);
}

REGISTER_TEMPLATE_COMPONENT(QuestLeftSide);
REGISTER_TEMPLATE_COMPONENT(QuestRightSide);
REGISTER_TEMPLATE_COMPONENT(QuestSetter);
REGISTER_TEMPLATE_COMPONENT(QuestListCreator);
