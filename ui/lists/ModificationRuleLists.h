#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "ui/lists/UIQuerryBaseObjectSetter.h"
#include "ui/lists/UIQueryListCreator.h"

class Rule;
class Resource;

// One cost row of a detail panel: the resource's name and icon, and the count
// in stock over the count needed.
class ModificationBuyRuleSetter : public UIQuerryBaseObjectSetter {
public:
    engine::Handle<engine::Text> NameLabel;
    engine::Handle<engine::Text> CountLabel;
    engine::Handle<engine::Image> ResourceIcon;

    virtual std::string _countLabelFormat() const { return "{0}/"; }
    virtual std::string _countMaxlabelFormat() const { return "{1}"; }
    virtual std::string _countNotEnoughLabelFormat() const { return "<color=#7E939EFF>{0}</color>/"; }
    virtual std::string _countMaxNotEnoughLabelFormat() const { return "<color=#FF0000FF>{1}</color>"; }
    virtual void SetCount();
    // The respec cost: 5 x 1.7^(respecs + 1), whole; the argument is not used.
    void SetCount(int ignored);

    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    std::shared_ptr<KeeperItem> GetResultObject() override;
    void SetName(const std::shared_ptr<Resource>& resource);
    void SetImage(const std::shared_ptr<Resource>& resource);
    float GetCurrentWidth() const;
    void SetMinWidth(float width);
    void SetFakeFulness(bool fake) { _fakeFulness = fake; }

    static void Describe(engine::reflect::TypeBuilder<ModificationBuyRuleSetter>& type);

protected:
    void WriteCount(float need);

    std::shared_ptr<Rule> _rule;
    std::shared_ptr<Resource> _resource;
    bool _fakeFulness = false;
};

// One effect row: the target's name and the signed amount with its unit, in
// green, red, or grey when the row is inactive.
class ModificationEffectSetter : public UIQuerryBaseObjectSetter,
                                 public IDeactivatableObjectSetter,
                                 public IAlwaysShowObjectSetter {
public:
    static constexpr int CONVERSIONTOPERCENT = 100;
    static constexpr int THOUSANDTOSHORTRECORD = 1000;

    engine::Handle<engine::Text> NameLabel;
    engine::Handle<engine::Text> CountLabel;
    engine::Handle<engine::Text> Asterix;
    engine::Handle<engine::Image> ResourceIcon;

    bool IsAlwaysShow() const { return _isAlwaysShow; }
    void SetIsAlwaysShow(bool isAlwaysShow) override { _isAlwaysShow = isAlwaysShow; }
    void SetActive(bool active) override { _active = active; }
    bool IsRowActive() const { return _active; }

    void UpdateData(const std::shared_ptr<KeeperItem>& item) override;
    float GetCurrentWidth() const;
    void SetMinWidth(float width);

    // The amount text of an effect as a row shows it.
    static std::string CountText(Effect& effect, bool isAlwaysShow, bool active);

    static void Describe(engine::reflect::TypeBuilder<ModificationEffectSetter>& type);

protected:
    void Awake() override;

    bool _isAlwaysShow = false;
    bool _active = true;
    std::shared_ptr<Effect> _effect;
    std::vector<engine::Handle<engine::LayoutElement>> _layoutElements;
};

// The cost column: only Rule rows; one row per resource.
class ModificationBuyRulesList : public UIQueryListCreator {
public:
    void SetFakeFullness(bool fake) { _fakeFulness = fake; }
    bool NeedProcessThisObject(const Item& item) override;

    static void Describe(engine::reflect::TypeBuilder<ModificationBuyRulesList>& type);

protected:
    void PostProcessCreatedItems(Setters& current) override;
    bool SameId(const Item& a, const Item& b) override;

    bool _fakeFulness = false;
};

// A gains or spendings column. It takes only results its panel built, never
// a presenter's.
class ModificationEffectsList : public UIQueryListCreator {
public:
    bool NeedProcessThisResource(const UIQueryResult& result, UIPresenter* initiator) override;
    bool NeedProcessThisObject(const Item& item) override;

    static void Describe(engine::reflect::TypeBuilder<ModificationEffectsList>& type);

protected:
    void PostProcessCreatedItems(Setters& current) override;
    bool SameId(const Item& a, const Item& b) override;
};
