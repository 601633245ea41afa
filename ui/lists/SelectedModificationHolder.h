#pragma once

#include <memory>

#include "framework/keepers/KeeperEvent.h"

class Modification;
class EffectResults;

// The modification selected in the lists, for the whole process. Detail panels
// select theirs when they fill; closing a hint resets it.
class SelectedModificationHolder {
public:
    SelectedModificationHolder() = delete;

    static const std::shared_ptr<::Modification>& Modification();
    static KeeperEvent<const std::shared_ptr<::Modification>&>& ModificationChanged();

    static void Select(std::shared_ptr<::Modification> modification);
    static void Reset();
    // The selection's effect results; null when nothing is selected.
    static std::shared_ptr<EffectResults> GetResults();

    // Forgets the selection and every listener.
    static void ResetForTests();
};
