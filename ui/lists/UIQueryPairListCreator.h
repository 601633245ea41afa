#pragma once

#include <memory>

#include "ui/lists/ModificatorsPackCtrl.h"
#include "ui/lists/UIQueryListCreator.h"

// A list whose cells sit in packs (rows of at most four, each with room for
// one hint). New cells fill the last pack; a gap left in the middle is closed
// by moving the cells up, keeping their order; empty packs go.
class UIQueryPairListCreator : public UIQueryListCreator {
public:
    std::shared_ptr<engine::Template> packTemplate;
    // Its width sizes the cells of a new pack.
    engine::Handle<engine::RectTransform> _container;
    engine::Handle<engine::RectTransform> _rectDonor;

    void ProcessQueryResult(const UIQueryResult& result, UIPresenter* initiator) override;
    using UIQueryListCreator::ProcessQueryResult;

    // The packs under ElementsParent, in order (active ones only unless asked).
    std::vector<ModificatorsPackCtrl*> Packs(bool includeInactive = false) const;

    static void Describe(engine::reflect::TypeBuilder<UIQueryPairListCreator>& type);

protected:
    Setters GetChildSetters() override;

    ModificatorsPackCtrl* FindNotFullPack() const;
    ModificatorsPackCtrl* CreatePack();
    void RefillIfHaveNoFullPacks();
    void DestroyEmptyPacks();

    Items _itemsToProcessBuffer;
    Setters _itemsToRemoveSetterBuffer;
};

// The jobs list: only jobs that can be activated.
class UIQueryJobsListCreator : public UIQueryPairListCreator {
public:
    bool NeedProcessThisObject(const Item& item) override;
    static void Describe(engine::reflect::TypeBuilder<UIQueryJobsListCreator>& type);
};
