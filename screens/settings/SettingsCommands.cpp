/*
 * Each command turns a tap into one signal on the bus that its Construct stored, and does nothing
 * when no bus was given. KeepSettingsClassesLinked takes the address of one function per class,
 * which is enough to pull their object files and registrations into the program.
 */
#include "screens/settings/SettingsCommands.h"

#include <tuple>

#include "engine/assets/ComponentClasses.h"
#include "engine/di/SignalBus.h"
#include "engine/reflect/TypeInfo.h"
#include "framework/signals/LocalizationSignals.h"
#include "framework/signals/ViewSignals.h"
#include "screens/settings/SelectLanguagePopup.h"
#include "screens/settings/SettingsPopup.h"

void ChangeLanguageButtonCommand::Activate() {
    // The signal carries no data: a listener such as SettingsPopup looks its texts up again
    // through LocalizationKeeper.
    if (signalBus) signalBus->Fire(LocalizationSignals::LanguageChanged{});
}

void ChangeLanguageButtonCommand::Describe(engine::reflect::TypeBuilder<ChangeLanguageButtonCommand>&) {}

void OpenNewRequestButtonCommand::Activate() {
    // Nothing answers it yet; TryFire keeps that from warning on every tap.
    if (signalBus) signalBus->TryFire(Signals::ViewSignals::OpenNewZendeskRequest{});
}

void OpenNewRequestButtonCommand::Describe(engine::reflect::TypeBuilder<OpenNewRequestButtonCommand>&) {}

REGISTER_TEMPLATE_COMPONENT(ChangeLanguageButtonCommand);
REGISTER_TEMPLATE_COMPONENT(OpenNewRequestButtonCommand);

void KeepSettingsClassesLinked() {
    [[maybe_unused]] static const auto classes = std::make_tuple(
        &SettingsPopup::Describe, &SelectLanguagePopup::Describe, &ChangeLanguageButtonCommand::Describe,
        &OpenNewRequestButtonCommand::Describe);
}
