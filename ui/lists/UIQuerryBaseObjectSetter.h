#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "ui/lists/IQueryObjectSetter.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class Modification;
class EffectResults;
class Effect;

// The base of every list cell. A derived cell stores its item in
// _currentObject in UpdateData (or overrides GetResultObject): a cell that
// returns null never matches an item and is destroyed by the next pass.
class UIQuerryBaseObjectSetter : public engine::Component, public IQueryObjectSetter {
public:
    // The first-time badge; optional.
    engine::Handle<engine::GameObject> firstTimeAnim;

    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    std::shared_ptr<KeeperItem> GetResultObject() override;
    // With true, shows the badge once per modification: the player preference
    // keyed by its id, and an inventory item of the probe id, stop it after.
    void FirstTimeShow(bool isShow) override;
    void Selected(bool isShow) override;
    void BuySuccess() override;
    void SelfDestroy() override;
    engine::GameObject* GetCellObject() override;

    const std::shared_ptr<Modification>& CurrentModification() const { return _currModification; }

    static void Describe(engine::reflect::TypeBuilder<UIQuerryBaseObjectSetter>& type);

protected:
    virtual void NewItemShow();

    std::shared_ptr<KeeperItem> _currentObject;
    std::shared_ptr<Modification> _currModification;
    std::shared_ptr<EffectResults> _currEffectResults;
    std::vector<std::shared_ptr<Effect>> _currOnceEffects;
};

// Writes every field of the bound row as text into the direct child of the
// same name, when that child has a text.
class UIQuerySimpleObjectSetter : public UIQuerryBaseObjectSetter {
public:
    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    static void Describe(engine::reflect::TypeBuilder<UIQuerySimpleObjectSetter>& type);
};

// Sets the image of every direct child named like a field of the bound row to
// the icon of the field's value.
class UIQueryImageByIdSetter : public UIQuerryBaseObjectSetter {
public:
    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    static void Describe(engine::reflect::TypeBuilder<UIQueryImageByIdSetter>& type);
};
