/*
 * Shows how many citizens are free, hires and dismisses workers, and keeps item texts in step with
 * the inventory. The window and the item text both subscribe once to the inventory's add and
 * delete events, rewrite their text when these fire, and unsubscribe on destruction. The job panel
 * acts on the row it shows: hiring runs the row's effect, dismissing runs the opposite one, and
 * the minus button is then redrawn. The inventory is the state they all share.
 */
#include "screens/jobs/JobsWindow.h"

#include <cmath>

#include "economy/inventory/InventoryBridge.h"
#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/Template.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "framework/localization/LocalizationKeeper.h"
#include "screens/panel/IHintPanelServices.h"
#include "framework/localization/LocalizedText.h"

void JobsWindow::Start() {
    UpdateText();
    if (listening) return;
    listening = true;
    InventoryBridge& inventory = InventoryBridge::Instance();
    // Both listeners capture this, so they must be removed before the window dies. The returned
    // ids are kept because OnDestroy() needs them for that.
    addListener = inventory.OnAddItem().AddListener([this](const std::shared_ptr<KeeperItem>&) { UpdateText(); });
    removeListener = inventory.OnDeleteItem().AddListener([this](const std::shared_ptr<KeeperItem>&) { UpdateText(); });
}

void JobsWindow::OnDestroy() {
    if (!listening) return;
    listening = false;
    InventoryBridge::Instance().OnAddItem().RemoveListener(addListener);
    InventoryBridge::Instance().OnDeleteItem().RemoveListener(removeListener);
}

void JobsWindow::UpdateText() {
    TabInfoLabel* header = tabInfoLabel.Get();
    if (!header) return;
    InventoryBridge& inventory = InventoryBridge::Instance();
    float count = 0;
    float max = 0;
    // An item the inventory does not know leaves both numbers at 0, and the header still gets its
    // text.
    if (inventory.GetById(_itemId)) {
        // Citizens arrive a fraction at a time; only whole ones can take a job.
        count = std::floor(inventory.GetCountOf(_itemId));
        // The limit is not rounded down like the count: 12.7 citizens out of 20 show as 12 and 20.
        max = inventory.GetMaxCountOf(_itemId);
    }
    header->Set(engine::Resources::Load<engine::Sprite>(_populationMedIconPath),
                LocalizationKeeper::Instance().Localize("PopulationDescription", {count, max}));
}

void JobsWindow::Describe(engine::reflect::TypeBuilder<JobsWindow>& type) {
    type.Base<HintPanelWindow>()
        .Field("tabInfoLabel", &JobsWindow::tabInfoLabel)
        .Field("_itemId", &JobsWindow::_itemId)
        .Field("_populationMedIconPath", &JobsWindow::_populationMedIconPath);
}

void JobsHintController::Start() {
    HintPanelController::Start();
    if (engine::Button* hire = HireButton.Get()) hire->OnClick.AddListener([this] { OnPlusBtnClick(); });
    if (engine::Button* fire = FireButton.Get()) fire->OnClick.AddListener([this] { OnMinusBtnClick(); });
}

void JobsHintController::OnEnable() {
    HintPanelController::OnEnable();
    // Workers may have come or gone while the panel was hidden, so the minus button is checked
    // again at each showing.
    CheckItemsCount();
}

void JobsHintController::FillData(const std::shared_ptr<Modification>& modification) {
    HintPanelController::FillData(modification);
    // CheckItemsCount() reads _showedModification, so the base class has to take in the new row
    // first.
    CheckItemsCount();
}

void JobsHintController::OnPlusBtnClick() {
    // The local copy keeps the row alive through the effect and the message, even if the panel
    // turns to another row meanwhile.
    std::shared_ptr<Modification> row = _showedModification;
    // A hire that fails ends here, with no redraw and no success message.
    if (!row || !row->TryDoEffect(false)) return;
    CheckItemsCount();
    ShowPurchaseDone(*row, "Jobs.BuySuccess.");
}

void JobsHintController::OnMinusBtnClick() {
    std::shared_ptr<Modification> row = _showedModification;
    if (!row) return;
    // Nobody to let go: letting go would push the worker count below zero
    // and hand back a citizen who was never hired.
    if (InventoryBridge::Instance().GetCountOf("!" + row->Id) > 0) row->TryDoOppositeEffect();
    // Runs even when nobody was let go, and so does the save request when there are services to
    // take it.
    CheckItemsCount();
    if (IHintPanelServices* s = services()) s->RequestSave();
}

void JobsHintController::CheckItemsCount() {
    engine::Image* minus = MinusButtonSprite.Get();
    if (!minus || !_showedModification) return;
    // Workers are counted under the row's id with "!" in front: a row "miner" is counted as
    // "!miner".
    const std::string owned = "!" + _showedModification->Id;
    const bool hired = InventoryBridge::Instance().GetById(owned) && InventoryBridge::Instance().GetCountOf(owned) > 0;
    // The sprites of the buy button are reused: the affordable one means there is a worker to let
    // go.
    minus->SetSprite(hired ? _canAffordBuyBtnSprite : _cannotAffordBuyBtnSprite);
    minus->SetColor(hired ? EnabledButtonColor : engine::Color::White());
}

void JobsHintController::Describe(engine::reflect::TypeBuilder<JobsHintController>& type) {
    type.Base<HintPanelController>()
        .Field("FireButton", &JobsHintController::FireButton)
        .Field("HireButton", &JobsHintController::HireButton)
        .Field("MinusButtonSprite", &JobsHintController::MinusButtonSprite)
        .Field("DisabledButtonColor", &JobsHintController::DisabledButtonColor)
        .Field("EnabledButtonColor", &JobsHintController::EnabledButtonColor);
}

void ItemCountShower::OnEnable() {
    // Enabling can happen many times, but the listeners are added once and stay while the
    // component is disabled. Later enables go straight to Write().
    if (!listening) {
        listening = true;
        if (!Target) Target = GetGameObject().GetComponent<engine::Text>();
        InventoryBridge& inventory = InventoryBridge::Instance();
        // ItemId is read when an event fires, so changing it later also changes which item the
        // listeners react to.
        auto mine = [this](const std::shared_ptr<KeeperItem>& item) {
            if (item && item->Id == ItemId) Write();
        };
        addListener = inventory.OnAddItem().AddListener(mine);
        removeListener = inventory.OnDeleteItem().AddListener(mine);
    }
    Write();
}

void ItemCountShower::OnDestroy() {
    if (!listening) return;
    listening = false;
    InventoryBridge::Instance().OnAddItem().RemoveListener(addListener);
    InventoryBridge::Instance().OnDeleteItem().RemoveListener(removeListener);
}

void ItemCountShower::Write() {
    engine::Text* text = Target.Get();
    if (!text) return;
    // Hands over a function instead of a finished text, so the text can be made again later. It
    // captures copies of the ids and not this, so it stays usable without the component.
    LocalizedText::Set(text, [itemId = ItemId, textId = LocTextId, zeroId = LocZeroObjId] {
        LocalizationKeeper& texts = LocalizationKeeper::Instance();
        // Presence decides, not the count: an item that is there with a count of 0 still uses
        // textId.
        if (auto item = InventoryBridge::Instance().GetById(itemId)) return texts.Localize(textId, {LocalizationArg(*item)});
        return texts.Localize(zeroId);
    });
}

void ItemCountShower::Describe(engine::reflect::TypeBuilder<ItemCountShower>& type) {
    type.Field("Target", &ItemCountShower::Target)
        .Field("ItemId", &ItemCountShower::ItemId)
        .Field("LocTextId", &ItemCountShower::LocTextId)
        .Field("LocZeroObjId", &ItemCountShower::LocZeroObjId);
}

REGISTER_TEMPLATE_COMPONENT(JobsWindow);
REGISTER_TEMPLATE_COMPONENT(JobsHintController);
REGISTER_TEMPLATE_COMPONENT(ItemCountShower);
