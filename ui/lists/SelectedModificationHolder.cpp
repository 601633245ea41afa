/*
 * Keeps one process-wide selection and tells listeners when it is set or cleared. Select and Reset
 * store the new value first and then raise the event, so a listener that reads Modification or
 * GetResults sees the new state.
 */
#include "ui/lists/SelectedModificationHolder.h"

#include "economy/modifications/Modification.h"
#include "engine/core/Debug.h"
#include "framework/effects/EffectResults.h"

namespace {
// A function-local static is built on first use, so code running during static initialization can
// call it too.
std::shared_ptr<Modification>& Selected() {
    static std::shared_ptr<Modification> selected;
    return selected;
}
KeeperEvent<const std::shared_ptr<Modification>&>& Changed() {
    static KeeperEvent<const std::shared_ptr<Modification>&> changed;
    return changed;
}
void Raise() {
    // Copied: a listener may select again while this raise runs.
    const std::shared_ptr<Modification> now = Selected();
    Changed().Invoke([](const std::string& what) { engine::Debug::LogError("ModificationChanged: " + what); }, now);
}
}  // namespace

const std::shared_ptr<::Modification>& SelectedModificationHolder::Modification() { return Selected(); }

KeeperEvent<const std::shared_ptr<::Modification>&>& SelectedModificationHolder::ModificationChanged() {
    return Changed();
}

// Raises even when the same modification is selected again.
void SelectedModificationHolder::Select(std::shared_ptr<::Modification> modification) {
    Selected() = std::move(modification);
    Raise();
}

// Listeners receive a null pointer here and must accept it.
void SelectedModificationHolder::Reset() {
    Selected().reset();
    Raise();
}

std::shared_ptr<EffectResults> SelectedModificationHolder::GetResults() {
    return Selected() ? Selected()->GetEffectResults() : nullptr;
}

// Raises no event, unlike Reset.
void SelectedModificationHolder::ResetForTests() {
    Selected().reset();
    Changed().RemoveAllListeners();
}
