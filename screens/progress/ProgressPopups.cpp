/*
 * Runs the popups around a saved progress: the choice between the local and the remote copy, the
 * question that leads to it, the upload, the download and two plain notices. Services arrive as
 * lists, and an empty list leaves a null pointer, which the transfer popups answer with the server
 * notice. Upload and download share a base that wires the buttons and lets one request out; the
 * derived class sends it in OnOkClick and closes when the reply comes. The choice popup keeps its
 * answer callback only until it is used.
 */
#include "screens/progress/ProgressPopups.h"

#include <utility>

#include "engine/assets/ComponentClasses.h"
#include "engine/assets/FieldConverters.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "persistence/progress/PlayerProgressService.h"
#include "persistence/save/DataManager.h"

namespace {

template <typename T>
T* FirstOf(const std::vector<T*>& all) {
    return all.empty() ? nullptr : all.front();
}

// A button that is missing is passed over, and its action is dropped with it.
void OnClick(const engine::Handle<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.Get()) b->OnClick.AddListener(std::move(action));
}

void SetActive(const engine::Handle<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(active);
}

}  // namespace

// ---------------------------------------------------------------- the choice

void PlayerProgressPopup::Construct(std::vector<::Data::DataManager*> dataManager) { _dataManager = FirstOf(dataManager); }

void PlayerProgressPopup::OnCreated() {
    InfoPopup::OnCreated();
    OnClick(localProgressButton, [this] { OnLocalClick(); });
    OnClick(remoteProgressButton, [this] { OnRemoteClick(); });
    OnClick(closeButton, [this] { Close(); });
    // Hidden until AlreadyLoginStatus swaps the two answers for it.
    SetActive(closeButton, false);
}

void PlayerProgressPopup::ShowChoice(const ::Data::ProgressChoiceView& view, std::function<void(bool)> chosen,
                                     std::function<bool()> closeAllowed) {
    // Both callbacks are replaced on each call, so only the latest caller gets the answer.
    answer = std::move(chosen);
    mayClose = std::move(closeAllowed);
    SetTitle(view.Title);
    SetText(view.Text);
    if (engine::Text* label = _textLocalVersion.Get()) label->SetText(view.LocalVersionText);
    if (engine::Text* label = _textRemoteVersion.Get()) label->SetText(view.RemoteVersionText);
    SetActive(localProgressButton, true);
    SetActive(remoteProgressButton, true);
    SetActive(closeButton, false);
    // Only the two answers close it: no corner cross to tap in vain.
    if (engine::GameObject* cross = GetGameObject().FindChild("Content/Close")) cross->SetActive(false);
    // Filled again after its first frame (shown anew after a window change): fit the new text.
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(RefitLater());
}

engine::Routine PlayerProgressPopup::RefitLater() {
    // The new texts are laid out during the frame; measuring the content earlier would fit the
    // popup to the old size.
    co_await engine::EndOfFrame();
    SetSameSizeAsContent();
}

void PlayerProgressPopup::AlreadyLoginStatus() {
    // Without an answer callback Choose ignores taps, and without mayClose the popup closes
    // unasked.
    answer = nullptr;
    mayClose = nullptr;
    SetActive(localProgressButton, false);
    SetActive(remoteProgressButton, false);
    SetActive(closeButton, true);
}

void PlayerProgressPopup::Choose(bool remote) {
    if (IsClosed() || !answer) return;
    // Taken out before closing, so a second tap finds no answer and returns. The explicit null is
    // needed because a moved-from std::function is not guaranteed to be empty.
    auto chosen = std::move(answer);
    answer = nullptr;
    // Lets a Close that is called during the answer pass without asking mayClose.
    answering = true;
    BasePopup::Close();
    // Called last and from a local, so it runs after the popup has closed and does not depend on
    // its members.
    chosen(remote);
}

void PlayerProgressPopup::Close() {
    // Refuses to close as long as mayClose says no. With no such callback, or once an answer was
    // given, it closes at once.
    if (!answering && mayClose && !mayClose()) return;
    BasePopup::Close();
}

void PlayerProgressPopup::Describe(engine::reflect::TypeBuilder<PlayerProgressPopup>& type) {
    type.Base<InfoPopup>()
        .Field("localProgressButton", &PlayerProgressPopup::localProgressButton)
        .Field("remoteProgressButton", &PlayerProgressPopup::remoteProgressButton)
        .Field("closeButton", &PlayerProgressPopup::closeButton)
        .Field("_textLocalVersion", &PlayerProgressPopup::_textLocalVersion)
        .Field("_textRemoteVersion", &PlayerProgressPopup::_textRemoteVersion);
}

void MergeProgressPopup::OnCreated() {
    InfoPopup::OnCreated();
    // Ties each button to a number that ChooseAction understands; a path that is not found is
    // skipped.
    for (auto [path, variant] : {std::pair{"Content/Continue", 1}, std::pair{"Content/Cancel", 2}}) {
        engine::GameObject* found = GetGameObject().FindChild(path);
        if (auto* button = found ? found->GetComponent<engine::Button>() : nullptr)
            button->OnClick.AddListener([this, variant] { ChooseAction(variant); });
    }
}

void MergeProgressPopup::ChooseAction(int variant) {
    if (variant == 1) {
        // Copied before Close, so the chooser can still be opened whatever closing does to this
        // popup's members. It opens only after this one has closed.
        auto open = OpenChooser;
        Close();
        if (open) open();
    } else if (variant == 2) {
        Close();
    }
}

void MergeProgressPopup::Describe(engine::reflect::TypeBuilder<MergeProgressPopup>& type) { type.Base<InfoPopup>(); }

// ---------------------------------------------------------------- upload and download

std::string ProgressTransferPopup::SaveInfoText() {
    // Without a known date the line ends after the caption.
    return "LAST SAVE: " + ::Data::PlayerProgressService::RemoteProgressSaveDate().value_or("");
}

void ProgressTransferPopup::OnCreated() {
    BasePopup::OnCreated();
    OnClick(closeButton, [this] { Close(); });
    OnClick(backButton, [this] { Close(); });
    OnClick(okButton, [this] {
        // One request per popup: a second tap while it is out sends nothing.
        if (sent || IsClosed()) return;
        // Set before the request goes out, so a tap that comes while OnOkClick is still running is
        // already refused.
        sent = true;
        OnOkClick();
    });
}

void ProgressTransferPopup::OnEnable() {
    BasePopup::OnEnable();
    // Read again on each enabling, so the label shows the date known at that moment.
    if (engine::Text* label = saveDataInfo.Get()) label->SetText(SaveInfoText());
}

void ProgressTransferPopup::ShowServerUnreachable() {
    // With no controller, or a popup of another type, the message goes to the log instead.
    Session::IBasePopup* shown = popups ? popups->Show(Session::PopupType::ServerConnectResultPopup) : nullptr;
    if (auto* result = dynamic_cast<Session::IServerConnectResultPopup*>(shown)) {
        result->ShowMessage(::Data::PlayerProgressService::ServerUnreachableMessage);
    } else {
        engine::Debug::LogWarning("[Progress] the server cannot be reached");
    }
}

void ProgressTransferPopup::Describe(engine::reflect::TypeBuilder<ProgressTransferPopup>& type) {
    type.Base<BasePopup>()
        .Field("closeButton", &ProgressTransferPopup::closeButton)
        .Field("backButton", &ProgressTransferPopup::backButton)
        .Field("okButton", &ProgressTransferPopup::okButton)
        .Field("saveDataInfo", &ProgressTransferPopup::saveDataInfo);
}

void ProgressUploadPopup::Construct(std::vector<::Data::DataManager*> dataManager,
                                    std::vector<Session::IPopupsController*> controllers) {
    _dataManager = FirstOf(dataManager);
    popups = FirstOf(controllers);
}

void ProgressUploadPopup::OnOkClick() {
    if (!_dataManager) {
        ShowServerUnreachable();
        Close();
        return;
    }
    // The reply may come after the popup is gone. The handle is captured to find that out, and it
    // must be tested before the callback touches a member; the log line above the test uses none.
    engine::Handle<engine::Component> alive(this);
    _dataManager->SendProgressToServer([this, alive](bool sentOk) {
        engine::Debug::Log("SendProgressToServer: " + std::string(sentOk ? "True" : "False"));
        if (!alive) return;
        if (!sentOk) ShowServerUnreachable();
        Close();
    });
}

void ProgressUploadPopup::Describe(engine::reflect::TypeBuilder<ProgressUploadPopup>& type) {
    type.Base<ProgressTransferPopup>();
}

void ProgressDownloadPopup::Construct(std::vector<::Data::RemoteProgress*> remoteProgress,
                                      std::vector<Session::IPopupsController*> controllers) {
    // Despite the member's name this is the remote progress source, not a DataManager.
    _dataManager = FirstOf(remoteProgress);
    popups = FirstOf(controllers);
}

void ProgressDownloadPopup::OnOkClick() {
    if (!_dataManager) {
        ShowServerUnreachable();
        Close();
        return;
    }
    engine::Handle<engine::Component> alive(this);
    // A reply of true is not enough: if the stored copy is still empty, the server notice appears
    // as it does for false. Unlike the upload, the popup closes before the notice is shown.
    _dataManager->GetProgressFromServer(true, [this, alive](bool read) {
        engine::Debug::Log("<color=00ffff> >>> GetProgressFromServer:</color> " + std::string(read ? "True" : "False"));
        if (!alive) return;
        Close();
        // A copy read is kept as the last downloaded copy; the running game stays as it is.
        if (!read || ::Data::PlayerProgressService::PlayerRemoteProgressJson().empty()) ShowServerUnreachable();
    });
}

void ProgressDownloadPopup::Describe(engine::reflect::TypeBuilder<ProgressDownloadPopup>& type) {
    type.Base<ProgressTransferPopup>();
}

// ---------------------------------------------------------------- notices

void ServerConnectResultPopup::OnCreated() {
    BasePopup::OnCreated();
    OnClick(closeButton, [this] { Close(); });
    OnClick(okButton, [this] { Close(); });
}

void ServerConnectResultPopup::ShowMessage(const std::string& message) {
    // Replaces the text from the template; without a label the message is dropped and the popup
    // still shows.
    if (engine::Text* label = infoText.Get()) label->SetText(message);
}

void ServerConnectResultPopup::Describe(engine::reflect::TypeBuilder<ServerConnectResultPopup>& type) {
    type.Base<BasePopup>()
        .Field("closeButton", &ServerConnectResultPopup::closeButton)
        .Field("okButton", &ServerConnectResultPopup::okButton)
        .Field("infoText", &ServerConnectResultPopup::infoText);
}

void OfflineStatePopup::OnCreated() {
    BasePopup::OnCreated();
    OnClick(_closeButton, [this] { Close(); });
}

void OfflineStatePopup::Describe(engine::reflect::TypeBuilder<OfflineStatePopup>& type) {
    type.Base<BasePopup>().Field("_closeButton", &OfflineStatePopup::_closeButton);
}

REGISTER_TEMPLATE_COMPONENT(PlayerProgressPopup);
REGISTER_TEMPLATE_COMPONENT(MergeProgressPopup);
REGISTER_TEMPLATE_COMPONENT(ProgressUploadPopup);
REGISTER_TEMPLATE_COMPONENT(ProgressDownloadPopup);
REGISTER_TEMPLATE_COMPONENT(ServerConnectResultPopup);
REGISTER_TEMPLATE_COMPONENT(OfflineStatePopup);
