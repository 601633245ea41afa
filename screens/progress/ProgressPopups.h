#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/session/IPopupsController.h"
#include "persistence/progress/RemoteProgress.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/InfoPopup.h"

namespace Data {
class DataManager;
}

// The choice between the progress on this device and the server's copy. It
// closes only through one of its two answers while the choice is pending: the
// back key, a window change and the close button all ask first.
class PlayerProgressPopup : public InfoPopup, public ::Data::IPlayerProgressPopup {
public:
    engine::Handle<engine::Button> localProgressButton;
    engine::Handle<engine::Button> remoteProgressButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Text> _textLocalVersion;
    engine::Handle<engine::Text> _textRemoteVersion;

    void Construct(std::vector<::Data::DataManager*> dataManager);

    void ShowChoice(const ::Data::ProgressChoiceView& view, std::function<void(bool remote)> answer,
                    std::function<bool()> mayClose) override;
    // The "already logged in" notice: only the close button.
    void AlreadyLoginStatus();
    void OnLocalClick() { Choose(false); }
    void OnRemoteClick() { Choose(true); }
    void Close() override;

    static void Describe(engine::reflect::TypeBuilder<PlayerProgressPopup>& type);

protected:
    void OnCreated() override;

private:
    void Choose(bool remote);
    engine::Routine RefitLater();

    ::Data::DataManager* _dataManager = nullptr;
    std::function<void(bool)> answer;
    std::function<bool()> mayClose;
    bool answering = false;
};

// Asks whether to continue on this device; variant 1 goes on to the choice.
class MergeProgressPopup : public InfoPopup {
public:
    std::function<void()> OpenChooser;

    void ChooseAction(int variant);

    static void Describe(engine::reflect::TypeBuilder<MergeProgressPopup>& type);

protected:
    // The template's "Continue" passes 1 and its "Cancel" 2.
    void OnCreated() override;
};

// The manual upload and download: "LAST SAVE: " and the date of the copy on the server.
class ProgressTransferPopup : public BasePopup {
public:
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> backButton;
    engine::Handle<engine::Button> okButton;
    engine::Handle<engine::Text> saveDataInfo;

    static std::string SaveInfoText();

    static void Describe(engine::reflect::TypeBuilder<ProgressTransferPopup>& type);

protected:
    void OnCreated() override;
    void OnEnable() override;
    virtual void OnOkClick() = 0;
    void ShowServerUnreachable();

    Session::IPopupsController* popups = nullptr;
    bool sent = false;
};

class ProgressUploadPopup final : public ProgressTransferPopup {
public:
    void Construct(std::vector<::Data::DataManager*> dataManager, std::vector<Session::IPopupsController*> popups);
    void OnOkClick() override;

    static void Describe(engine::reflect::TypeBuilder<ProgressUploadPopup>& type);

private:
    ::Data::DataManager* _dataManager = nullptr;
};

class ProgressDownloadPopup final : public ProgressTransferPopup {
public:
    void Construct(std::vector<::Data::RemoteProgress*> remoteProgress, std::vector<Session::IPopupsController*> popups);
    void OnOkClick() override;

    static void Describe(engine::reflect::TypeBuilder<ProgressDownloadPopup>& type);

private:
    ::Data::RemoteProgress* _dataManager = nullptr;
};

// What went wrong talking to the server; either button closes it.
class ServerConnectResultPopup final : public BasePopup, public Session::IServerConnectResultPopup {
public:
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> okButton;
    engine::Handle<engine::Text> infoText;

    void ShowMessage(const std::string& message) override;
    void Close() override { BasePopup::Close(); }

    static void Describe(engine::reflect::TypeBuilder<ServerConnectResultPopup>& type);

protected:
    void OnCreated() override;
};

// A purchase or an ad was asked for without a connection.
class OfflineStatePopup final : public BasePopup {
public:
    engine::Handle<engine::Button> _closeButton;

    static void Describe(engine::reflect::TypeBuilder<OfflineStatePopup>& type);

protected:
    void OnCreated() override;
};
