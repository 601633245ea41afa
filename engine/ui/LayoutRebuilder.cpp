/*
 * Keeps a list of UI trees whose layout is out of date, recomputes them, and answers size queries
 * from a rect's components. A mark climbs to the topmost rect and is stored once; RebuildPending
 * takes the whole list and runs Rebuild on each root that still resolves. Rebuild gathers the
 * active components of the tree into nodes, lends each rect its element list, and runs four passes
 * over the nodes. GetSizes reads a lent list while it belongs to the current pass and scans the
 * components otherwise.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <chrono>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

namespace {

// One instance is shared by all functions here; Rebuilding both blocks new marks and tells a
// nested rebuild from the outermost one.
struct RebuilderState {
    std::vector<Handle<RectTransform>> Pending;
    bool Rebuilding = false;
    // Goes up with each rebuild, nested ones included, so a rect stamped by an earlier pass can be
    // told from one stamped by the latest.
    uint64_t Pass = 0;
    // 0 means no hook has been added yet.
    FrameEvents::Id HookId = 0;
    double Seconds = 0;
};

// The function-local static is constructed on first use, so the state is ready even for calls made
// during static initialization elsewhere.
RebuilderState& State() {
    static RebuilderState state;
    return state;
}

// Climbs to the very top instead of stopping at the first parent without a rect. With A (rect) > B
// (no rect) > C (rect), starting at C returns A; a rect with no rect above it returns itself.
RectTransform& LayoutRoot(RectTransform& rect) {
    RectTransform* root = &rect;
    for (GameObject* go = rect.GetGameObject().Parent(); go; go = go->Parent()) {
        if (RectTransform* r = go->GetComponent<RectTransform>()) root = r;
    }
    return *root;
}

// What a component is to layout depends on its class alone; a failed dynamic_cast through a deep
// hierarchy is slow, and a rebuild asks four of them of every component in the tree.
struct LayoutRoles {
    bool Element = false, Ignorer = false, Self = false, Controller = false;
};

// The cache is keyed by the dynamic class, so the four casts run once per class and thread. The
// returned reference stays valid when later classes are added, because unordered_map does not move
// its elements on a rehash.
const LayoutRoles& RolesOf(Component& c) {
    thread_local std::unordered_map<std::type_index, LayoutRoles> known;
    auto [it, added] = known.try_emplace(std::type_index(typeid(c)));
    if (added) {
        it->second.Element = dynamic_cast<ILayoutElement*>(&c) != nullptr;
        it->second.Ignorer = dynamic_cast<ILayoutIgnorer*>(&c) != nullptr;
        it->second.Self = dynamic_cast<ILayoutSelfController*>(&c) != nullptr;
        it->second.Controller = dynamic_cast<ILayoutController*>(&c) != nullptr;
    }
    return it->second;
}

struct Node {
    RectTransform* Rect = nullptr;
    bool Ignored = false;
    std::vector<ILayoutElement*> Elements;
    std::vector<ILayoutController*> Controllers;  // self controllers first
};

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
    RebuilderState& state = State();
    // Returns before any state is touched, so an inactive root neither starts a pass nor sets the
    // flag.
    if (!root.GetGameObject().ActiveInHierarchy()) return;
    // A rebuild started from inside another one must not clear the flag or add its time again; the
    // outermost call does both.
    bool outer = !state.Rebuilding;
    state.Rebuilding = true;
    const auto started = std::chrono::steady_clock::now();
    uint64_t pass = ++state.Pass;

    std::vector<Node> nodes;
    root.GetGameObject().Visit(
        [&](GameObject& go) {
            Node node;
            std::size_t selfCount = 0;
            for (int i = 0; i < go.ComponentCount(); ++i) {
                Component* c = go.GetComponentAt(i);
                if (!c->IsActiveAndEnabled()) continue;
                // Matches the exact class, which is cheaper than a cast, and skips the role lookup
                // for the rect itself.
                if (typeid(*c) == typeid(RectTransform)) {
                    node.Rect = static_cast<RectTransform*>(c);
                    continue;
                }
                const LayoutRoles& roles = RolesOf(*c);
                if (roles.Element) node.Elements.push_back(dynamic_cast<ILayoutElement*>(c));
                // The class only says that the component can ask to be ignored; the answer belongs
                // to the instance, so it is read anew in each rebuild.
                if (roles.Ignorer && dynamic_cast<ILayoutIgnorer*>(c)->IgnoreLayout()) node.Ignored = true;
                if (roles.Self) {
                    // Inserting at selfCount keeps self controllers ahead of the others and in
                    // component order: a controller A followed by self controllers B and C ends as
                    // B, C, A.
                    node.Controllers.insert(node.Controllers.begin() + std::ptrdiff_t(selfCount++),
                                            dynamic_cast<ILayoutSelfController*>(c));
                } else if (roles.Controller) {
                    node.Controllers.push_back(dynamic_cast<ILayoutController*>(c));
                }
            }
            nodes.push_back(std::move(node));
            return true;
        },
        false);
    // Layout sizes are asked for many times a pass; answer from what was found above.
    for (Node& node : nodes) {
        if (!node.Rect) continue;
        // The rect borrows a pointer into nodes, so nodes must not grow or be reordered from here
        // until the pointers are cleared below.
        node.Rect->layoutElements_ = &node.Elements;
        node.Rect->layoutIgnored_ = node.Ignored;
        node.Rect->layoutPass_ = pass;
    }

    // Sizes are asked bottom-up and set top-down; widths first, because a
    // text's height depends on the width it was given.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->Elements) e->CalculateLayoutInputHorizontal();
    for (Node& node : nodes)
        for (ILayoutController* c : node.Controllers) c->SetLayoutHorizontal();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->Elements) e->CalculateLayoutInputVertical();
    for (Node& node : nodes)
        for (ILayoutController* c : node.Controllers) c->SetLayoutVertical();

    // The element lists die with nodes when this function returns, so no rect may keep pointing at
    // them.
    for (Node& node : nodes) {
        if (node.Rect) node.Rect->layoutElements_ = nullptr;
    }
    if (outer) {
        state.Rebuilding = false;
        state.Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
}

double LayoutRebuilder::SecondsSpent() { return State().Seconds; }


// Stores the root rather than the rect, so marks from many rects of one tree collapse into a
// single entry.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RebuilderState& state = State();
    // Marks made while a rebuild runs are dropped, not queued, so the rebuild's own changes cannot
    // schedule another one.
    if (state.Rebuilding) return;
    RectTransform& root = LayoutRoot(rect);
    for (const auto& pending : state.Pending) {
        if (pending.Get() == &root) return;
    }
    state.Pending.emplace_back(&root);
}

// Lays out from rect itself, not from its topmost root. Only a mark stored for exactly this rect
// is removed; one held for a root above it stays pending.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Rebuild(rect);
    auto& pending = State().Pending;
    std::erase_if(pending, [&](const Handle<RectTransform>& h) { return h.Get() == &rect; });
}

void LayoutRebuilder::RebuildPending() {
    RebuilderState& state = State();
    if (state.Rebuilding) return;
    std::vector<Handle<RectTransform>> pending;
    // Taking the list out first leaves the shared one free to change while this loop runs, for
    // example when a forced rebuild erases from it.
    pending.swap(state.Pending);
    for (const auto& handle : pending) {
        if (RectTransform* root = handle.Get()) Rebuild(*root);
    }
}

// Entries whose handle no longer resolves do not count, so a list holding nothing else reports
// false.
bool LayoutRebuilder::HasPending() {
    for (const auto& h : State().Pending) {
        if (h) return true;
    }
    return false;
}

bool LayoutRebuilder::IsRebuilding() { return State().Rebuilding; }

void LayoutRebuilder::InstallFrameHook() {
    // Re-added each time: someone may have cleared the frame events since.
    RebuilderState& state = State();
    // Removing the previous hook first keeps a repeated call from leaving two callbacks in the
    // phase.
    if (state.HookId != 0) FrameEvents::Remove(state.HookId);
    state.HookId = FrameEvents::Add(FramePhase::LateUpdate, [] { Canvas::ForceUpdateCanvases(); });
}

namespace {

enum class Property { Min, Preferred, Flexible };

// Combines the elements of one object into one value: the highest priority wins, and among equals
// the larger value. With 100 at priority 0 and 40 at priority 1 the result is 40; with both at
// priority 0 it is 100. If no element answers, the result is 0.
float GetProperty(const RectTransform& rect, int axis, Property property) {
    const GameObject& go = rect.GetGameObject();
    float result = 0;
    int priority = -1;
    for (int i = 0; i < go.ComponentCount(); ++i) {
        Component* c = go.GetComponentAt(i);
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e || !c->IsActiveAndEnabled()) continue;
        float value;
        switch (property) {
            case Property::Min: value = axis == 0 ? e->MinWidth() : e->MinHeight(); break;
            case Property::Preferred: value = axis == 0 ? e->PreferredWidth() : e->PreferredHeight(); break;
            default: value = axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight(); break;
        }
        // A negative value means the element has no opinion on this property, so a lower priority
        // can still supply it.
        if (value < 0) continue;
        int p = e->LayoutPriority();
        if (p > priority) {
            priority = p;
            result = value;
        } else if (p == priority && value > result) {
            result = value;
        }
    }
    return result;
}

}  // namespace

// Follows the same rules as GetProperty but tracks a priority for each of the three values, so min
// may come from one component and preferred from another.
void LayoutUtility::GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible) {
    float values[3] = {0, 0, 0};
    int priorities[3] = {-1, -1, -1};
    auto consider = [&](const ILayoutElement* e) {
        int p = e->LayoutPriority();
        const float read[3] = {axis == 0 ? e->MinWidth() : e->MinHeight(),
                               axis == 0 ? e->PreferredWidth() : e->PreferredHeight(),
                               axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight()};
        for (int k = 0; k < 3; ++k) {
            if (read[k] < 0) continue;
            if (p > priorities[k]) {
                priorities[k] = p;
                values[k] = read[k];
            } else if (p == priorities[k] && read[k] > values[k]) {
                values[k] = read[k];
            }
        }
    };
    // A nested rebuild raises Pass, after which lists lent by the outer one no longer match and
    // the slower scan below answers instead.
    if (rect.layoutElements_ && rect.layoutPass_ == State().Pass) {
        for (const ILayoutElement* e : *rect.layoutElements_) consider(e);
    } else {
        const GameObject& go = rect.GetGameObject();
        for (int i = 0; i < go.ComponentCount(); ++i) {
            Component* c = go.GetComponentAt(i);
            auto* e = dynamic_cast<ILayoutElement*>(c);
            if (e && c->IsActiveAndEnabled()) consider(e);
        }
    }
    min = values[0];
    // With min 50 and preferred 30 the caller gets 50 for both.
    preferred = std::max(values[0], values[1]);
    flexible = values[2];
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return GetProperty(rect, axis, Property::Min); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    return std::max(GetProperty(rect, axis, Property::Min), GetProperty(rect, axis, Property::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetProperty(rect, axis, Property::Flexible);
}

}  // namespace engine
