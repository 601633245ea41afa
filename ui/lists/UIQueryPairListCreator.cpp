/*
 * Distributes list cells over packs, child containers of limited capacity under ElementsParent,
 * and adds a variant that accepts only activatable jobs. ProcessQueryResult does its own pass
 * instead of calling Synchronise: it refreshes or destroys existing cells, puts new ones into a
 * pack with room, closes gaps between packs and removes empty packs. It shares _current,
 * _currentLife and their helpers with the base but uses its own item buffers. It does not set
 * _itemsChanged, so this pass alone does not trigger PostProcessCreatedItems.
 */
#include "ui/lists/UIQueryPairListCreator.h"

#include <algorithm>

#include "economy/modifications/Modification.h"
#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "ui/hints/OpenHintCellButton.h"
#include "ui/widgets/LayoutComponents.h"

UIQueryListCreator::Setters UIQueryPairListCreator::GetChildSetters() {
    Setters found;
    // The cells sit inside the packs rather than directly under the container; CollectSetters
    // reaches them because it descends into children.
    if (engine::RectTransform* parent = ElementsParent.Get()) CollectSetters(parent->GetGameObject(), found, true);
    return found;
}

// Looks at direct children only and returns them in sibling order, which the refill relies on to
// keep the cells in sequence.
std::vector<ModificatorsPackCtrl*> UIQueryPairListCreator::Packs(bool includeInactive) const {
    std::vector<ModificatorsPackCtrl*> packs;
    engine::RectTransform* parent = ElementsParent.Get();
    if (!parent) return packs;
    engine::GameObject& go = parent->GetGameObject();
    for (int i = 0; i < go.ChildCount(); ++i) {
        engine::GameObject* child = go.GetChild(i);
        if (!includeInactive && !child->ActiveInHierarchy()) continue;
        if (auto* pack = child->GetComponent<ModificatorsPackCtrl>()) packs.push_back(pack);
    }
    return packs;
}

ModificatorsPackCtrl* UIQueryPairListCreator::FindNotFullPack() const {
    for (ModificatorsPackCtrl* pack : Packs()) {
        // A pack marked for destruction can still be among the children, and a cell added to it
        // would go down with it.
        if (!pack->GetGameObject().IsDestroyPending() && !pack->isFull()) return pack;
    }
    return nullptr;
}

ModificatorsPackCtrl* UIQueryPairListCreator::CreatePack() {
    engine::RectTransform* parent = ElementsParent.Get();
    if (!packTemplate || !parent) {
        engine::Debug::LogError("UIQueryPairListCreator " + GetGameObject().Name() + " has no pack template");
        return nullptr;
    }
    const bool wasActive = packTemplate->RootActive();
    // The copy starts inactive so that its scale and grid are set before SetActive wakes it. The
    // shared template gets its own flag back right after the copy.
    packTemplate->SetRootActive(false);
    engine::GameObject* made = CellResolver ? engine::Instantiate(*packTemplate, &parent->GetGameObject(), *CellResolver)
                                            : engine::Instantiate(*packTemplate, &parent->GetGameObject());
    packTemplate->SetRootActive(wasActive);
    if (!made) return nullptr;
    made->SetAsLastSibling();
    if (auto* rect = engine::RectTransform::Of(*made)) rect->SetLocalScale({1, 1, 1});
    auto* pack = made->GetComponent<ModificatorsPackCtrl>();
    if (pack && pack->Layout()) {
        if (auto* stretcher = pack->Layout()->GetGameObject().GetComponent<GridCellsStretcher>()) {
            // The grid is fitted to the width of _container when there is one, otherwise to that
            // of ElementsParent.
            const float width = _container ? _container->GetRect().width : parent->GetRect().width;
            stretcher->RecalculateGrid(width, _rectDonor.Get());
        }
    }
    made->SetActive(true);
    // Null when the copied object has no pack component, so callers have to check the result.
    return pack;
}

void UIQueryPairListCreator::ProcessQueryResult(const UIQueryResult& result, UIPresenter* initiator) {
    // Unlike the base pass, a rejection is not logged here; the cells stay as they were.
    if (!result.Error.empty() || !NeedProcessThisResource(result, initiator)) return;
    _itemsToProcessBuffer.clear();
    _itemsToRemoveSetterBuffer.clear();
    for (const Item& item : result.Items) {
        if (NeedProcessThisObject(item)) _itemsToProcessBuffer.push_back(item);
    }
    PostprocessFoundItems(_itemsToProcessBuffer);
    EnsureCurrent();

    std::vector<char> taken(_itemsToProcessBuffer.size(), 0);
    for (IQueryObjectSetter* setter : *_current) {
        const Item shown = setter->GetResultObject();
        int found = -1;
        if (shown) {
            for (std::size_t i = 0; i < _itemsToProcessBuffer.size(); ++i) {
                // Each row is matched once: a table read twice holds one id twice, and
                // matching both cells to its first row made a new cell on every refresh.
                if (!taken[i] && SameId(_itemsToProcessBuffer[i], shown)) {
                    found = static_cast<int>(i);
                    break;
                }
            }
        }
        if (found >= 0) {
            taken[found] = 1;
            setter->UpdateData(_itemsToProcessBuffer[found]);
        } else {
            // With rows [a, a], two cells of a claim rows 0 and 1, and a third finds no free row
            // and is destroyed. The base pass would have kept and refreshed it.
            setter->SelfDestroy();
            _itemsToRemoveSetterBuffer.push_back(setter);
        }
    }
    // Done after the loop, because shrinking _current inside it would break the iteration.
    DropCells(_itemsToRemoveSetterBuffer);

    ModificatorsPackCtrl* pack = nullptr;
    // Tracks whether the pack in use still exists, since filling a cell runs other code. It starts
    // empty, so the first unplaced item also goes through the search below.
    engine::Handle<ModificatorsPackCtrl> packAlive;
    for (std::size_t i = 0; i < _itemsToProcessBuffer.size(); ++i) {
        if (taken[i]) continue;
        if (!packAlive) {
            pack = FindNotFullPack();
            if (!pack) pack = CreatePack();
            packAlive = pack;
            // With no pack there is nowhere to put the remaining items, so the pass ends here,
            // before the refill and the cleanup.
            if (!pack) return;
        }
        // A full pack is followed by a new one, without looking for room in later packs. With room
        // for two, [a] [b] plus x and y becomes [a, x] [b] [y]; the refill then moves y next to b
        // and the third pack is left empty.
        if (pack->isFull()) {
            pack = CreatePack();
            packAlive = pack;
            if (!pack) return;
        }
        // Woken only once in its pack, so it sees where its hint opens.
        engine::GameObject* made = CreateElement(&GetGameObject(), false);
        if (!made) continue;
        if (auto* rect = engine::RectTransform::Of(*made)) pack->Add(*rect);
        made->SetActive(true);
        for (IQueryObjectSetter* setter : made->GetComponents<IQueryObjectSetter>()) {
            setter->UpdateData(_itemsToProcessBuffer[i]);
            // Comes after UpdateData, because the base version returns early while the cell has no
            // modification to read the id from.
            setter->FirstTimeShow(true);
            AppendCell(setter);
        }
    }
    // The refill is what leaves trailing packs empty, so it has to run before they are destroyed.
    RefillIfHaveNoFullPacks();
    DestroyEmptyPacks();
}

void UIQueryPairListCreator::RefillIfHaveNoFullPacks() {
    std::vector<ModificatorsPackCtrl*> packs = Packs();
    ModificatorsPackCtrl* notFull = nullptr;
    for (ModificatorsPackCtrl* pack : packs) {
        if (!pack->isFull()) {
            notFull = pack;
            break;
        }
    }
    // Nothing has to move when every pack is full or the first one with room is the last child of
    // the container. The index counts all children there, not just packs.
    if (!notFull || notFull->GetGameObject().GetSiblingIndex() == notFull->GetGameObject().Parent()->ChildCount() - 1)
        return;
    std::vector<engine::RectTransform*> cells;
    for (ModificatorsPackCtrl* pack : packs) {
        // Gathers the cells pack by pack, inactive ones included, so their order survives. Only
        // objects with an OpenHintCellButton are found and moved.
        for (OpenHintCellButton* button : pack->GetGameObject().GetComponentsInChildren<OpenHintCellButton>(true)) {
            if (auto* rect = engine::RectTransform::Of(button->GetGameObject())) cells.push_back(rect);
        }
    }
    // All cells leave their packs before any is added back, so that isFull below reflects only
    // what the refill has placed. The search for the owner starts at the cell's parent.
    for (engine::RectTransform* cell : cells) {
        if (auto* owner = cell->GetGameObject().Parent()
                              ? cell->GetGameObject().Parent()->GetComponentInParent<ModificatorsPackCtrl>(true)
                              : nullptr)
            owner->Remove(*cell);
    }
    // Fills the packs from the front: with room for two, [a] [b, c] [d] becomes [a, b] [c, d] and
    // an empty third pack.
    std::size_t next = 0;
    for (ModificatorsPackCtrl* pack : packs) {
        while (next < cells.size() && !pack->isFull()) pack->Add(*cells[next++]);
        if (next == cells.size()) break;
    }
}

void UIQueryPairListCreator::DestroyEmptyPacks() {
    // Includes inactive packs, which would otherwise stay behind empty.
    for (ModificatorsPackCtrl* pack : Packs(true)) {
        if (pack->isEmpty()) engine::Destroy(&pack->GetGameObject());
    }
}

void UIQueryPairListCreator::Describe(engine::reflect::TypeBuilder<UIQueryPairListCreator>& type) {
    type.Base<UIQueryListCreator>()
        .Field("packTemplate", &UIQueryPairListCreator::packTemplate)
        .Field("_container", &UIQueryPairListCreator::_container)
        .Field("_rectDonor", &UIQueryPairListCreator::_rectDonor);
}

bool UIQueryJobsListCreator::NeedProcessThisObject(const Item& item) {
    // The cast yields null for a null item or one of another type, and both are turned down. A job
    // that can no longer be activated is filtered out as well, so its cell is destroyed by the
    // next pass.
    auto* modification = dynamic_cast<Modification*>(item.get());
    return modification && modification->ModificationType == "Jobs" && modification->CanActivate();
}

void UIQueryJobsListCreator::Describe(engine::reflect::TypeBuilder<UIQueryJobsListCreator>& type) {
    type.Base<UIQueryPairListCreator>();
}

REGISTER_TEMPLATE_COMPONENT(UIQueryPairListCreator);
REGISTER_TEMPLATE_COMPONENT(UIQueryJobsListCreator);
