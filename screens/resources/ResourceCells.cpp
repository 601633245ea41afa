/*
 * Fills the resource cells: which raw and crafted resources get one, their counts and production,
 * and the colours that show how the selected modification bears on them. The list creators filter
 * by type, rules and inventory, and each setter's UpdateData then writes the labels and refreshes
 * the highlight. Both setters go from the selected modification's results to an owned target, and
 * from that target's own results to the cell's resource. A crafted cell also flashes on the
 * ItemCrafted event, and the steady highlight holds back until the flash ends.
 */
#include "screens/resources/ResourceCells.h"

#include <algorithm>
#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/production/AutoFunctionsBehaviour.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/text/Format.h"
#include "framework/effects/EffectResults.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/signals/EventController.h"
#include "ui/lists/SelectedModificationHolder.h"
#include "framework/localization/LocalizedText.h"

namespace {

constexpr float FlashSeconds = 2;

void SetIcon(engine::Image* image, const Resource& resource) {
    // Sets the sprite only while there is none, so repeated updates skip the lookup and a sprite
    // already in place stays.
    if (image && !image->GetSprite())
        image->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(resource.IconId, true, false, resource.DebugDescription));
}

// The first result of the owned modification `id` that targets `resourceId`.
std::shared_ptr<EffectResult> OwnResultFor(const std::string& id, const std::string& resourceId, bool& stop) {
    auto row = ModificationsKeeper::Instance().GetById(id);
    // There are two ways to find nothing. A missing row, or a row without a result for this
    // resource, returns null and lets the caller try its next target. A row with no results at all
    // also sets stop, which ends the caller's search. stop is never set to false here, so the
    // caller must do that first.
    if (!row) return nullptr;
    auto results = row->GetEffectResults();
    if (!results || results->Results.empty()) {
        stop = true;
        return nullptr;
    }
    for (const auto& result : results->Results)
        if (result && result->TargetId == resourceId) return result;
    return nullptr;
}

}  // namespace

bool RawResourcesListCreator::NeedProcessThisObject(const Item& item) {
    auto* resource = dynamic_cast<Resource*>(item.get());
    if (!resource || !resource->IsRaw) return false;
    InventoryBridge& inventory = InventoryBridge::Instance();
    if (!inventory.GetById(resource->Id)) return false;
    // Owning some is enough even if the rules do not pass, so a raw resource in stock keeps its
    // cell. With a count of 0 the rules decide.
    return RulesKeeper::Instance().CheckAllRules(resource->IsEnableRuleId) || inventory.GetCountOf(resource->Id) > 0;
}

void RawResourcesListCreator::PostprocessFoundItems(Items& items) {
    UIQueryListCreator::PostprocessFoundItems(items);
    // Resources with equal SortOrder keep the order they came in: 2a, 1, 2b becomes 1, 2a, 2b. The
    // casts are unchecked and rely on NeedProcessThisObject letting only Resource items through.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return static_cast<Resource&>(*a).SortOrder < static_cast<Resource&>(*b).SortOrder;
    });
}

void RawResourcesListCreator::Describe(engine::reflect::TypeBuilder<RawResourcesListCreator>& type) {
    type.Base<UIQueryListCreator>();
}

bool CraftedResourcesListCreator::NeedProcessThisObject(const Item& item) {
    auto* resource = dynamic_cast<Resource*>(item.get());
    // Stricter than the raw list: the rules must pass whatever the count, so stock alone does not
    // earn a cell.
    return resource && !resource->IsRaw && resource->Tag == "Crafted" &&
           RulesKeeper::Instance().CheckAllRules(resource->IsEnableRuleId) && InventoryBridge::Instance().GetById(resource->Id);
}

void CraftedResourcesListCreator::Describe(engine::reflect::TypeBuilder<CraftedResourcesListCreator>& type) {
    type.Base<UIQueryListCreator>();
}

std::string RawResourceSetter::BonusText(float multiplier) {
    // Written as a negated test so that NaN gives an empty text as well, together with zero and
    // negative values. Otherwise the value is rounded to a whole number, 12.6 to 13 for example.
    if (!(multiplier > 0)) return "";
    return "+" + engine::text::Format("{0}", std::nearbyint(multiplier)) + "%";
}

std::string RawResourceSetter::MaxText(float max) {
    // A negative maximum shows as a dash, while 0 is a real limit and is shown as a number.
    return max < 0 ? "-" : LocalizationKeeper::Instance().LocalizeNumber(max);
}

void RawResourceSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    _currentObject = item;
    auto* row = dynamic_cast<Resource*>(item.get());
    if (!row) return;
    SetIcon(IconImage.Get(), *row);
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    LocalizedText::SetId(ResourceNameLabel.Get(), row->NameLocId);
    InventoryBridge& inventory = InventoryBridge::Instance();
    // If the inventory has no entry for the resource, the count and maximum keep their last text.
    // A negative count is shown as 0.
    if (inventory.GetById(row->Id)) {
        if (engine::Text* count = CountLabel.Get())
            SetCount(*count, texts.LocalizeNumber(std::max(0.0f, inventory.GetCountOf(row->Id))));
        if (engine::Text* max = MaxCountLabel.Get()) max->SetText(MaxText(inventory.GetMaxCountOf(row->Id)));
    }
    UpdateProduction(*row);
    UpdateHighlight(*row);
}

void RawResourceSetter::SetCount(engine::Text& label, std::string text) {
    // An unchanged text ends here, which saves measuring it again on each refresh.
    if (label.GetText() == text) return;
    label.SetText(std::move(text));
    // A long count ("123.052") shrinks to its box rather than run over the icon.
    if (countFontSize == 0) countFontSize = label.FontSize();
    const engine::RectTransform* box = engine::RectTransform::Of(label.GetGameObject());
    if (!box) return;
    const float width = box->Size().x;
    int size = countFontSize;
    label.SetFontSize(size);
    while (size > countFontSize * 2 / 3 && label.PreferredWidth() > width) label.SetFontSize(--size);
}

void RawResourceSetter::UpdateProduction(const Resource& resource) {
    // Before the first production step, or when the step did nothing for this resource, the cell
    // shows zero in brackets and no bonus.
    const EffectResults* step = AutoFunctionsBehaviour::isInstanceInited() ? AutoFunctionsBehaviour::Instance()->LastStepResults() : nullptr;
    auto result = step ? step->FindEffect(resource.Id, "Count") : nullptr;
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    if (engine::Text* production = ProductionText.Get())
        production->SetText("(" + texts.LocalizeNumber(result ? result->CalculateAddResult() : 0.0f) + ")");
    if (engine::Text* bonus = ProductionMultiplayerText.Get()) bonus->SetText(result ? BonusText(result->Mul()) : "");
}

void RawResourceSetter::SetLabelsColor(engine::Color labels, engine::Color bonus) {
    engine::Text* name = ResourceNameLabel.Get();
    // The name label's colour speaks for all five labels: if it already matches, none is written.
    // They therefore have to be coloured together. Without a name label the others are set each
    // time.
    if (!name || !(name->GetColor() == labels)) {
        for (engine::Text* text : {name, CountLabel.Get(), MaxCountLabel.Get(), ProductionText.Get(), Separator.Get()})
            if (text) text->SetColor(labels);
    }
    if (engine::Text* text = ProductionMultiplayerText.Get(); text && !(text->GetColor() == bonus)) text->SetColor(bonus);
}

void RawResourceSetter::UpdateHighlight(const Resource& resource) {
    // Starts from the neutral look, so every early return below leaves the cell without a
    // highlight.
    if (engine::Image* image = Highlight.Get()) image->SetEnabled(false);
    if (engine::Image* image = HighlightNegative.Get()) image->SetEnabled(false);
    SetLabelsColor(NormalColor, MultiplierNormalColor);
    const auto& selected = SelectedModificationHolder::Modification();
    if (!selected || !InventoryBridge::Instance().IsActive("!" + selected->Id)) return;
    auto results = SelectedModificationHolder::GetResults();
    if (!results) return;
    for (const auto& result : results->Results) {
        // Only targets with '!' in their id are followed, and only if the player owns some. If the
        // selection targets "!lumbermill" and that is owned, its row is searched for a result on
        // this resource: +2 lights Highlight, -2 lights HighlightNegative and changes the label
        // colours.
        if (!result || result->TargetId.find('!') == std::string::npos) continue;
        if (InventoryBridge::Instance().GetCountOf(result->TargetId) <= 0) continue;
        bool stop = false;
        auto own = OwnResultFor(result->TargetId, resource.Id, stop);
        if (stop) return;
        if (!own) continue;
        const float amount = own->CalculateAddResult();
        if (amount > 0) {
            if (engine::Image* image = Highlight.Get()) image->SetEnabled(true);
        } else if (amount < 0) {
            if (engine::Image* image = HighlightNegative.Get()) image->SetEnabled(true);
            SetLabelsColor(NegativeColor, MultiplierNegativeColor);
        }
        // The first target with a result for this resource decides, even if its amount is 0 and
        // nothing lights up; later ones are not added.
        return;
    }
}

void RawResourceSetter::Describe(engine::reflect::TypeBuilder<RawResourceSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>()
        .Field("IconImage", &RawResourceSetter::IconImage)
        .Field("Highlight", &RawResourceSetter::Highlight)
        .Field("HighlightNegative", &RawResourceSetter::HighlightNegative)
        .Field("ResourceNameLabel", &RawResourceSetter::ResourceNameLabel)
        .Field("CountLabel", &RawResourceSetter::CountLabel)
        .Field("MaxCountLabel", &RawResourceSetter::MaxCountLabel)
        .Field("ProductionText", &RawResourceSetter::ProductionText)
        .Field("ProductionMultiplayerText", &RawResourceSetter::ProductionMultiplayerText)
        .Field("Separator", &RawResourceSetter::Separator)
        .Field("NormalColor", &RawResourceSetter::NormalColor)
        .Field("NegativeColor", &RawResourceSetter::NegativeColor)
        .Field("MultiplierNormalColor", &RawResourceSetter::MultiplierNormalColor)
        .Field("MultiplierNegativeColor", &RawResourceSetter::MultiplierNegativeColor);
}

void CraftedResourceSetter::OnEnable() {
    // A flash cut short by disabling must not carry over, since a set flag would block
    // SteadyHighlight.
    isTimeHighlight = false;
    Backs(false, false);
    EventController::Instance().Subscribe("ItemCrafted", *this);
    // A disabled cell is not subscribed, so it checks the current selection once on return. A cell
    // with no resource yet simply gets nothing here.
    HighlightForTime();
}

void CraftedResourceSetter::OnDisable() { EventController::Instance().Unsubscribe("ItemCrafted", *this); }

void CraftedResourceSetter::OnEvent(const std::string& eventName) {
    if (eventName == "ItemCrafted") HighlightForTime();
}

void CraftedResourceSetter::Backs(bool green, bool red) {
    if (engine::Image* image = GreenBack.Get()) image->SetEnabled(green);
    if (engine::Image* image = RedBack.Get()) image->SetEnabled(red);
    // Text turns white on the red back only; the green back and the plain cell use the usual
    // colour.
    TextColor(red ? engine::Color::White() : usualTextColor);
}

void CraftedResourceSetter::TextColor(engine::Color color) {
    for (engine::Text* text : {ResourceNameLabel.Get(), CountLabel.Get()})
        if (text) text->SetColor(color);
}

void CraftedResourceSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    _currentObject = item;
    // An item of another type leaves resource null, and that also turns off both highlight
    // methods.
    resource = std::dynamic_pointer_cast<Resource>(item);
    if (!resource) return;
    SetIcon(IconImage.Get(), *resource);
    // The name is set only while the label is empty, whereas the count is written on each update.
    if (engine::Text* name = ResourceNameLabel.Get(); name && name->GetText().empty())
        LocalizedText::SetId(name, resource->NameLocId);
    InventoryBridge& inventory = InventoryBridge::Instance();
    if (engine::Text* count = CountLabel.Get(); count && inventory.GetById(resource->Id))
        count->SetText(LocalizationKeeper::Instance().LocalizeNumber(inventory.GetCountOf(resource->Id)));
    SteadyHighlight();
}

void CraftedResourceSetter::SteadyHighlight() {
    // A running flash has priority: an update in the middle of it must not wipe the green back.
    if (isTimeHighlight || !resource) return;
    Backs(false, false);
    auto results = SelectedModificationHolder::GetResults();
    if (!results) return;
    for (const auto& result : results->Results) {
        if (!result || InventoryBridge::Instance().GetCountOf(result->TargetId) <= 0) continue;
        bool stop = false;
        auto own = OwnResultFor(result->TargetId, resource->Id, stop);
        if (stop) return;
        if (!own) continue;
        const float amount = own->CalculateAddResult();
        // An amount of 0 gives neither back. As in the raw cell, the first owned target with a
        // result for this resource decides.
        Backs(amount > 0, amount < 0);
        return;
    }
}

void CraftedResourceSetter::HighlightForTime() {
    if (!resource) return;
    auto results = SelectedModificationHolder::GetResults();
    if (!results) return;
    for (const auto& result : results->Results) {
        // Matched by id: the displayed name is localized and would only ever
        // match in the language the ids are written in.
        if (!result || result->CalculateAddResult() <= 0 || result->TargetId != resource->Id) continue;
        Backs(true, false);
        isTimeHighlight = true;
        // Another craft during a flash moves the end: started at 10 s it ends at 12 s, but a
        // second craft at 11 s makes it 13 s.
        flashEnds = engine::Time::TimeSinceStartup() + FlashSeconds;
        postPlace = true;
        return;
    }
}

void CraftedResourceSetter::Update() {
    if (postPlace) {
        // Cleared first so one flash reports once. The height and position are stored before
        // CraftedItemSelected is posted, so its listeners can read the new values. Without a rect
        // the event still goes out and the old values stay.
        postPlace = false;
        engine::RectTransform* rect = transformComponent ? transformComponent.Get() : GetGameObject().GetComponent<engine::RectTransform>();
        if (rect) {
            ItemHeigth = rect->GetRect().height;
            SelectedCraftItemPosY = rect->AnchoredPosition().y;
        }
        EventController::Instance().PostEvent("CraftedItemSelected");
    }
    if (isTimeHighlight && engine::Time::TimeSinceStartup() >= flashEnds) {
        isTimeHighlight = false;
        // Returns to the plain look; a steady highlight comes back with the next UpdateData.
        Backs(false, false);
    }
}

void CraftedResourceSetter::Describe(engine::reflect::TypeBuilder<CraftedResourceSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>()
        .Field("IconImage", &CraftedResourceSetter::IconImage)
        .Field("ResourceNameLabel", &CraftedResourceSetter::ResourceNameLabel)
        .Field("CountLabel", &CraftedResourceSetter::CountLabel)
        .Field("GreenBack", &CraftedResourceSetter::GreenBack)
        .Field("RedBack", &CraftedResourceSetter::RedBack)
        .Field("usualTextColor", &CraftedResourceSetter::usualTextColor)
        .Field("transformComponent", &CraftedResourceSetter::transformComponent);
}

REGISTER_TEMPLATE_COMPONENT(RawResourcesListCreator);
REGISTER_TEMPLATE_COMPONENT(CraftedResourcesListCreator);
REGISTER_TEMPLATE_COMPONENT(RawResourceSetter);
REGISTER_TEMPLATE_COMPONENT(CraftedResourceSetter);
