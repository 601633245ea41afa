#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

enum class HelpDeskStatus { NotInitialised = 0, InProgress = 1, Initialised = 2, Failed = 3 };

// A file handed to the help desk; its bytes are read when it is handed over.
struct HelpDeskAttachment {
    std::string FileName;
    std::string Content;
};

struct HelpDeskComment {
    std::string Text;
    std::vector<HelpDeskAttachment> Attachments;
};

struct HelpDeskRequest {
    std::string Id;
    std::string RequesterName;
    std::string RequesterEmail;
    std::string Description;
    std::vector<HelpDeskAttachment> Attachments;
    std::vector<HelpDeskComment> Comments;
};

// A help-desk SDK with its own support screens, as the support desk uses it.
// Answers come on the main thread.
class IHelpDesk {
public:
    using Done = std::function<void(bool success, const std::string& error)>;

    virtual ~IHelpDesk() = default;

    // Starts loading the SDK; Status tells how far it got.
    virtual void Load() = 0;
    virtual HelpDeskStatus Status() const = 0;

    virtual void SetAnonymousIdentity(const std::string& email, const std::string& name) = 0;
    virtual void ShowSupport(const std::vector<std::string>& tags) = 0;
    // True while the support screens are loading.
    virtual bool LoadingStarted() const = 0;
    // The request open on the support screen, if any.
    virtual std::optional<std::string> CurrentRequestId() const = 0;
    virtual void RefreshCurrentPage() = 0;

    // files: paths read at the call.
    virtual void AddComment(const std::string& requestId, const std::string& text,
                            const std::vector<std::string>& files, Done done) = 0;
    // The requester is the current identity; the new request becomes the one the support screen shows.
    virtual void CreateRequest(const std::string& message, const std::vector<std::string>& files, Done done) = 0;

    // The user's requests, then whether support has answered any of them (nothing: no answer).
    virtual void GetAllRequests(std::function<void(std::vector<std::string> requestIds)> callback) = 0;
    virtual void GetUpdatesForRequests(std::function<void(std::optional<bool> hasUpdates)> callback) = 0;
};

// The desktop's help desk: keeps every request and comment it is given, the
// files' contents with them; support answers when SetSupportAnswered says so.
class LocalHelpDesk final : public IHelpDesk {
public:
    void Load() override;
    HelpDeskStatus Status() const override { return status; }
    void SetAnonymousIdentity(const std::string& email, const std::string& name) override;
    void ShowSupport(const std::vector<std::string>& tags) override;
    bool LoadingStarted() const override { return loadingScreens; }
    std::optional<std::string> CurrentRequestId() const override { return currentRequest; }
    void RefreshCurrentPage() override { ++refreshes; }
    void AddComment(const std::string& requestId, const std::string& text, const std::vector<std::string>& files,
                    Done done) override;
    void CreateRequest(const std::string& message, const std::vector<std::string>& files, Done done) override;
    void GetAllRequests(std::function<void(std::vector<std::string> requestIds)> callback) override;
    void GetUpdatesForRequests(std::function<void(std::optional<bool> hasUpdates)> callback) override;

    // The "support answered" switch.
    void SetSupportAnswered(bool answered) { supportAnswered = answered; }
    // A desk that fails to come up.
    void SetFailToLoad(bool fail) { failToLoad = fail; }
    void SetLoadingScreens(bool loading) { loadingScreens = loading; }
    void SetCurrentRequest(std::optional<std::string> id) { currentRequest = std::move(id); }
    // Comments and requests are refused (the error text given).
    void SetRefuseWith(std::optional<std::string> error) { refuseWith = std::move(error); }
    // Nothing answers comments and requests (a desk that hangs).
    void SetNeverAnswer(bool never) { neverAnswer = never; }

    const std::vector<HelpDeskRequest>& Requests() const { return requests; }
    const std::string& IdentityName() const { return identityName; }
    const std::string& IdentityEmail() const { return identityEmail; }
    int IdentitySets() const { return identitySets; }
    int SupportShown() const { return supportShown; }
    int Refreshes() const { return refreshes; }

private:
    static std::vector<HelpDeskAttachment> ReadFiles(const std::vector<std::string>& files);
    void Answer(Done done, bool success, std::string error);

    HelpDeskStatus status = HelpDeskStatus::NotInitialised;
    std::vector<HelpDeskRequest> requests;
    std::optional<std::string> currentRequest;
    std::optional<std::string> refuseWith;
    std::string identityName;
    std::string identityEmail;
    int identitySets = 0;
    int supportShown = 0;
    int refreshes = 0;
    bool supportAnswered = false;
    bool failToLoad = false;
    bool loadingScreens = false;
    bool neverAnswer = false;
};

}  // namespace engine::sdk
