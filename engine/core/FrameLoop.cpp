/*
 * Runs a frame as a fixed series of passes over lists kept in the shared World, and repeats it
 * until a limit or a quit request. The start pass empties StartQueue and hands live components on
 * for updating; the two update passes then walk UpdateList. Compact waits until the passes are
 * over, because they address the lists by index.
 */
#include "engine/core/FrameLoop.h"

#include <exception>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameEvents.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Threads.h"
#include "engine/core/World.h"

namespace engine {
namespace detail {

void RunStartPhase() {
    auto& world = World::Get();
    // Components enabled by a Start are started in this same pass.
    for (std::size_t i = 0; i < world.StartQueue.size(); ++i) {
        Component* c = world.StartQueue[i];
        if (!c) continue;
        // The slot and the index are cleared before Start runs, so neither refers to the other if
        // Start disables the component.
        world.StartQueue[i] = nullptr;
        c->startIndex_ = -1;
        // A component disabled while it waited is skipped with started_ still false, so its Start
        // is not used up.
        if (!c->live_ || c->started_) continue;
        InCascade([&] {
            // Set before the call, so a Start that throws is not tried again.
            c->started_ = true;
            SafeCall("Start", *c, [c] { c->Start(); });
            // Start may have switched its own component off, so live_ is read again.
            if (c->live_) world.ListForUpdate(*c);
        });
    }
    world.StartQueue.clear();
}

void RunUpdatePhase(bool late) {
    auto& list = World::Get().UpdateList;
    // Entries added during the pass wait for the next one; removed ones read null.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            if (late) {
                c->LateUpdate();
            } else {
                c->Update();
            }
        } catch (const std::exception& e) {
            LogCallbackError(late ? "LateUpdate" : "Update", *c, e.what());
        } catch (...) {
            LogCallbackError(late ? "LateUpdate" : "Update", *c, "unknown exception");
        }
    }
}

}  // namespace detail

namespace {

template <typename F>
void Guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(what) + " threw: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(what) + " threw an unknown exception");
    }
}

void DrainEndOfFrameWork() {
    auto& world = detail::World::Get();
    // Work held back by a cascade that ended in an exception waits for this point.
    detail::RunAfterCascade();
    detail::FlushPendingDestroys();
    while (!world.EndOfFrameWork.empty()) {
        auto batch = std::move(world.EndOfFrameWork);
        world.EndOfFrameWork.clear();
        for (auto& work : batch) {
            Guarded("End-of-frame work", work);
            // Destroys requested by one piece of work finish before the next piece runs.
            detail::FlushPendingDestroys();
        }
    }
}

}  // namespace

FrameLoop::FrameLoop() { MainThread::BindToCurrentThread(); }

FrameLoop::~FrameLoop() = default;

void FrameLoop::RunFrame() {
    auto& world = detail::World::Get();
    Time::Current().BeginFrame();
    world.Stage = detail::FrameStage::Running;
    if (inputHook_) Guarded("Input hook", inputHook_);
    MainThread::Drain();
    detail::RunStartPhase();
    detail::RunUpdatePhase(false);
    FrameEvents::Raise(FramePhase::Update);
    detail::ResumeRoutines(false);
    detail::RunUpdatePhase(true);
    FrameEvents::Raise(FramePhase::LateUpdate);
    world.Stage = detail::FrameStage::EndOfFrame;
    detail::ResumeRoutines(true);
    DrainEndOfFrameWork();
    SceneManager::StepAsyncLoads();
    // Loading may have queued work or destroys of its own; this second drain handles them in the
    // same frame.
    DrainEndOfFrameWork();
    world.Compact();
    world.Stage = detail::FrameStage::Idle;
}

// Limits are tested before a frame and AfterFrame after it: Frames = 0 returns 0, while an
// AfterFrame that returns false at once gives 1.
int64_t FrameLoop::Run(const Limits& limits) {
    MainThread::BindToCurrentThread();
    const Clock& clock = Time::Current();
    const double start = clock.RealtimeSinceStartup();
    int64_t frames = 0;
    while (!Application::QuitRequested()) {
        if (limits.Frames && frames >= *limits.Frames) break;
        // A hair of slack so float steps that add up to the limit do not run one frame more.
        if (limits.Seconds && clock.RealtimeSinceStartup() - start >= *limits.Seconds - 1e-9) break;
        RunFrame();
        ++frames;
        if (limits.AfterFrame && !limits.AfterFrame()) break;
    }
    return frames;
}

void FrameLoop::Shutdown() {
    if (shutDown_) return;
    // Set first, so a quit callback that calls Shutdown again returns at once.
    shutDown_ = true;
    Application::NotifyQuit();
    SceneManager::UnloadAll();
    detail::FlushPendingDestroys();
    detail::World::Get().Compact();
}

}  // namespace engine
