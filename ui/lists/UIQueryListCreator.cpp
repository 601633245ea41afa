/*
 * Brings the cells under ElementsParent in line with the items of a result. The result entry
 * points end in Synchronise, which filters the items into _working, refreshes cells whose item is
 * still present, destroys the rest and creates cells for unclaimed items. _current and
 * _currentLife are parallel: handle i tells whether pointer i is still alive, so a change to one
 * must be made to the other. EnsureCurrent has to run before _current is used. A pass that changes
 * cells sets _itemsChanged, and LateUpdate then calls PostProcessCreatedItems.
 */
#include "ui/lists/UIQueryListCreator.h"

#include <algorithm>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/keepers/KeeperItem.h"

bool UIQueryListCreator::NeedProcessThisResource(const UIQueryResult&, UIPresenter*) { return true; }
bool UIQueryListCreator::NeedProcessThisObject(const Item&) { return true; }
void UIQueryListCreator::PostprocessFoundItems(Items&) {}
void UIQueryListCreator::PostProcessCreatedItems(Setters&) {}

// A null item on either side matches nothing, not even another null.
bool UIQueryListCreator::SameId(const Item& a, const Item& b) { return a && b && a->Id == b->Id; }

void UIQueryListCreator::ProcessQueryResult(const UIQueryResult& result, UIPresenter* initiator) {
    // The last false means that a presenter's result leaves the always-show state of the rows as
    // it is.
    Synchronise(result, initiator, false, false);
}

void UIQueryListCreator::ProcessQueryResult(const UIQueryResult& result, bool isAlwaysShow) {
    Synchronise(result, nullptr, isAlwaysShow, true);
}

int UIQueryListCreator::ProcessQueryResultSendItemsCount(const UIQueryResult& result, bool isAlwaysShow) {
    const int accepted = Synchronise(result, nullptr, isAlwaysShow, true);
    // A rejected result comes back as -1 and is folded into 0, so callers cannot tell it from an
    // empty one.
    return accepted < 0 ? 0 : accepted;
}

void UIQueryListCreator::SetListActive(bool active) {
    EnsureCurrent();
    for (IQueryObjectSetter* setter : *_current) {
        if (auto* row = dynamic_cast<IDeactivatableObjectSetter*>(setter)) row->SetActive(active);
    }
}

void UIQueryListCreator::EnsureCurrent() {
    // The container is scanned only on first use, which adopts cells already placed there. Later
    // calls just prune, so a cell that other code adds to the container afterwards is not picked
    // up.
    if (_current) {
        ForgetDestroyedCells();
        return;
    }
    _current.emplace();
    for (IQueryObjectSetter* setter : GetChildSetters()) AppendCell(setter);
}

void UIQueryListCreator::AppendCell(IQueryObjectSetter* setter) {
    _current->push_back(setter);
    // The setter interface carries no lifetime, so the handle is taken from the component behind
    // it. A setter that is not a Component would get an empty handle and be dropped at the next
    // pruning.
    _currentLife.emplace_back(dynamic_cast<engine::Component*>(setter));
}

void UIQueryListCreator::ForgetDestroyedCells() {
    // Compacts both vectors in place and keeps the order: with A, B, C and B dead, C moves to
    // index 1 and both are cut to size 2. Pointers of dead cells are copied over or cut off, never
    // called.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _current->size(); ++i) {
        if (!_currentLife[i]) continue;
        (*_current)[kept] = (*_current)[i];
        _currentLife[kept] = _currentLife[i];
        ++kept;
    }
    _current->resize(kept);
    _currentLife.resize(kept);
}

void UIQueryListCreator::DropCells(const Setters& removed) {
    if (removed.empty()) return;
    std::size_t kept = 0;
    for (std::size_t c = 0; c < _current->size(); ++c) {
        IQueryObjectSetter* setter = (*_current)[c];
        // Matches by pointer value alone, so it does not call into cells that have just been told
        // to destroy themselves.
        if (std::find(removed.begin(), removed.end(), setter) != removed.end()) continue;
        (*_current)[kept] = setter;
        _currentLife[kept] = _currentLife[c];
        ++kept;
    }
    _current->resize(kept);
    _currentLife.resize(kept);
}

UIQueryListCreator::Setters UIQueryListCreator::GetChildSetters() {
    Setters found;
    found.reserve(16);
    if (engine::RectTransform* parent = ElementsParent.Get()) CollectSetters(parent->GetGameObject(), found, true);
    return found;
}

void UIQueryListCreator::CollectSetters(engine::GameObject& node, Setters& into, bool isRoot) const {
    for (int i = 0; i < node.ChildCount(); ++i) {
        engine::GameObject* child = node.GetChild(i);
        for (IQueryObjectSetter* setter : child->GetComponents<IQueryObjectSetter>()) into.push_back(setter);
        // The child's own setters were taken just above even if it holds a nested list; only the
        // descent below it is skipped.
        if (!child->GetComponent<UIQueryListCreator>()) CollectSetters(*child, into, false);
    }
    (void)isRoot;
}

engine::GameObject* UIQueryListCreator::CreateElement(engine::GameObject* parent, bool active) {
    if (!ElementPrefab) {
        engine::Debug::LogError("UIQueryListCreator " + GetGameObject().Name() + " has no ElementPrefab");
        return nullptr;
    }
    if (!parent && ElementsParent) parent = &ElementsParent->GetGameObject();
    const bool wasActive = ElementPrefab->RootActive();
    // The template is shared, so its root flag is switched off just for the copy and put back
    // below, also when no copy was made. A copy made this way stays asleep until the caller has
    // placed it and activates it.
    if (!active) ElementPrefab->SetRootActive(false);
    engine::GameObject* made =
        CellResolver ? engine::Instantiate(*ElementPrefab, parent, *CellResolver) : engine::Instantiate(*ElementPrefab, parent);
    ElementPrefab->SetRootActive(wasActive);
    if (!made) return nullptr;
    if (auto* rect = engine::RectTransform::Of(*made)) {
        engine::Vector3 position = rect->LocalPosition();
        position.z = 0;
        rect->SetLocalPosition(position);
    }
    return made;
}

int UIQueryListCreator::Synchronise(const UIQueryResult& result, UIPresenter* initiator, bool isAlwaysShow,
                                    bool passAlwaysShow) {
    // A rejected result leaves the existing cells untouched. It is logged only when a presenter
    // sent it.
    if (!result.Error.empty() || !NeedProcessThisResource(result, initiator)) {
        if (initiator)
            engine::Debug::LogError("UIQueryListCreator " + GetGameObject().Name() + " rejected a result" +
                                    (result.Error.empty() ? std::string() : ": " + result.Error));
        return -1;
    }
    _working.clear();
    for (const Item& item : result.Items) {
        if (NeedProcessThisObject(item)) _working.push_back(item);
    }
    _toRemoveSetterItems.clear();
    // The hook may change the list, so the count is taken after it, and new cells follow the order
    // it leaves.
    PostprocessFoundItems(_working);
    const int accepted = static_cast<int>(_working.size());
    // Prunes cells destroyed elsewhere before the loop below calls into them.
    EnsureCurrent();

    bool touched = false;
    // taken[i] marks an item that already has a cell; the items left at 0 get a new one.
    std::vector<char> taken(_working.size(), 0);
    for (std::size_t c = 0; c < _current->size(); ++c) {
        IQueryObjectSetter* setter = (*_current)[c];
        const Item shown = setter->GetResultObject();
        int found = -1;
        if (shown) {
            for (std::size_t i = 0; i < _working.size(); ++i) {
                if (SameId(_working[i], shown)) {
                    found = static_cast<int>(i);
                    break;
                }
            }
        }
        if (found >= 0) {
            // Two cells of one item each take one occurrence, as a removal by value would.
            int slot = found;
            // With the same pointer twice in _working and two cells showing it, the first cell
            // takes index 0 and the second moves on to index 1. With a single occurrence the
            // second cell claims nothing but is still refreshed from that item, which also covers
            // two setters on one object.
            if (taken[slot]) {
                slot = -1;
                for (std::size_t i = 0; i < _working.size(); ++i) {
                    if (!taken[i] && _working[i] == _working[found]) {
                        slot = static_cast<int>(i);
                        break;
                    }
                }
            }
            if (slot >= 0) taken[slot] = 1;
            // Set before UpdateData, so the row can already rely on it while it fills itself.
            if (passAlwaysShow) {
                if (auto* row = dynamic_cast<IAlwaysShowObjectSetter*>(setter)) row->SetIsAlwaysShow(isAlwaysShow);
            }
            setter->UpdateData(_working[found]);
            touched = true;
        } else {
            setter->SelfDestroy();
            // Only collected here and dropped after the loop, since shrinking _current now would
            // shift the indices and skip the next cell.
            _toRemoveSetterItems.push_back(setter);
        }
        _itemsChanged = true;
    }
    DropCells(_toRemoveSetterItems);
    for (std::size_t i = 0; i < _working.size(); ++i) {
        if (taken[i]) continue;
        engine::GameObject* made = CreateElement();
        // An item whose cell could not be made is skipped, yet it stays in the returned count.
        if (!made) continue;
        // An element may carry several setters; each one gets the item and its own entry in
        // _current.
        for (IQueryObjectSetter* setter : made->GetComponents<IQueryObjectSetter>()) {
            if (passAlwaysShow) {
                if (auto* row = dynamic_cast<IAlwaysShowObjectSetter*>(setter)) row->SetIsAlwaysShow(isAlwaysShow);
            }
            setter->UpdateData(_working[i]);
            AppendCell(setter);
            _itemsChanged = true;
            touched = true;
        }
    }
    // Runs once for the whole pass, after the last cell is filled. A pass that only destroyed
    // cells forces no rebuild here.
    if (touched && ElementsParent) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*ElementsParent);
    return accepted;
}

void UIQueryListCreator::LateUpdate() {
    if (!_itemsChanged || !_current) return;
    // Cleared before the hook, so several passes in a frame share one call, and a pass started
    // from the hook is handled at the next LateUpdate.
    _itemsChanged = false;
    PostProcessCreatedItems(*_current);
}

void UIQueryListCreator::Describe(engine::reflect::TypeBuilder<UIQueryListCreator>& type) {
    type.Field("ElementPrefab", &UIQueryListCreator::ElementPrefab)
        .Field("ElementsParent", &UIQueryListCreator::ElementsParent);
}

REGISTER_TEMPLATE_COMPONENT(UIQueryListCreator);
