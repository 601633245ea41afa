/*
 * Gives list cells their default behaviour and adds two cells that fill their children by
 * reflection. Those two keep the item passed to UpdateData in _currentObject, and GetResultObject
 * returns it so that the next list pass can match the cell to its item. Both use ForEachNamedChild
 * to pair the item's fields with child objects, one writing text and the other setting sprites.
 * FirstTimeShow works apart from this, on _currModification, the player preferences and the
 * inventory.
 */
#include "ui/lists/UIQuerryBaseObjectSetter.h"

#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectResults.h"
#include "framework/keepers/GameResourcesKeeper.h"

void UIQuerryBaseObjectSetter::UpdateData(const std::shared_ptr<KeeperItem>&) {}
std::shared_ptr<KeeperItem> UIQuerryBaseObjectSetter::GetResultObject() { return _currentObject; }
void UIQuerryBaseObjectSetter::Selected(bool) {}
void UIQuerryBaseObjectSetter::BuySuccess() {}
void UIQuerryBaseObjectSetter::NewItemShow() {}

void UIQuerryBaseObjectSetter::SelfDestroy() { engine::Destroy(&GetGameObject()); }

engine::GameObject* UIQuerryBaseObjectSetter::GetCellObject() {
    // A cell whose component or object is already marked for destruction reports null, although it
    // can still be called.
    if (IsDestroyPending() || GetGameObject().IsDestroyPending()) return nullptr;
    return &GetGameObject();
}

void UIQuerryBaseObjectSetter::FirstTimeShow(bool isShow) {
    engine::GameObject* badge = firstTimeAnim.Get();
    if (!badge) return;
    // Hiding records nothing, so a later call with true can still show the badge.
    if (!isShow) {
        badge->SetActive(false);
        return;
    }
    if (!_currModification) return;
    const std::string& id = _currModification->Id;
    if (engine::PlayerPrefs::GetInt(id, 0) != 0) return;
    // For the id "a" both owned and probe are "!a". For "!a", owned is "!a" and probe is "a".
    const bool flag = !id.empty() && id[0] == '!';
    const std::string owned = flag ? id : "!" + id;
    const std::string probe = flag ? id.substr(1) : owned;
    InventoryKeeper& inventory = InventoryKeeper::Instance();
    // This return comes before the preference is written, so the inventory is asked again on the
    // next call.
    if (inventory.GetById(probe)) return;
    NewItemShow();
    badge->SetActive(true);
    engine::PlayerPrefs::SetInt(id, 1);
    // Both cases add the probe id, which the check above looks up: "a" adds "!a", while "!a" adds
    // "!a" and then "a".
    inventory.Add(owned, 0);
    if (flag) inventory.Add(probe, 0);
}

void UIQuerryBaseObjectSetter::Describe(engine::reflect::TypeBuilder<UIQuerryBaseObjectSetter>& type) {
    type.Field("firstTimeAnim", &UIQuerryBaseObjectSetter::firstTimeAnim);
}

namespace {
// Calls visit for each described field, inherited ones included, that has a direct child of the
// same name. The first such child wins and a second one is left alone. A value with no text form
// is passed as an empty string, so the visitor still replaces what an earlier item left there. An
// item without a type description visits nothing.
template <typename Visit>
void ForEachNamedChild(engine::GameObject& cell, KeeperItem& item, Visit visit) {
    auto [type, address] = engine::reflect::DescribedObject(item);
    if (!type) return;
    for (const auto& field : engine::reflect::GetFieldValues(*type, address, engine::reflect::FieldScope::WithBases)) {
        for (int i = 0; i < cell.ChildCount(); ++i) {
            engine::GameObject* child = cell.GetChild(i);
            if (child->Name() != field.Name()) continue;
            visit(*child, engine::reflect::ToText(field.Value).value_or(std::string()));
            break;
        }
    }
}
}  // namespace

void UIQuerySimpleObjectSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    // Stored even when null: the children then keep their old content, but the cell no longer
    // matches an item.
    _currentObject = item;
    if (!item) return;
    ForEachNamedChild(GetGameObject(), *item, [](engine::GameObject& child, const std::string& text) {
        if (auto* label = child.GetComponent<engine::Text>()) label->SetText(text);
    });
}

void UIQuerySimpleObjectSetter::Describe(engine::reflect::TypeBuilder<UIQuerySimpleObjectSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>();
}

void UIQueryImageByIdSetter::UpdateData(const std::shared_ptr<KeeperItem>& item) {
    _currentObject = item;
    if (!item) return;
    ForEachNamedChild(GetGameObject(), *item, [](engine::GameObject& child, const std::string& text) {
        // The field's text serves as the sprite id; a child without an image is passed over.
        if (auto* image = child.GetComponent<engine::Image>())
            image->SetSprite(GameResourcesKeeper::Instance().GetSpriteById(text, true, false));
    });
}

void UIQueryImageByIdSetter::Describe(engine::reflect::TypeBuilder<UIQueryImageByIdSetter>& type) {
    type.Base<UIQuerryBaseObjectSetter>();
}

REGISTER_TEMPLATE_COMPONENT(UIQuerryBaseObjectSetter);
REGISTER_TEMPLATE_COMPONENT(UIQuerySimpleObjectSetter);
REGISTER_TEMPLATE_COMPONENT(UIQueryImageByIdSetter);
