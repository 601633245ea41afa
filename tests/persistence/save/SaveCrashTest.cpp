#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "persistence/profile/ProfileTestSupport.h"

using namespace profile_test;

namespace {

constexpr int Rounds = 300;
// Sent once the child has restarted, so most kills land while it saves.
constexpr uint64_t Ready = ~0ull;

struct Session {
    FakeInventory inventory;
    FakeHeirlooms heirlooms;
    FakeCollection collection;
    FakePlatform platform;
    void Bind() {
        PlayerDataHandler::ResetInstance();
        PlayerDataHandler::Instance().SetServices({&inventory, &heirlooms, &collection, &platform, nullptr});
    }
};

// The child: restart, then play and save until killed. Every version that
// reached the disk is reported on the pipe; 0 reports a bad restart.
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& folder, int out) {
    engine::Debug::SetStderrEnabled(false);
    engine::MainThread::BindToCurrentThread();
    engine::PlayerPrefsStore store;
    if (!store.Open(folder)) _exit(2);
    engine::PlayerPrefs::SetStore(&store);
    Session session;
    session.Bind();
    PlayerDataHandler& handler = PlayerDataHandler::Instance();
    const bool loaded = handler.LoadData(true);
    const Data::PlayerData& restarted = handler.PlayerData();
    if (!loaded || restarted.Version == 0 || restarted.CompletedQuests.empty() ||
        store.HasKey(PlayerDataHandler::UnreadableProgressKey)) {
        const uint64_t bad = 0;
        (void)!write(out, &bad, sizeof bad);
        _exit(3);
    }
    engine::WorkerPool pool(1);
    Data::GeneralSettings settings;
    Data::DataManager manager(nullptr, nullptr, nullptr, settings, &pool);
    (void)!write(out, &Ready, sizeof Ready);
    for (uint64_t i = 0;; ++i) {
        Data::PlayerData& p = handler.PlayerData();
        p.CompletedQuests.assign(1 + i % 7, "quest_" + std::to_string(i));
        p.TotalKnowledgeSpent += 1.5f;
        session.inventory.Json = R"({"Type":"InventoryKeeper","Items":{"gold":{"Items":[{"Id":"gold","Count":)" +
                                 std::to_string(i) + "}]}}}";
        bool written = false;
        if (i % 3 == 2) {
            manager.SaveProfile(false);
            pool.WaitIdle();
            engine::MainThread::Drain();
            written = !manager.HasPendingSave();
        } else {
            written = manager.SaveProfileNow(false);
        }
        if (written) {
            const uint64_t version = p.Version;
            (void)!write(out, &version, sizeof version);
        }
    }
}

enum class Report { Read, Closed, TimedOut };

// One report from the child; a child that hangs must not hang the test.
Report ReadReport(int fd, uint64_t& value) {
    constexpr int timeoutMilliseconds = 20'000;
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, timeoutMilliseconds);
    if (polled == 0) return Report::TimedOut;
    if (polled < 0) return Report::Closed;
    return read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value) ? Report::Read : Report::Closed;
}

// Restarts as the game would, in this process.
uint64_t RestartVersion(const std::filesystem::path& folder, bool& valid) {
    engine::PlayerPrefsStore store;
    EXPECT_TRUE(store.Open(folder));
    engine::PlayerPrefs::SetStore(&store);
    Session session;
    session.Bind();
    engine::Debug::SetStderrEnabled(false);
    valid = PlayerDataHandler::Instance().LoadData(true) && !PlayerDataHandler::Instance().PlayerData().CompletedQuests.empty() &&
            !store.HasKey(PlayerDataHandler::UnreadableProgressKey);
    engine::Debug::SetStderrEnabled(true);
    const uint64_t version = PlayerDataHandler::Instance().PlayerData().Version;
    PlayerDataHandler::ResetInstance();
    store.Close();
    engine::PlayerPrefs::SetStore(nullptr);
    return version;
}

// A folder in memory when there is one: a kill, unlike a power cut, keeps
// what the kernel was handed, so the disk's flush time only slows the test.
class CrashFolder {
public:
    CrashFolder() {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "profile-crash-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~CrashFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

TEST(SaveCrash, EveryRestartAfterAKillLoadsTheLastSaveOrTheOneBefore) {
    CrashFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    engine::MainThread::BindToCurrentThread();
    {
        // The first profile. Its pool ends here: no thread may run when the
        // rounds fork, so each child starts its own.
        engine::WorkerPool pool(1);
        engine::PlayerPrefsStore store;
        ASSERT_TRUE(store.Open(folder.Path()));
        engine::PlayerPrefs::SetStore(&store);
        Session session;
        session.Bind();
        PlayerDataHandler::Instance().NewProgressInit(false);
        PlayerDataHandler::Instance().IsProgressInit = true;
        PlayerDataHandler::Instance().PlayerData().CompletedQuests = {"first"};
        Data::GeneralSettings settings;
        Data::DataManager manager(nullptr, nullptr, nullptr, settings, &pool);
        ASSERT_TRUE(manager.SaveProfileNow(false));
        PlayerDataHandler::ResetInstance();
        store.Close();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 3000);
    uint64_t stored = 1;
    int roundsWithSaves = 0;
    for (int round = 0; round < Rounds; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            PlayUntilKilled(folder.Path(), pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Every eighth child dies while it starts up, one in eight during its first save, the others
        // in a later save: waiting for a first report keeps that so however slow the build runs.
        std::vector<uint64_t> reported;
        uint64_t version = 0;
        bool hung = false;
        const int phase = round % 8;
        for (int reads = phase == 7 ? 0 : phase == 6 ? 1 : 2; reads > 0; --reads) {
            const Report report = ReadReport(pipeEnds[0], version);
            hung = report == Report::TimedOut;
            if (report != Report::Read) break;
            if (version != Ready) reported.push_back(version);
        }
        if (!hung) usleep(static_cast<useconds_t>(killAfterMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        // The child is gone, so its end of the pipe is closed: this ends.
        while (read(pipeEnds[0], &version, sizeof version) == static_cast<ssize_t>(sizeof version))
            if (version != Ready) reported.push_back(version);
        close(pipeEnds[0]);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_FALSE(hung) << "the child sent nothing for 20 s";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;
        for (uint64_t v : reported) ASSERT_NE(v, 0u) << "a restart did not load the saved profile";

        const uint64_t last = reported.empty() ? stored : reported.back();
        bool valid = false;
        const uint64_t now = RestartVersion(folder.Path(), valid);
        ASSERT_TRUE(valid) << "the restart did not load a valid profile";
        // Killed after a commit but before its report: one further.
        ASSERT_TRUE(now == last || now == last + 1) << "stored " << now << ", last reported " << last;
        if (!reported.empty()) ++roundsWithSaves;
        stored = now;
    }
    RecordProperty("rounds_with_saves", roundsWithSaves);
    // Enough kills land while saving for the test to mean something.
    EXPECT_GT(roundsWithSaves, Rounds / 2);
}

}  // namespace
