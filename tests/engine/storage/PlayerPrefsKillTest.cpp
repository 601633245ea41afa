#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/storage/PlayerPrefsStore.h"
#include "fixtures/TempDir.h"

using engine::PlayerPrefsStore;

namespace {

constexpr int KeyCount = 8;

// Several pages long and different for every round, so a torn write shows.
std::string Payload(int round) {
    return std::to_string(round) + ":" +
           std::string(1000 + (round % 7) * 3000, static_cast<char>('a' + round % 26));
}

// The child: writes every key with the round number and saves, until killed.
[[noreturn]] void WriteForever(const std::filesystem::path& folder, int firstRound, int readyPipe) {
    PlayerPrefsStore store;
    if (!store.Open(folder))
        _exit(2);
    char ready = 1;
    if (write(readyPipe, &ready, 1) != 1)
        _exit(4);
    for (int round = firstRound;; ++round) {
        for (int k = 0; k < KeyCount; ++k)
            store.SetInt("key" + std::to_string(k), round);
        store.SetString("blob", Payload(round));
        store.SetFloat("half", static_cast<float>(round) * 0.5f);
        if (!store.Save())
            _exit(3);
    }
}

}  // namespace

// Every reopen must succeed and show one whole round: the one last saved, which
// is never older than the one seen before.
TEST(PlayerPrefsKill, StoreSurvivesSigkillWhileWriting) {
    testing_support::TempDir dir("prefs-kill");
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    constexpr int Kills = 300;
    int lastRound = -1;
    int roundsSeen = 0;

    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            WriteForever(dir.Path(), lastRound + 1, pipeEnds[1]);
        close(pipeEnds[1]);
        // Most kills wait for the writer to be past Open, so they land mid-save
        // however loaded the machine is; the rest may land inside Open.
        bool ready = true;
        if (kill % 3 != 0) {
            // A writer that hangs must not hang the test.
            char byte = 0;
            pollfd readable{pipeEnds[0], POLLIN, 0};
            ready = poll(&readable, 1, 20'000) == 1 && read(pipeEnds[0], &byte, 1) == 1;
        }
        if (ready)
            usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeEnds[0]);  // only now, so the writer never dies of a closed pipe
        ASSERT_TRUE(ready) << "the writer never got past Open";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with code " << WEXITSTATUS(status);

        PlayerPrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        if (!store.HasKey("key0")) {
            // Killed before the first Save ever completed: nothing at all.
            ASSERT_EQ(lastRound, -1);
            for (const char* key : {"key7", "blob", "half"})
                ASSERT_FALSE(store.HasKey(key)) << key;
            continue;
        }
        int round = store.GetInt("key0", -1);
        ASSERT_GE(round, lastRound);
        for (int k = 1; k < KeyCount; ++k)
            ASSERT_EQ(store.GetInt("key" + std::to_string(k), -1), round) << k;
        ASSERT_EQ(store.GetString("blob"), Payload(round));
        ASSERT_EQ(store.GetFloat("half", -1), static_cast<float>(round) * 0.5f);
        if (round > lastRound)
            ++roundsSeen;
        lastRound = round;
    }
    // Kills landed after completed saves, not only during start-up.
    EXPECT_GT(roundsSeen, 10);
}
