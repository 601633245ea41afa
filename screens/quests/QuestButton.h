#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Text.h"

namespace engine::reflect {
template <typename T>
class TypeBuilder;
}

// The home tab's caption grows with the kingdom: village, then town once a
// library stands, then city once a castle does.
class QuestButton : public engine::Component {
public:
    static constexpr const char* questButtonVillage = "QuestButton_V";
    static constexpr const char* questButtonTown = "QuestButton_T";
    static constexpr const char* questButtonCity = "QuestButton_C";

    // The object's own text (else the first under it) when the template names none.
    engine::Handle<engine::Text> buttonText;

    void Construct(engine::di::SignalBus& signalBus);
    void ChangeButtonName();

    static void Describe(engine::reflect::TypeBuilder<QuestButton>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::di::ScopedSignalSubscription languageSubscription;
    bool listening = false;
};
