#pragma once

#include "ui/widgets/AbstractButtonCommand.h"

namespace engine::di {
class SignalBus;
}

// A button that tells the screens the language changed, so they re-read their texts.
class ChangeLanguageButtonCommand : public AbstractButtonCommand {
public:
    void Construct(engine::di::SignalBus& signalBus) { this->signalBus = &signalBus; }
    void Activate() override;

    static void Describe(engine::reflect::TypeBuilder<ChangeLanguageButtonCommand>& type);

private:
    engine::di::SignalBus* signalBus = nullptr;
};

// A button that asks the support desk for a new request.
class OpenNewRequestButtonCommand : public AbstractButtonCommand {
public:
    void Construct(engine::di::SignalBus& signalBus) { this->signalBus = &signalBus; }
    void Activate() override;

    static void Describe(engine::reflect::TypeBuilder<OpenNewRequestButtonCommand>& type);

private:
    engine::di::SignalBus* signalBus = nullptr;
};

// Names one symbol of each settings file, so the linker keeps the classes only templates name.
void KeepSettingsClassesLinked();
