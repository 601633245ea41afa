/*
 * Fills the popup that follows a finished technology with the tabs it unlocks and the bonuses it
 * gives, then settles what was waiting on it when it closes. Start reads the opener's data and
 * passes the row to SetupPopup, which builds the unlock rows first and the bonus rows second,
 * because the bonus headings depend on whether the unlock heading is showing. The two row classes
 * only display what they are handed. Close counts the technology at most once and releases a held
 * back age, and OnDestroy repeats the release for a popup that was never closed.
 */
#include "screens/technologies/NewTechPopup.h"

#include <algorithm>
#include <any>
#include <cctype>

#include "economy/ages/Age.h"
#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/modifications/ModificationsSeekerService.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/NumberFormatter.h"
#include "engine/ui/Sprite.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectResults.h"
#include "framework/helpers/StringExtentions.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/signals/EventController.h"
#include "screens/panel/IHintPanelServices.h"
#include "framework/localization/LocalizedText.h"

namespace {

// An unset or dead handle is skipped, so a template may leave a label out.
void Write(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

// An empty id stays an empty string without a lookup, which lets ShowBonuses test the result to
// see whether a technology has any bonus text.
std::string Localized(const std::string& id) { return id.empty() ? std::string() : LocalizationKeeper::Instance().Localize(id); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Placeholder sprites stand for "no icon" in these rows.
std::shared_ptr<engine::Sprite> RealOrNone(std::shared_ptr<engine::Sprite> sprite) {
    // The match is case-sensitive and finds "Default" anywhere in the sprite's name, so a real
    // icon with that word in its name would be hidden too.
    if (!sprite || Contains(sprite->Name, "Default")) return nullptr;
    return sprite;
}

void ScaleOne(engine::Component& row) {
    if (auto* rect = engine::RectTransform::Of(row.GetGameObject())) rect->SetLocalScale({1, 1, 1});
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// --- rows -------------------------------------------------------------------------------

void NewTechUnlockedLabel::Awake() { transformComp = engine::RectTransform::Of(GetGameObject()); }

void NewTechUnlockedLabel::Setup(const std::shared_ptr<engine::Sprite>& iconSprite, const std::string& name) {
    if (engine::Image* image = unlockImage.Get()) image->SetSprite(iconSprite);
    Write(unlockName, name);
    // The row is instantiated under a parent, so its local scale is set back to one here.
    if (engine::RectTransform* rect = transformComp.Get()) rect->SetLocalScale({1, 1, 1});
}

void NewTechUnlockedLabel::Describe(engine::reflect::TypeBuilder<NewTechUnlockedLabel>& type) {
    type.Field("unlockImage", &NewTechUnlockedLabel::unlockImage).Field("unlockName", &NewTechUnlockedLabel::unlockName);
}

void NewTechBonusLabel::Awake() {
    transformComp = engine::RectTransform::Of(GetGameObject());
    // The layout element sits on the icon's own object, not on the row. It is looked up once here,
    // and Setup skips it when the icon has none.
    if (engine::Image* image = icon.Get()) iconLayoutElement = image->GetGameObject().GetComponent<engine::LayoutElement>();
}

// The form of the name decides how it is shown: with a '!' it is treated as a resource id and
// localized, otherwise it is written as given. The type held by count decides between a formatted
// percentage and plain text.
void NewTechBonusLabel::Setup(const std::shared_ptr<engine::Sprite>& sprite, const std::string& name,
                              const std::variant<float, std::string>& count, const std::string& description) {
    if (engine::Image* image = icon.Get()) {
        image->SetSprite(sprite);
        // Without an icon the row closes up.
        if (engine::LayoutElement* element = iconLayoutElement.Get()) element->SetEnabled(sprite != nullptr);
        image->GetGameObject().SetActive(sprite != nullptr);
    }
    if (name.find('!') == std::string::npos) {
        Write(nameLabel, name);
    } else {
        std::string id;
        // Only colons and spaces are dropped and the letters lowered; the '!' stays part of the
        // id. For example "!Global: " is looked up as "!global".
        for (char c : name)
            if (c != ':' && c != ' ') id.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (auto resource = ResourcesKeeper::Instance().GetById(id)) {
            Write(nameLabel, Localized(resource->NameLocId) + ": ");
        } else {
            // No such resource: the name as given, without its marks.
            std::string shown = name;
            shown.erase(std::remove(shown.begin(), shown.end(), '!'), shown.end());
            Write(nameLabel, shown);
        }
    }
    // A number is wrapped as a gain in percent, while a string is written untouched, so text that
    // needs a sign or unit must bring its own.
    if (const float* number = std::get_if<float>(&count))
        Write(countLabel, "+ " + engine::text::ToString(*number) + " %");
    else
        Write(countLabel, std::get<std::string>(count));
    Write(descrLabel, description);
    if (engine::RectTransform* rect = transformComp.Get()) rect->SetLocalScale({1, 1, 1});
}

// Only the handles a template fills are described. transformComp and iconLayoutElement are left
// out because Awake finds them.
void NewTechBonusLabel::Describe(engine::reflect::TypeBuilder<NewTechBonusLabel>& type) {
    type.Field("icon", &NewTechBonusLabel::icon)
        .Field("nameLabel", &NewTechBonusLabel::nameLabel)
        .Field("countLabel", &NewTechBonusLabel::countLabel)
        .Field("descrLabel", &NewTechBonusLabel::descrLabel);
}

// --- the popup ----------------------------------------------------------------------------

void NewTechPopup::OnCreated() {
    BasePopup::OnCreated();
    if (engine::Button* button = okButton.Get()) button->OnClick.AddListener([this] { Close(); });
}

// The opener's data is stored after the creation hook, so it is read here.
void NewTechPopup::Start() {
    // SetupPopup may already have been called directly; running it again would add a second set of
    // rows. In that case the opener's data, its Counted flag included, is not read at all.
    if (setUp) return;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so both
    // kinds of data can be tried in turn. A bare row leaves counted as it was, which is false
    // unless SetCounted changed it.
    if (const auto* data = std::any_cast<NewTechnology>(&additionallyData)) {
        counted = data->Counted;
        if (data->Row) SetupPopup(data->Row);
    } else if (const auto* row = std::any_cast<std::shared_ptr<Modification>>(&additionallyData)) {
        if (*row) SetupPopup(*row);
    }
}

void NewTechPopup::SetupPopup(const std::shared_ptr<Modification>& tech) {
    if (!tech) return;
    setUp = true;
    LocalizedText::SetId(techTitle.Get(), tech->NameLocId);
    LocalizedText::SetId(techDescription.Get(), tech->TechDescriptionLocId);
    if (engine::Image* image = techImage.Get())
        image->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(tech->IconId, true, false, tech->ModificationType));
    // The owned form of a technology has the same id with a '!' in front. Both the unlock search
    // and the effect lookup use that form.
    const std::string owned = "!" + tech->Id;
    // The technology's own rows are not news it brings.
    auto unlocked = ModificationsSeekerService::GetTechUnlockedModifications(owned);
    std::erase_if(unlocked, [&](const std::shared_ptr<Modification>& row) {
        return row && (row->Id == tech->Id || row->Id == owned);
    });
    // Unlocks must come before bonuses: ActivateTabText checks whether the unlock heading is
    // active to decide on the heading between the two sections.
    ShowUnlocks(unlocked);
    ShowBonuses(ModificationsKeeper::Instance().GetById(owned), *tech);
}

// Rows are filtered into unlocks first and instantiated afterwards, so the heading appears only
// when something is left to list. Unlocks() reports the result even when the prefab or parent is
// missing.
void NewTechPopup::ShowUnlocks(const std::vector<std::shared_ptr<Modification>>& unlocked) {
    unlocks.clear();
    if (unlocked.empty()) return;
    InventoryBridge& inventory = InventoryBridge::Instance();
    for (const auto& row : unlocked) {
        if (!row || row->TechUnlockedType.empty() || row->TechUnlockedType == "NotShow") continue;
        // The unlock type doubles as the icon's file name under iconPath. A type without a sprite
        // there is left out of the list.
        auto sprite = engine::Resources::Load<engine::Sprite>(std::string(iconPath) + "/" + row->TechUnlockedType);
        if (!sprite) continue;
        // A tab the player had before is not announced again.
        if (Contains(row->Id, "tab") && inventory.GetCountOf(row->Id) >= 2) continue;
        unlocks.push_back({Localized(row->NameLocId), sprite});
    }
    if (unlocks.empty()) return;
    Show(unlockedTabText, true);
    if (!unlockLabelPrefab || !unlockParent) return;
    for (const UnlockedItem& item : unlocks) {
        engine::GameObject* made = engine::Instantiate(*unlockLabelPrefab, &unlockParent->GetGameObject());
        if (auto* label = made ? made->GetComponent<NewTechUnlockedLabel>() : nullptr) label->Setup(item.icon, item.name);
    }
}

// A missing owned row and one without effects are treated differently. Without the row, the
// technology's own bonus text can still be shown; with a row whose results are absent or empty,
// the method returns before that text is considered.
void NewTechPopup::ShowBonuses(const std::shared_ptr<Modification>& owned, const Modification& tech) {
    std::shared_ptr<EffectResults> results;
    if (owned) {
        results = owned->GetEffectResults();
        if (!results || results->Count() == 0) return;
    }
    const int n = results ? results->Count() : 0;
    const std::string extra = Localized(tech.TechBonusLocId);
    if (n > 0) {
        ActivateTabText();
        for (const auto& result : results->Results)
            if (result) AddNewBonusItem(*result);
    } else if (!extra.empty()) {
        ActivateTabText();
    }
    if (extra.empty()) return;
    std::size_t start = 0;
    // Splits the text at line breaks. For "A\nB" the start moves 0, 2, 4 and the loop ends because
    // 4 exceeds the length 3. The last step always lands one past the length, which is what stops
    // the loop. Empty lines are passed on as well and make a row of their own.
    while (start <= extra.size()) {
        std::size_t end = extra.find('\n', start);
        if (end == std::string::npos) end = extra.size();
        std::string line = extra.substr(start, end - start);
        // Text with Windows line ends would otherwise leave a carriage return at the end of each
        // label.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        AddAdditionalBonusItem(line);
        start = end + 1;
    }
}

void NewTechPopup::ActivateTabText() {
    // The extra heading is needed only when an unlock section stands above the bonuses.
    if (engine::GameObject* unlocked = unlockedTabText.Get(); unlocked && unlocked->ActiveSelf()) Show(preBonusTabText, true);
    Show(bonusTabText, true);
}

// Returns null when the prefab, the parent or the row component is missing; both callers then drop
// the bonus.
NewTechBonusLabel* NewTechPopup::NewBonusRow() {
    if (!bonusLabelPrefab || !bonusParent) return nullptr;
    engine::GameObject* made = engine::Instantiate(*bonusLabelPrefab, &bonusParent->GetGameObject());
    return made ? made->GetComponent<NewTechBonusLabel>() : nullptr;
}

void NewTechPopup::AddNewBonusItem(const EffectResult& result) {
    if (result.ShowNote == "NotShow") return;
    NewTechBonusLabel* row = NewBonusRow();
    if (!row) return;
    std::shared_ptr<engine::Sprite> sprite;
    if (auto resource = ResourcesKeeper::Instance().GetById(result.TargetId))
        sprite = RealOrNone(GameResourcesKeeper::Instance().GetSpriteById(resource->IconId, true, false, ""));
    // A non-zero multiplier wins and the addend is used only without one: Mul 5 with Add 20 shows
    // 5. Setup writes either of them as a percentage.
    const float number = result.Mul() != 0 ? result.Mul() : result.Add;
    row->Setup(sprite, StringExtentions::CapitaliseAndAddColon(result.TargetId), number, "");
}

// Takes a line apart as name, bracketed amount and description. "Attack (+5%) for all" gives the
// name "Attack ", the amount "+5%" and the description " for all"; spaces next to the brackets are
// kept. Without brackets the whole line is the name, and without a closing one the rest of the
// line is the amount.
void NewTechPopup::AddAdditionalBonusItem(const std::string& line) {
    std::string name = line;
    std::string count;
    std::string description;
    if (const std::size_t open = line.find('('); open != std::string::npos) {
        name = line.substr(0, open);
        const std::size_t close = line.find(')', open + 1);
        if (close == std::string::npos) {
            count = line.substr(open + 1);
        } else {
            count = line.substr(open + 1, close - open - 1);
            description = line.substr(close + 1);
        }
    }
    NewTechBonusLabel* row = NewBonusRow();
    if (!row) return;
    auto sprite = RealOrNone(
        GameResourcesKeeper::Instance().GetSpriteById(StringExtentions::PrepareForIconPath(name), true, true, ""));
    std::string upper = name;
    // toupper needs a value in the unsigned char range, hence the cast. The icon was looked up
    // with the name before this change of case.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    row->Setup(sprite, upper, count, description);
}

// The flag is cleared before the event is posted, so a second call, from OnDestroy after Close,
// posts nothing, and listeners already see the age as released.
void NewTechPopup::ReleaseHeldBackAge() {
    Age& age = Age::Instance();
    if (!age.DeferredTechAgeUnlock()) return;
    age.SetDeferredTechAgeUnlock(false);
    EventController::Instance().PostEvent("AgeUnlock");
}

void NewTechPopup::Close() {
    // A close that is not allowed, or comes after the popup has closed, goes straight to the base
    // class and neither counts the technology nor releases the age.
    if (!AllowClosing || IsClosed()) {
        BasePopup::Close();
        return;
    }
    if (counted && !countedOnce) {
        countedOnce = true;
        // The count is raised first, and the new total it returns is what gets reported.
        // countedOnce is set even when no records are bound.
        if (Records) Records->ReportTechnologiesOpened(Records->CountTechnologyOpened());
    }
    ReleaseHeldBackAge();
    BasePopup::Close();
}

void NewTechPopup::OnDestroy() {
    // Destroyed without closing (a scene change): the age must not be left behind.
    ReleaseHeldBackAge();
    BasePopup::OnDestroy();
}

void NewTechPopup::Describe(engine::reflect::TypeBuilder<NewTechPopup>& type) {
    type.Base<BasePopup>()
        .Field("techImage", &NewTechPopup::techImage)
        .Field("techTitle", &NewTechPopup::techTitle)
        .Field("techDescription", &NewTechPopup::techDescription)
        .Field("unlockParent", &NewTechPopup::unlockParent)
        .Field("bonusParent", &NewTechPopup::bonusParent)
        .Field("unlockedTabText", &NewTechPopup::unlockedTabText)
        .Field("preBonusTabText", &NewTechPopup::preBonusTabText)
        .Field("bonusTabText", &NewTechPopup::bonusTabText)
        .Field("unlockLabelPrefab", &NewTechPopup::unlockLabelPrefab)
        .Field("bonusLabelPrefab", &NewTechPopup::bonusLabelPrefab)
        .Field("okButton", &NewTechPopup::okButton);
}

REGISTER_TEMPLATE_COMPONENT(NewTechUnlockedLabel);
REGISTER_TEMPLATE_COMPONENT(NewTechBonusLabel);
REGISTER_TEMPLATE_COMPONENT(NewTechPopup);
