#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "persistence/progress/RemoteProgress.h"

namespace Bootstrap {
class BindingTable;
}
namespace Session {
class IPopupsController;
class IBasePopup;
}

namespace Game {

// The chooser as the progress popup, opened through the popup controller.
class PopupsProgressChooser final : public Data::IProgressChooser {
public:
    void Construct(Session::IPopupsController& popups);
    void Show(const Data::ProgressChoiceView& view, std::function<void(bool)> answer,
              std::function<bool()> mayClose) override;
    void Hide() override;

private:
    Session::IPopupsController* popups = nullptr;
    // The open chooser, if any: shown again it is refilled, not opened twice.
    engine::Handle<engine::Component> shown;
};

// App's reload of a chosen server copy.
class AppProgressSession final : public Data::IProgressSession {
public:
    void SetFirstSync(const std::string& value) override;
    std::string FirstSync() const override;
    void InitAfterDownloadProgress() override;
};

// The remote-progress choice (its own slot), and the chooser and session it
// calls (the "ProgressChooser" slot, which tests may fill with their own).
void ProvideProgressBindings(Bootstrap::BindingTable& table);

}  // namespace Game
