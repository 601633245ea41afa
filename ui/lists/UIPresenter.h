#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/rx/Subscription.h"
#include "framework/keepers/UIQuery.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
template <typename E>
class EnumBuilder;
}  // namespace engine::reflect

// When a presenter runs its query.
enum class ProcessQueryMoment {
    AtStart = 0,
    AtUpdate = 1,
    AtInventoryUpdated = 2,
    AtBought = 3,
    AtModificationSelected = 4,
    OnEnable = 5,
};
void DescribeEnum(engine::reflect::EnumBuilder<ProcessQueryMoment>& e);

// Takes the rows of a query. initiator is the presenter that delivers them,
// null for a result a screen built by hand.
class IQueryResultProcessor {
public:
    virtual ~IQueryResultProcessor() = default;
    virtual void ProcessQueryResult(const UIQueryResult& result, UIPresenter* initiator) = 0;
};

// Runs its query at its moments and hands the rows to every result processor
// on its own object.
//
// Event-driven queries run at most once between two per-frame calls; an event
// that comes after the query already ran in this frame marks the presenter
// dirty, and the query runs again at the next per-frame call, so one purchase
// that raises several inventory events still ends up shown in full.
class UIPresenter : public engine::Component {
public:
    static constexpr int maxFrameDelay = 3;

    int frameCaller = 0;
    ProcessQueryMoment Moment = ProcessQueryMoment::AtStart;
    std::vector<ProcessQueryMoment> Moments;
    UIQuery Query;

    bool Applies(ProcessQueryMoment moment) const;
    // Runs the query unless it already ran since the last per-frame call.
    void ProcessQuery();
    // The whole inventory was replaced.
    void ForceUpdate();
    virtual void ProcessQueryResult(const UIQueryResult& result);

    bool PresentedOnThisFrame() const { return _presentedOnThisFrame; }
    bool IsDirty() const { return _dirty; }

    static void Describe(engine::reflect::TypeBuilder<UIPresenter>& type);

protected:
    // Whether a replaced inventory (a legacy reset) runs the query again.
    virtual bool RefreshesOnChangeAll() const { return true; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnInventoryUpdated();
    void OnItemBought();
    void HolderOnModificationChanged();
    void OnEvent(ProcessQueryMoment moment);

    bool _presentedOnThisFrame = false;
    bool _dirty = false;
    bool activatedOnce = false;
    std::vector<IQueryResultProcessor*> _querryProcessors;
    engine::Subscription changeAll;
    uint64_t addListener = 0;
    uint64_t boughtListener = 0;
    uint64_t selectionListener = 0;
};
