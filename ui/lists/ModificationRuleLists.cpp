/*
 * Fills the rows that show a modification's costs and effects, and decides for their lists which
 * items get a row and which items count as the same. A row takes its item in UpdateData, looks up
 * the resource behind it and writes name, icon and amount. Once the rows exist,
 * PostProcessCreatedItems measures the name labels and gives them all the widest width, so the
 * amounts line up in a column. Rows keep their last fitting item, so an update with anything else
 * redraws that one.
 */
#include "ui/lists/ModificationRuleLists.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "economy/inventory/InventoryBridge.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Format.h"
#include "engine/text/Rounding.h"
#include "engine/ui/Canvas.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectResult.h"
#include "framework/helpers/StringExtentions.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/Rule.h"
#include "framework/localization/LocalizedText.h"

namespace {

// Matches the exact class only: an object of a class derived from T gives null, where dynamic_cast
// would accept it. Null items give null too. The equality of types is what makes the static_cast
// valid.
template <typename T>
T* Exactly(const std::shared_ptr<KeeperItem>& item) {
    return item && typeid(*item) == typeid(T) ? static_cast<T*>(item.get()) : nullptr;
}

bool StartsWith(const std::string& text, char c) { return !text.empty() && text[0] == c; }

// A missing label counts as width 0, so it never widens the column.
float LabelWidth(const engine::Handle<engine::Text>& label) {
    const engine::Text* text = label.Get();
    return text ? text->PreferredWidth() : 0;
}

void SetLabelMinWidth(const engine::Handle<engine::Text>& label, float width) {
    engine::Text* text = label.Get();
    if (!text) return;
    auto* element = text->GetGameObject().GetComponent<engine::LayoutElement>();
    // An unchanged width returns before the forced canvas update, so that cost is paid only when a
    // row really changes. The LayoutElement must sit on the label's own object.
    if (!element || element->MinWidth() == width) return;
    element->SetMinWidth(width);
    engine::Canvas::ForceUpdateCanvases();
}

}  // namespace

// ---- cost rows

void ModificationBuyRuleSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    // Only a plain Rule replaces the stored one. Null or another type leaves the row on its old
    // rule, and a row that never had one stays untouched.
    if (Exactly<Rule>(item)) {
        _rule = std::static_pointer_cast<Rule>(item);
        _currentObject = item;
        _resource = ResourcesKeeper::Instance().GetById(_rule->ResourceId);
    }
    if (!_rule) return;
    SetName(_resource);
    SetImage(_resource);
    SetCount();
}

std::shared_ptr<KeeperItem> ModificationBuyRuleSetter::GetResultObject() { return _rule; }

void ModificationBuyRuleSetter::SetName(const std::shared_ptr<Resource>& resource) {
    engine::Text* label = NameLabel.Get();
    if (!label) return;
    // The label gets a function that builds the text, and the function holds its own copy of the
    // id, so it can run later without the resource. An unknown resource shows its id instead:
    // "wood" gives NOT_FOUNT_RES_wood.
    if (resource)
        LocalizedText::Set(label, [id = resource->NameLocId] {
            return StringExtentions::CapitaliseAndAddColon(LocalizationKeeper::Instance().Localize(id));
        });
    else
        label->SetText(engine::text::Format("NOT_FOUNT_RES_{0}", _rule ? _rule->ResourceId : std::string()));
}

void ModificationBuyRuleSetter::SetImage(const std::shared_ptr<Resource>& resource) {
    engine::Image* icon = ResourceIcon.Get();
    // Only an icon without a sprite is filled; when the resource is unknown, the sprite with the
    // id "default" is used.
    if (!icon || icon->GetSprite()) return;
    GameResourcesKeeper& icons = GameResourcesKeeper::Instance();
    icon->SetSprite(resource ? icons.GetSpriteById(resource->IconId, true, false, resource->DebugDescription)
                             : icons.GetSpriteById("default", true, false));
}

void ModificationBuyRuleSetter::SetCount() {
    if (!_rule) return;
    // The sign is dropped, so an amount of -50 is shown and compared as a need of 50.
    WriteCount(std::fabs(_rule->Amount));
}

void ModificationBuyRuleSetter::SetCount(int) {
    const float respecs = InventoryBridge::Instance().GetCountOf("reespeccost");
    // The price grows by a factor of 1.7 with each unit of "reespeccost" held, rounded down: 0
    // held gives 5 * 1.7 = 8.5, so 8; 1 gives 14.45, so 14; 2 gives 24.565, so 24.
    WriteCount(std::floor(5.0f * std::pow(1.7f, respecs + 1.0f)));
}

void ModificationBuyRuleSetter::WriteCount(float need) {
    engine::Text* label = CountLabel.Get();
    if (!label) return;
    InventoryBridge& inventory = InventoryBridge::Instance();
    const std::string id = _rule ? _rule->ResourceId : std::string();
    float have = inventory.GetCountOf(id);
    // Makes the row look affordable whatever the inventory holds. For a large need the tiny
    // addition is lost in float rounding and have equals need, which still passes, since only need
    // > have counts as too little.
    if (_fakeFulness) have = need + 0.00001f;
    const float max = inventory.GetMaxCountOf(id);
    // The two halves are chosen separately, the first by what is held and the second by the
    // storage limit, where a limit of 0 or less counts as none. Need 50 with 30 held and a limit
    // of 40 takes both not-enough formats and shows 30 and 50; with 80 held and a limit of 100 it
    // takes both normal ones and shows 50 and 50.
    const std::string format = (need > have ? _countNotEnoughLabelFormat() : _countLabelFormat()) +
                               (need > max && max > 0 ? _countMaxNotEnoughLabelFormat() : _countMaxlabelFormat());
    LocalizationKeeper& texts = LocalizationKeeper::Instance();
    label->SetText(engine::text::Format(format, texts.LocalizeNumber(std::min(need, have)), texts.LocalizeNumber(need)));
}

float ModificationBuyRuleSetter::GetCurrentWidth() const { return LabelWidth(NameLabel); }
void ModificationBuyRuleSetter::SetMinWidth(float width) { SetLabelMinWidth(NameLabel, width); }

void ModificationBuyRuleSetter::Describe(engine::reflect::TypeBuilder<ModificationBuyRuleSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>()
        .Field("NameLabel", &ModificationBuyRuleSetter::NameLabel)
        .Field("CountLabel", &ModificationBuyRuleSetter::CountLabel)
        .Field("ResourceIcon", &ModificationBuyRuleSetter::ResourceIcon);
}

// ---- effect rows

void ModificationEffectSetter::Awake() {
    // Inactive children are collected too. Handles are kept because a child may be destroyed
    // before the row; UpdateData skips the empty ones.
    _layoutElements.clear();
    for (auto* element : GetGameObject().GetComponentsInChildren<engine::LayoutElement>(true))
        _layoutElements.emplace_back(element);
}

std::string ModificationEffectSetter::CountText(Effect& effect, bool isAlwaysShow, bool active) {
    // Only "Inc" (a percentage) is not additive.
    const bool additive = effect.ResultType != "Inc";
    double d = effect.TargetAmount;
    if (!isAlwaysShow) {
        EffectResult result(effect);
        // Additive effects show the computed sum, percentages the computed multiplier. With
        // isAlwaysShow the effect's own TargetAmount is used and nothing is computed.
        d = additive ? result.Add : result.Mul();
    }
    const double v = engine::text::RoundHalfToEven(d, 4);
    const bool oneOff = StartsWith(effect.Id, '~');
    std::string unit;
    double shown = v;
    // The order of the cases matters. Energy is settled first, then the per-second unit of lasting
    // additive effects, so ShowPerc and ShowK reach only one-off or percentage effects on other
    // targets.
    if (effect.TargetId == "energy") {
        if (!oneOff && additive) {
            unit = "MWh/S";
        } else {
            unit = "MWh";
            shown = v / THOUSANDTOSHORTRECORD;
        }
    } else if (additive && !oneOff) {
        unit = "/S";
    } else if (effect.ShowNote == "ShowPerc") {
        unit = "%";
        shown = v * CONVERSIONTOPERCENT;
    } else if (effect.ShowNote == "ShowK") {
        unit = "K";
        shown = v / THOUSANDTOSHORTRECORD;
    }
    // One unit per row: a percentage's own "%" only when the table gives none.
    const std::string format = "{0}" + (unit.empty() ? std::string(additive ? "" : "%") : unit);
    // Inactive grey wins over the sign. Colour and sign look at the value before rounding, and
    // zero counts as a gain: green with a plus. A negative number brings its own minus, so it gets
    // no sign here.
    const char* colour = !active ? "#858585" : d < 0 ? "red" : "green";
    const char* sign = d < 0 ? "" : " +";
    return engine::text::Format(engine::text::Format("<color={0}>{1}{2}</color>", colour, sign, format), shown);
}

void ModificationEffectSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    _currentObject = item;
    // As in the cost row, only a plain Effect replaces the stored one, and the rest of the method
    // works from that.
    if (Exactly<Effect>(item)) _effect = std::static_pointer_cast<Effect>(item);
    if (!_effect) return;
    Effect& effect = *_effect;
    const std::shared_ptr<Resource> resource = ResourcesKeeper::Instance().GetById(effect.TargetId);
    std::string name;
    std::string nameId;
    bool max = false;
    if (resource) {
        nameId = resource->NameLocId;
        // Decides whether " Max" follows the name. With an attribute other than "Count", the note
        // ShowK adds it, while ShowNoMax or an empty note does not.
        max = effect.TargetAttribute != "Count" && !effect.ShowNote.empty() && effect.ShowNote != "ShowNoMax";
        if (engine::Image* icon = ResourceIcon.Get())
            icon->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(resource->IconId, true, false,
                                                                          resource->DebugDescription));
    } else {
        name = engine::text::Format("NOT_FOUND_{0}_{1}", effect.Id, effect.TargetId);
    }
    // The empty text matters as well: it clears the mark left by an earlier effect when the row is
    // reused.
    if (engine::Text* asterisk = Asterix.Get()) asterisk->SetText(effect.Note.empty() ? "" : "*");
    if (engine::Text* label = NameLabel.Get()) {
        // An empty nameId means there is nothing to translate, as with an unknown target, so the
        // fixed text is written instead.
        if (nameId.empty())
            label->SetText(StringExtentions::CapitaliseAndAddColon(name));
        else
            LocalizedText::Set(label, [nameId, max] {
                return StringExtentions::CapitaliseAndAddColon(LocalizationKeeper::Instance().Localize(nameId) +
                                                               (max ? " Max" : ""));
            });
        // This has to follow the text change, because the line count depends on the new name. A
        // name that wraps lets the row's elements stretch in height; a single line sets them back
        // to 0.
        const float flexible = label->LineCount() > 1 ? 1.0f : 0.0f;
        bool changed = false;
        for (const auto& handle : _layoutElements) {
            engine::LayoutElement* element = handle.Get();
            if (!element || element->FlexibleHeight() == flexible) continue;
            element->SetFlexibleHeight(flexible);
            changed = true;
        }
        // Only a switch to stretching forces the layout at once; the way back to 0 does not.
        if (changed && flexible > 0) engine::Canvas::ForceUpdateCanvases();
    }
    if (engine::Text* label = CountLabel.Get()) label->SetText(CountText(effect, _isAlwaysShow, _active));
}

float ModificationEffectSetter::GetCurrentWidth() const { return LabelWidth(NameLabel); }
void ModificationEffectSetter::SetMinWidth(float width) { SetLabelMinWidth(NameLabel, width); }

void ModificationEffectSetter::Describe(engine::reflect::TypeBuilder<ModificationEffectSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>()
        .Field("NameLabel", &ModificationEffectSetter::NameLabel)
        .Field("CountLabel", &ModificationEffectSetter::CountLabel)
        .Field("Asterix", &ModificationEffectSetter::Asterix)
        .Field("ResourceIcon", &ModificationEffectSetter::ResourceIcon);
}

// ---- the lists

bool ModificationBuyRulesList::NeedProcessThisObject(const Item& item) { return Exactly<Rule>(item) != nullptr; }

// Rules match by resource alone, so costs of 10 and 20 of one resource count as the same item.
// Null or any other type matches nothing.
bool ModificationBuyRulesList::SameId(const Item& a, const Item& b) {
    const Rule* left = Exactly<Rule>(a);
    const Rule* right = Exactly<Rule>(b);
    return left && right && left->ResourceId == right->ResourceId;
}

// Takes two passes, because the widest name must be known before any row is set: widths 40, 65 and
// 50 make all three 65. The rows also get the list's _fakeFulness here, as their own Describe
// offers no such field to templates. Setters of other classes are passed over.
void ModificationBuyRulesList::PostProcessCreatedItems(Setters& current) {
    float width = 0;
    for (IQueryObjectSetter* setter : current) {
        if (auto* row = dynamic_cast<ModificationBuyRuleSetter*>(setter)) width = std::max(width, row->GetCurrentWidth());
    }
    for (IQueryObjectSetter* setter : current) {
        if (auto* row = dynamic_cast<ModificationBuyRuleSetter*>(setter)) {
            row->SetMinWidth(width);
            row->SetFakeFulness(_fakeFulness);
        }
    }
}

void ModificationBuyRulesList::Describe(engine::reflect::TypeBuilder<ModificationBuyRulesList>& type) {
    type.Base<UIQueryListCreator>().Field("_fakeFulness", &ModificationBuyRulesList::_fakeFulness);
}

bool ModificationEffectsList::NeedProcessThisResource(const UIQueryResult&, UIPresenter* initiator) {
    // Results that some presenter started are refused; the result itself is not looked at.
    return initiator == nullptr;
}

bool ModificationEffectsList::NeedProcessThisObject(const Item& item) {
    const Effect* effect = dynamic_cast<const Effect*>(item.get());
    if (!effect) return false;
    // These two notes are tested before the '!' prefix and override it: a target "!gold" is listed
    // with ShowPerc but left out with ShowK. An empty target is listed.
    if (effect->ShowNote == "Show" || effect->ShowNote == "ShowPerc") return true;
    return !StartsWith(effect->TargetId, '!');
}

// All three keys must agree, so two effects on one resource that change different attributes keep
// separate rows.
bool ModificationEffectsList::SameId(const Item& a, const Item& b) {
    const Effect* left = Exactly<Effect>(a);
    const Effect* right = Exactly<Effect>(b);
    return left && right && left->TargetId == right->TargetId && left->TargetAttribute == right->TargetAttribute &&
           left->Id == right->Id;
}

void ModificationEffectsList::PostProcessCreatedItems(Setters& current) {
    // Brings the layout up to date before measuring, so the widths belong to the texts just
    // written.
    engine::Canvas::ForceUpdateCanvases();
    float width = 0;
    for (IQueryObjectSetter* setter : current) {
        if (auto* row = dynamic_cast<ModificationEffectSetter*>(setter)) width = std::max(width, row->GetCurrentWidth());
    }
    for (IQueryObjectSetter* setter : current) {
        if (auto* row = dynamic_cast<ModificationEffectSetter*>(setter)) row->SetMinWidth(width);
    }
}

void ModificationEffectsList::Describe(engine::reflect::TypeBuilder<ModificationEffectsList>& type) {
    // There are no fields of its own, but the base must still be named for the inherited ones to
    // be set from templates.
    type.Base<UIQueryListCreator>();
}

// KeepListClassesLinked names the Describe of all four classes, which keeps these registrations in
// the program.
REGISTER_TEMPLATE_COMPONENT(ModificationBuyRuleSetter);
REGISTER_TEMPLATE_COMPONENT(ModificationEffectSetter);
REGISTER_TEMPLATE_COMPONENT(ModificationBuyRulesList);
REGISTER_TEMPLATE_COMPONENT(ModificationEffectsList);
