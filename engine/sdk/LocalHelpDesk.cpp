/*
 * Keeps support requests in memory. Creating or commenting reads the files at once, stores the
 * result and posts the answer to the main thread. With refuseWith set, both fail with its text
 * before storing; with neverAnswer set, the change is kept but no answer comes.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Threads.h"
#include "engine/sdk/IHelpDesk.h"

namespace engine::sdk {

void LocalHelpDesk::Load() {
    // Only the first call has an effect; after a failed load the status is Failed, so a further
    // call returns here.
    if (status != HelpDeskStatus::NotInitialised) return;
    status = HelpDeskStatus::InProgress;
    // Comes up on a later frame, as an SDK that loads its screens would.
    MainThread::Post([this] { status = failToLoad ? HelpDeskStatus::Failed : HelpDeskStatus::Initialised; });
}

void LocalHelpDesk::SetAnonymousIdentity(const std::string& email, const std::string& name) {
    identityEmail = email;
    identityName = name;
    ++identitySets;
}

void LocalHelpDesk::ShowSupport(const std::vector<std::string>&) {
    ++supportShown;
    // The player has seen the answers.
    supportAnswered = false;
    Debug::Log("[HelpDesk] the support screens are not available on this desktop; " +
               std::to_string(requests.size()) + " request(s) kept");
}

std::vector<HelpDeskAttachment> LocalHelpDesk::ReadFiles(const std::vector<std::string>& files) {
    std::vector<HelpDeskAttachment> read;
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // Only the last part of the path is kept: "logs/a.txt" becomes "a.txt". A file that cannot
        // be opened still gives an entry, with empty content.
        read.push_back({std::filesystem::path(path).filename().string(), content.str()});
    }
    return read;
}

void LocalHelpDesk::Answer(Done done, bool success, std::string error) {
    if (neverAnswer || !done) return;
    MainThread::Post([done = std::move(done), success, error = std::move(error)] { done(success, error); });
}

void LocalHelpDesk::AddComment(const std::string& requestId, const std::string& text,
                               const std::vector<std::string>& files, Done done) {
    if (refuseWith) return Answer(std::move(done), false, *refuseWith);
    for (HelpDeskRequest& request : requests) {
        if (request.Id != requestId) continue;
        request.Comments.push_back({text, ReadFiles(files)});
        return Answer(std::move(done), true, "");
    }
    Answer(std::move(done), false, "no request " + requestId);
}

void LocalHelpDesk::CreateRequest(const std::string& message, const std::vector<std::string>& files, Done done) {
    if (refuseWith) return Answer(std::move(done), false, *refuseWith);
    HelpDeskRequest request;
    // Ids count from 1, so with two requests kept the next is "3"; this relies on requests never
    // being removed.
    request.Id = std::to_string(requests.size() + 1);
    request.RequesterName = identityName;
    request.RequesterEmail = identityEmail;
    request.Description = message;
    request.Attachments = ReadFiles(files);
    // Must come before the move below, which empties the request.
    currentRequest = request.Id;
    requests.push_back(std::move(request));
    Answer(std::move(done), true, "");
}

void LocalHelpDesk::GetAllRequests(std::function<void(std::vector<std::string> requestIds)> callback) {
    if (!callback) return;
    std::vector<std::string> ids;
    for (const HelpDeskRequest& request : requests) ids.push_back(request.Id);
    // The ids are those of the moment of the call; the updates query below instead reads its flag
    // when the callback runs.
    MainThread::Post([callback = std::move(callback), ids = std::move(ids)] { callback(ids); });
}

void LocalHelpDesk::GetUpdatesForRequests(std::function<void(std::optional<bool> hasUpdates)> callback) {
    if (!callback) return;
    MainThread::Post([this, callback = std::move(callback)] { callback(supportAnswered); });
}

}  // namespace engine::sdk
