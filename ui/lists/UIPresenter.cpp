/*
 * Runs a query at the configured moments and passes a non-null result to the processors found on
 * the same object. Lifecycle calls and event listeners all lead to ProcessQuery, which
 * _presentedOnThisFrame gates: a run sets the flag, and further calls return until Update,
 * ForceUpdate or the OnEnable moment clears it. An event that finds the flag set leaves _dirty
 * behind, and the next Update picks that up. Awake has to come before the first query, because it
 * fills the processor list that receives the rows.
 */
#include "ui/lists/UIPresenter.h"

#include <algorithm>
#include <exception>

#include "economy/inventory/InventoryBridge.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/keepers/Model.h"
#include "ui/lists/SelectedModificationHolder.h"

void DescribeEnum(engine::reflect::EnumBuilder<ProcessQueryMoment>& e) {
    e.Value("AtStart", ProcessQueryMoment::AtStart)
        .Value("AtUpdate", ProcessQueryMoment::AtUpdate)
        .Value("AtInventoryUpdated", ProcessQueryMoment::AtInventoryUpdated)
        .Value("AtBought", ProcessQueryMoment::AtBought)
        .Value("AtModificationSelected", ProcessQueryMoment::AtModificationSelected)
        .Value("OnEnable", ProcessQueryMoment::OnEnable);
}

bool UIPresenter::Applies(ProcessQueryMoment moment) const {
    return Moment == moment || std::find(Moments.begin(), Moments.end(), moment) != Moments.end();
}

void UIPresenter::Awake() {
    _querryProcessors = GetGameObject().GetComponents<IQueryResultProcessor>();
    // For the object's whole life: a legacy reset also refreshes a hidden list.
    if (RefreshesOnChangeAll())
        changeAll = InventoryBridge::Instance().OnChangeAll.Subscribe([this](const engine::Unit&) { ForceUpdate(); });
}

void UIPresenter::OnEnable() {
    // The first activation looks at Moment alone, not at Moments. A presenter that waits for
    // inventory or purchase events still queries here once, so its list has rows before the first
    // event.
    if (!activatedOnce) {
        activatedOnce = true;
        if (Moment == ProcessQueryMoment::AtStart || Moment == ProcessQueryMoment::AtInventoryUpdated ||
            Moment == ProcessQueryMoment::AtBought)
            ProcessQuery();
    }
    if (Applies(ProcessQueryMoment::OnEnable)) {
        // Without this reset, a query that already ran since the last Update would suppress the
        // one for this enabling.
        _presentedOnThisFrame = false;
        ProcessQuery();
    }
    InventoryBridge& inventory = InventoryBridge::Instance();
    addListener = inventory.OnAddItem().AddListener([this](const std::shared_ptr<KeeperItem>&) { OnInventoryUpdated(); });
    boughtListener = inventory.OnBoughtItem().AddListener([this](const std::shared_ptr<KeeperItem>&) { OnItemBought(); });
    selectionListener = SelectedModificationHolder::ModificationChanged().AddListener(
        [this](const std::shared_ptr<Modification>&) { HolderOnModificationChanged(); });
}

void UIPresenter::OnDisable() {
    // If the bridge is already gone, only its two listeners are skipped; the selection event does
    // not depend on it and is still unhooked.
    if (InventoryBridge::HasInstance()) {
        InventoryBridge& inventory = InventoryBridge::Instance();
        inventory.OnAddItem().RemoveListener(addListener);
        inventory.OnBoughtItem().RemoveListener(boughtListener);
    }
    SelectedModificationHolder::ModificationChanged().RemoveListener(selectionListener);
    addListener = boughtListener = selectionListener = 0;
}

// The subscription made in Awake survives OnDisable and its callback captures this, so it has to
// end with the object.
void UIPresenter::OnDestroy() { changeAll.Dispose(); }

void UIPresenter::Update() {
    _presentedOnThisFrame = false;
    if (_dirty) {
        // Cleared before the query, so that an event raised while it runs can mark the presenter
        // again for the next Update.
        _dirty = false;
        ProcessQuery();
    }
    // With maxFrameDelay at 3 and a start from 0, three calls count up to 3 and the fourth resets
    // the counter and queries: one Update in four. If the dirty query ran just above, the flag
    // turns this one into a no-op.
    if (frameCaller > maxFrameDelay - 1) {
        frameCaller = 0;
        if (Applies(ProcessQueryMoment::AtUpdate)) ProcessQuery();
    } else {
        ++frameCaller;
    }
}

void UIPresenter::OnEvent(ProcessQueryMoment moment) {
    if (!Applies(moment)) return;
    if (_presentedOnThisFrame) {
        _dirty = true;
        return;
    }
    ProcessQuery();
}

void UIPresenter::OnInventoryUpdated() { OnEvent(ProcessQueryMoment::AtInventoryUpdated); }
void UIPresenter::OnItemBought() { OnEvent(ProcessQueryMoment::AtBought); }
void UIPresenter::HolderOnModificationChanged() { OnEvent(ProcessQueryMoment::AtModificationSelected); }

void UIPresenter::ForceUpdate() {
    _presentedOnThisFrame = false;
    // The query runs here only for a presenter with the AtUpdate moment; for the others the
    // cleared flag just lets their next event query at once.
    if (Applies(ProcessQueryMoment::AtUpdate)) ProcessQuery();
}

void UIPresenter::ProcessQuery() {
    if (_presentedOnThisFrame) return;
    // Raised before the call, so when the result arrives within it, a processor that triggers an
    // event of this presenter sets _dirty instead of starting a nested query.
    _presentedOnThisFrame = true;
    Model::Instance().ProcUiQuery(Query, this,
                                  [this](const std::shared_ptr<const UIQueryResult>& result, UIPresenter*) {
                                      if (result) ProcessQueryResult(*result);
                                  });
}

void UIPresenter::ProcessQueryResult(const UIQueryResult& result) {
    for (IQueryResultProcessor* processor : _querryProcessors) {
        // Guarded one by one, so a processor that throws does not keep the rows from those after
        // it.
        try {
            processor->ProcessQueryResult(result, this);
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        } catch (...) {
            engine::Debug::LogError("unknown exception in a query result processor");
        }
    }
}

void UIPresenter::Describe(engine::reflect::TypeBuilder<UIPresenter>& type) {
    type.Field("frameCaller", &UIPresenter::frameCaller)
        .Field("Moment", &UIPresenter::Moment)
        .Field("Moments", &UIPresenter::Moments)
        .Field("Query", &UIPresenter::Query);
}

REGISTER_TEMPLATE_COMPONENT(UIPresenter);
