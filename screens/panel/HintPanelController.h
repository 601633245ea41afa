/*
 * Declares the detail and buy panel of a modification and the caption pair it drives. A row comes
 * in through the IHintPanel methods, FillData spreads it over the bound widgets, and the outcome
 * of a purchase leaves through the two events. Derived panels step in at the virtual hooks for the
 * once effects, cost rules, separators and refresh, and reuse the non-virtual steps. Those steps
 * share the protected row and flags, which FillData has to set first.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/keepers/KeeperEvent.h"
#include "ui/hints/IHintPanel.h"
#include "ui/lists/ModificationRuleLists.h"

namespace engine {
class Template;
class Sprite;
}  // namespace engine
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}
class Effect;
class Rule;
class KeeperItem;
class IHintPanelServices;
class GridCellsStretcher;

// The "production" and "consumption" captions of a panel.
class ProductionAndConsumptionItem : public engine::Component {
public:
    engine::Handle<engine::Text> production;
    engine::Handle<engine::Text> consumption;
    // Localization ids, not the visible texts; both can be replaced by name through Describe.
    std::string productionLoc = "Production_loc";
    std::string consumptionLoc = "Consumption_loc";

    void SetAvailability(bool isProduction, bool isConsumption);
    void SetColor(engine::Color color);
    // Back to the captions' own colours (the template's green and red).
    void ResetColor();

    static void Describe(engine::reflect::TypeBuilder<ProductionAndConsumptionItem>& type);

protected:
    void Awake() override;

private:
    engine::Handle<engine::LayoutGroup> layoutGroup;
    // Empty until Awake has found the caption; ResetColor passes over an empty one.
    std::optional<engine::Color> productionColor;
    std::optional<engine::Color> consumptionColor;
};

// The detail and buy panel of one modification, unfolded under a list cell.
class HintPanelController : public engine::Component, public IHintPanel {
public:
    // Components run from 0 to 1, so 240, 217 and 138 become about 0.94, 0.85 and 0.54. Used for
    // rows that can be afforded.
    static constexpr engine::Color SeparatorColor{240.0f / 255, 217.0f / 255, 138.0f / 255, 1};

    // Fires at the end of OnBuy with the outcome, for a failed purchase too. Without a shown row
    // it does not fire.
    KeeperEvent<bool> ShowBuyResult;
    // Carries the id of the bought row. While enabled, the panel listens to it itself and passes
    // the id on to the navigation.
    KeeperEvent<const std::string&> OpensNewItems;

    engine::Handle<engine::Text> ModificatorNameLabel;
    engine::Handle<engine::Text> ModificatorDescriptionLabel;
    engine::Handle<ModificationEffectsList> accumEffectLabelsList;
    engine::Handle<ModificationEffectsList> spendEffectLabelsList;
    engine::Handle<ModificationBuyRulesList> BuyRulesList;
    // The boost strip's object; its component implementing IBoostStrip picks the view.
    engine::Handle<engine::GameObject> BoostPanel;
    engine::Handle<engine::Toggle> ActivationToggle;
    // Keeps the switch for an owned row that spends nothing. It does not bring up the switch for a
    // row that is not owned.
    bool ActivationToggleShouldBeActive = false;
    std::shared_ptr<engine::Template> EffectLabelPrefab;
    std::shared_ptr<engine::Template> BuyRulePrefab;
    // Filled by Awake from the child images if still empty.
    std::vector<engine::Handle<engine::Image>> Separators;
    engine::Handle<engine::RectTransform> Note;
    engine::Handle<engine::Text> NoteText;
    engine::Handle<ProductionAndConsumptionItem> prodAndConsumptItem;
    // The part holding both effect lists; folded away while it has no rows.
    engine::Handle<engine::GameObject> effectsSection;
    engine::Handle<engine::Animator> buyButtonAnim;
    engine::Handle<engine::Image> _buyRulesPanelBack;
    engine::Handle<engine::Image> _buyBtnBack;
    engine::Handle<engine::Text> _buyBtnText;
    engine::Handle<engine::Button> _buyButton;
    // Serves the button label, the separators and both captions of a row that cannot be afforded.
    engine::Color _cannotAffordBtnLabelColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color _canAffordPanelBackColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color _cannotAffordPanelBackColor{0.5f, 0.5f, 0.5f, 1};
    std::shared_ptr<engine::Sprite> _canAffordBuyBtnSprite;
    std::shared_ptr<engine::Sprite> _cannotAffordBuyBtnSprite;

    // Null: taken from the nearest ancestor that holds services.
    IHintPanelServices* Services = nullptr;

    // IHintPanel
    void SetBuyItemSetter(IQueryObjectSetter* setter) override { BuyItemSetter = setter; }
    void FillData(const std::shared_ptr<Modification>& modification) override;
    void InitGridCellsStretchersWidth(float width) override { gridWidth = width; }
    bool BoostActive() const override;

    virtual void OnBuy();
    virtual void OnBoost();
    void ActivateClicked(bool active);
    // Reads _isAlwaysShow as the last FillData left it, not from the row passed in, so a direct
    // call should use the row that is shown. With showText true the gains list is emptied.
    void UpdateEffects(const std::shared_ptr<Modification>& row, bool showText);
    void UpdateAvailability(const std::shared_ptr<Modification>& row);

    const std::shared_ptr<Modification>& ShowedModification() const { return _showedModification; }
    bool IsAlwaysShow() const { return _isAlwaysShow; }
    float GridWidth() const { return gridWidth; }

    // Not owned. It is tested before use, so null just skips the success call.
    IQueryObjectSetter* BuyItemSetter = nullptr;

    static void Describe(engine::reflect::TypeBuilder<HintPanelController>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Null skips the lists, toggle, conditions and note.
    virtual std::optional<std::vector<std::shared_ptr<Rule>>> RulePostProcess(std::vector<std::shared_ptr<Rule>> rules) {
        return rules;
    }
    // An override must not return empty entries: UpdateEffects reads each effect without testing
    // it. The cost rules are built from the same result.
    virtual std::vector<std::shared_ptr<Effect>> GetOnceEffects(const std::shared_ptr<Modification>& row);
    // Called right after the name is set, so an override can measure the new text. The label may
    // be null.
    virtual void UpdateSeparatorsLength(engine::Text* /*nameLabel*/) {}
    virtual void UpdateView(const std::shared_ptr<KeeperItem>& item);

    IHintPanelServices* services();
    bool UpdateText(const std::shared_ptr<Modification>& row);
    // Whether the rows show their active look.
    void UpdateActivationToggle(const std::shared_ptr<Modification>& row,
                                const std::vector<std::shared_ptr<Effect>>& spendings);
    void UpdateBuyRules(const std::vector<std::shared_ptr<Rule>>* rules);
    void UpdateNote(const std::vector<std::shared_ptr<Effect>>& repeatEffects);
    void UpdateBoostPanel(const std::shared_ptr<Modification>& row);
    void AddPurchaseEvent(const Modification& row);
    // A panel that buys by itself: the row was bought, so show it and save.
    void ShowPurchaseDone(const Modification& row, const char* logLine);
    void StretchByWidth();
    void SetListsActive(bool active);

    std::shared_ptr<Modification> _showedModification;
    // Worked out anew by each FillData, and false for a null row.
    bool _isAlwaysShow = false;
    // True only while ActivateClicked is changing the inventory.
    bool _isActivationProcessing = false;
    // Both are found in Awake; StretchByWidth needs the two to be different objects.
    engine::Handle<engine::RectTransform> rectTransComponent;
    engine::Handle<engine::RectTransform> rootRectTransComponent;

private:
    // The two event ids mean something only while listening is true.
    uint64_t addItemListener = 0;
    uint64_t opensListener = 0;
    engine::UiEvent<bool>::Id toggleListener = 0;
    engine::UiEvent<>::Id buyListener = 0;
    bool listening = false;
    float gridWidth = 0;
};
