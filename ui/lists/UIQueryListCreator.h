#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "ui/lists/IQueryObjectSetter.h"
#include "ui/lists/UIPresenter.h"

namespace engine {
class Template;
class IResolver;
}  // namespace engine
namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// Keeps a set of cells in step with a query result: a cell whose item is
// still there is refreshed in place, a cell whose item left is destroyed, and
// a new cell is made from ElementPrefab for every new item, at the end of the
// container. A cell's object, position and state survive every refresh.
class UIQueryListCreator : public engine::Component, public IQueryResultProcessor {
public:
    using Item = std::shared_ptr<KeeperItem>;
    using Items = std::vector<Item>;
    using Setters = std::vector<IQueryObjectSetter*>;

    std::shared_ptr<engine::Template> ElementPrefab;
    engine::Handle<engine::RectTransform> ElementsParent;
    // When set, new cells are made through it (their Construct runs).
    engine::IResolver* CellResolver = nullptr;

    virtual bool NeedProcessThisResource(const UIQueryResult& result, UIPresenter* initiator);
    virtual bool NeedProcessThisObject(const Item& item);
    virtual void PostprocessFoundItems(Items& items);
    // From a presenter.
    void ProcessQueryResult(const UIQueryResult& result, UIPresenter* initiator) override;
    virtual void SetListActive(bool active);

    // A result built by hand (no presenter).
    void ProcessQueryResult(const UIQueryResult& result) { ProcessQueryResult(result, nullptr); }
    void ProcessQueryResult(const UIQueryResult& result, bool isAlwaysShow);
    // The number of accepted items; 0 when the result was rejected.
    int ProcessQueryResultSendItemsCount(const UIQueryResult& result, bool isAlwaysShow);

    // The live cells; null until the first pass or SetListActive needs them.
    const Setters* CacheChildSetters() const { return _current ? &*_current : nullptr; }

    static void Describe(engine::reflect::TypeBuilder<UIQueryListCreator>& type);

protected:
    void LateUpdate() override;

    virtual void PostProcessCreatedItems(Setters& current);
    virtual bool SameId(const Item& a, const Item& b);
    // The cells already under ElementsParent, depth first; a child that has a
    // list of its own keeps its cells to itself.
    virtual Setters GetChildSetters();

    // The synchronisation; returns the accepted count, -1 when rejected.
    int Synchronise(const UIQueryResult& result, UIPresenter* initiator, bool isAlwaysShow, bool passAlwaysShow);
    // A copy of ElementPrefab under parent (ElementsParent when null), local z at 0;
    // left inactive when asked.
    engine::GameObject* CreateElement(engine::GameObject* parent = nullptr, bool active = true);
    // Drops cells whose object was destroyed by someone else.
    void ForgetDestroyedCells();
    // Drops the cells a synchronisation destroyed; the others keep their order.
    void DropCells(const Setters& removed);
    void CollectSetters(engine::GameObject& node, Setters& into, bool isRoot) const;

    std::optional<Setters> _current;
    std::vector<engine::Handle<engine::Component>> _currentLife;
    Items _working;
    Setters _toRemoveSetterItems;
    bool _itemsChanged = false;

    void AppendCell(IQueryObjectSetter* setter);
    void EnsureCurrent();
};
