/*
 * Keeps the per-frame lists of components and the queues of work that must wait. A listed
 * component stores its own index, so listing it twice does nothing and removing it is a direct
 * write. The two drain functions at the end take whole batches and loop until their queue is
 * empty, because running one entry can add more.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

World& World::Get() {
    // Never destroyed: objects still alive at exit (those of scenes kept across
    // loads, held by other statics) reach it from their destructors, whatever
    // order the statics end in.
    static World* world = new World();
    return *world;
}

void World::ListForStart(Component& component) {
    if (component.startIndex_ >= 0) return;
    component.startIndex_ = static_cast<int32_t>(StartQueue.size());
    StartQueue.push_back(&component);
}

void World::ListForUpdate(Component& component) {
    if (component.updateIndex_ >= 0) return;
    component.updateIndex_ = static_cast<int32_t>(UpdateList.size());
    UpdateList.push_back(&component);
}

// Entries are nulled rather than erased, so the stored indices of other components stay right.
// When idle, compaction needs more than 64 holes that also make up over half the list: 65 holes in
// 100 entries qualify, 65 in 200 do not.
void World::Unlist(Component& component) {
    if (component.updateIndex_ >= 0) {
        UpdateList[component.updateIndex_] = nullptr;
        component.updateIndex_ = -1;
        ++UpdateHoles;
        // Between frames nothing iterates the list; keep many toggles without frames from piling up holes.
        if (Stage == FrameStage::Idle && UpdateHoles > 64 && UpdateHoles * 2 > UpdateList.size()) Compact();
    }
    if (component.startIndex_ >= 0) {
        StartQueue[component.startIndex_] = nullptr;
        component.startIndex_ = -1;
    }
}

void World::Compact() {
    if (UpdateHoles > 0) {
        std::size_t out = 0;
        for (Component* c : UpdateList) {
            if (!c) continue;
            c->updateIndex_ = static_cast<int32_t>(out);
            // The write position never passes the read position, so nothing unread is overwritten:
            // A, null, B becomes A, B, and B's index goes from 2 to 1.
            UpdateList[out++] = c;
        }
        UpdateList.resize(out);
        UpdateHoles = 0;
    }
    std::erase_if(Routines, [](const auto& r) { return r->Done; });
}

void World::RunWhenSafe(std::function<void()> work) {
    // Stage is tested first, so during a frame the work waits for the frame's end even inside a
    // cascade.
    if (Stage != FrameStage::Idle) {
        EndOfFrameWork.push_back(std::move(work));
    } else if (CascadeDepth > 0) {
        AfterCascade.push_back(std::move(work));
    } else {
        work();
    }
}

void World::Reset() {
    // Without going back to -1, a surviving component would still look listed, and ListForStart
    // and ListForUpdate would skip it. Pending destroys and queued work are dropped further down
    // without being run.
    for (Component* c : UpdateList) {
        if (c) c->updateIndex_ = -1;
    }
    for (Component* c : StartQueue) {
        if (c) c->startIndex_ = -1;
    }
    UpdateList.clear();
    UpdateHoles = 0;
    StartQueue.clear();
    PendingDestroys.clear();
    for (auto& r : Routines) {
        r->DestroyFrames();
        r->Done = true;
    }
    Routines.clear();
    CascadeDepth = 0;
    AfterCascade.clear();
    EndOfFrameWork.clear();
    Stage = FrameStage::Idle;
}

void LogCallbackError(const char* callback, const Component& component, const char* what) {
    Debug::LogError(std::string(callback) + " on '" + component.Name() + "' threw: " + what);
}

void FlushPendingDestroys() {
    auto& world = World::Get();
    // Destroying may ask for more destruction; all of it happens this frame.
    while (!world.PendingDestroys.empty()) {
        auto batch = std::move(world.PendingDestroys);
        world.PendingDestroys.clear();
        for (auto& pending : batch) {
            // An earlier entry may already have destroyed this target; Life is shared, so its flag
            // can be read without touching Target.
            if (!pending.Life->Alive) continue;
            if (pending.IsGameObject) {
                DestroyGameObjectNow(*static_cast<GameObject*>(pending.Target));
            } else {
                DestroyComponentNow(*static_cast<Component*>(pending.Target));
            }
        }
    }
}

void RunAfterCascade() {
    auto& world = World::Get();
    if (world.CascadeDepth > 0) return;
    while (!world.AfterCascade.empty()) {
        // Taken out before running, so a nested call made by one of these pieces finds only newly
        // queued work and runs nothing twice.
        auto batch = std::move(world.AfterCascade);
        world.AfterCascade.clear();
        for (auto& work : batch) {
            try {
                work();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Work after a lifecycle callback threw: ") + e.what());
            } catch (...) {
                Debug::LogError("Work after a lifecycle callback threw an unknown exception");
            }
        }
    }
}

}  // namespace engine::detail
