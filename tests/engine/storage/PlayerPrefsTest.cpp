/*
 * Tests a key-value store that keeps preferences in a file, and the static facade in front of it.
 * The usual pattern writes through one store, saves and lets it go out of scope, then opens
 * another on the same folder, so the values checked come from disk and not from memory. The
 * fixture supplies a temporary folder, a fixed clock and a log listener that gathers everything
 * except Info lines. Several tests also check how many problems were logged, so a failure that is
 * reported twice or not at all shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PlayerPrefsStore.h"
#include "fixtures/TempDir.h"

using namespace engine;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Collects warnings and errors; the clock is fixed so moved-aside names are known.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock and the listener are installed through static calls and point into this
        // fixture, so TearDown has to undo both before the members are destroyed.
        Time::SetCurrent(&clock);
        listener = Debug::AddListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Info)
                return;
            // Guards the list so that a line logged from another thread cannot collide with a test
            // reading it.
            std::lock_guard lock(mutex);
            problems.push_back(line);
        });
    }
    void TearDown() override {
        Debug::RemoveListener(listener);
        Time::SetCurrent(nullptr);
    }
    // Returns a copy made under the lock, so each call is a fresh snapshot that later log lines do
    // not change.
    std::vector<std::string> Problems() {
        std::lock_guard lock(mutex);
        return problems;
    }
    // Binary mode keeps every byte as stored, which the comparisons of moved-aside files depend
    // on. A file that cannot be opened reads as an empty string.
    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteAll(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    ManualClock clock{1'767'225'600'000LL};  // 2026-01-01 00:00:00 UTC
    TempDir dir{"prefs-test"};
    std::mutex mutex;
    std::vector<std::string> problems;
    int listener = 0;
};

}  // namespace

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAcrossReopen) {
    // The explicit length is needed because building the string from the pointer alone would stop
    // at the NUL and test just "a".
    const std::string withNul("a\0b", 3);
    const std::string megabyte(1 << 20, 'p');
    {
        PlayerPrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        EXPECT_EQ(store.FilePath(), dir / PlayerPrefsStore::FileName);
        store.SetString("name", "Brambleholt ✓");
        store.SetString("empty", "");
        store.SetString("nul", withNul);
        store.SetString("profile", megabyte);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        // Floats are later compared for exact equality, so storage must not round them; a third
        // has no short decimal form and would expose a lossy text conversion.
        store.SetFloat("tiny", 1.0e-30f);
        store.SetFloat("third", -1.0f / 3.0f);
        store.SetInt("retyped", 3);
        // A key holds one value of one type, so this replaces the integer; GetInt on the key must
        // later return its default.
        store.SetString("retyped", "now text");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    PlayerPrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetString("name"), "Brambleholt ✓");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString("profile"), megabyte);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.GetFloat("tiny"), 1.0e-30f);
    EXPECT_EQ(store.GetFloat("third"), -1.0f / 3.0f);
    EXPECT_EQ(store.GetString("retyped"), "now text");

    // Missing keys and keys of another type give the default.
    enum class Held { Nothing, String, Int, Float };
    struct Case {
        const char* Key;
        Held Type;
    };
    // Each key goes through all three getters, and only the getter of its own type is left out.
    // Nothing is converted: "max" holds an integer, yet GetFloat gives 2.5 and GetString gives
    // "d".
    for (Case c : {Case{"absent", Held::Nothing}, Case{"name", Held::String}, Case{"max", Held::Int},
                   Case{"tiny", Held::Float}}) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(store.HasKey(c.Key), c.Type != Held::Nothing);
        if (c.Type != Held::String) {
            EXPECT_EQ(store.GetString(c.Key, "d"), "d");
        }
        if (c.Type != Held::Int) {
            EXPECT_EQ(store.GetInt(c.Key, -7), -7);
        }
        if (c.Type != Held::Float) {
            EXPECT_EQ(store.GetFloat(c.Key, 2.5f), 2.5f);
        }
    }
    EXPECT_EQ(store.GetInt("retyped", 9), 9);
    // Reading a missing key or one of another type is normal use and must not be logged.
    EXPECT_TRUE(Problems().empty());
}

TEST_F(PlayerPrefsTest, DeletesPersistAndDeleteAllClearsEarlierKeysOnly) {
    {
        PlayerPrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        // Deleting a key that does not exist is allowed and must not spoil the save that follows.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Save());
    }
    {
        PlayerPrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // The order of these three calls matters: DeleteAll removes the unsaved 20 along with the
        // saved keys, while "after" is set later and must survive. A save that wrote the new
        // values first and cleared afterwards would lose it.
        store.SetInt("b", 20);
        store.DeleteAll();
        store.SetInt("after", 4);
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    PlayerPrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_FALSE(store.HasKey("b"));
    // This key was not touched in the second session, so its absence shows that DeleteAll also
    // clears keys known only from the file.
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 4);
}

TEST_F(PlayerPrefsTest, OnlySavedChangesReachTheFileAndCloseSaves) {
    PlayerPrefsStore writer;
    ASSERT_TRUE(writer.Open(dir.Path()));
    writer.SetInt("coins", 1);
    ASSERT_TRUE(writer.Save());
    // From here the file holds 1 while memory holds 2, and "pending" exists in memory alone.
    writer.SetInt("coins", 2);
    writer.SetString("pending", "x");
    EXPECT_TRUE(writer.HasUnsavedChanges());
    {
        // Another connection sees the file as a killed process would leave it.
        PlayerPrefsStore reader;
        ASSERT_TRUE(reader.Open(dir.Path()));
        EXPECT_EQ(reader.GetInt("coins"), 1);
        EXPECT_FALSE(reader.HasKey("pending"));
    }
    // There is no Save before this call, so the reader opened below finds 2 and "pending" only if
    // Close wrote them.
    writer.Close();
    EXPECT_FALSE(writer.IsPersistent());
    EXPECT_EQ(writer.GetInt("coins"), 2);  // still readable in memory after Close
    PlayerPrefsStore reader;
    ASSERT_TRUE(reader.Open(dir.Path()));
    EXPECT_EQ(reader.GetInt("coins"), 2);
    EXPECT_EQ(reader.GetString("pending"), "x");
}

TEST_F(PlayerPrefsTest, ChangesMadeBeforeOpenGoOnTopOfTheFile) {
    {
        PlayerPrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("kept", 1);
        store.SetInt("overridden", 1);
        store.SetInt("deleted", 1);
        ASSERT_TRUE(store.Save());
    }
    PlayerPrefsStore store;
    store.SetInt("overridden", 2);
    store.SetInt("deleted", 0);
    // The deletion has to be remembered as a change of its own. If the key were merely forgotten,
    // opening the file would bring back the stored 1.
    store.DeleteKey("deleted");
    EXPECT_FALSE(store.Save());  // nowhere to write yet
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_EQ(store.GetInt("overridden"), 2);
    EXPECT_FALSE(store.HasKey("deleted"));
    ASSERT_TRUE(store.Save());
    // The same object is closed and opened again to check that the merged result reached the file.
    store.Close();
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetInt("overridden"), 2);
    EXPECT_FALSE(store.HasKey("deleted"));
}

TEST_F(PlayerPrefsTest, UnreadableFilesAreMovedAsideAndAFreshStoreWorks) {
    const fs::path file = dir / PlayerPrefsStore::FileName;
    // The name is built from the fixture's fixed clock, so the test can predict it to the second.
    const std::string movedBase = file.string() + ".corrupt-20260101-000000";

    // A file that is not a database, with a stray WAL beside it.
    WriteAll(file, std::string(8192, 'x'));
    // The WAL belongs to the bad file and has to move with it; left in place, it would sit beside
    // the fresh database.
    WriteAll(file.string() + "-wal", "not a wal either");
    {
        PlayerPrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadAll(movedBase), std::string(8192, 'x'));
    EXPECT_EQ(ReadAll(movedBase + "-wal"), "not a wal either");
    // Two files were moved but one message is expected, and it must name both the original path
    // and the new one.
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find(file.string()), std::string::npos);
    EXPECT_NE(Problems()[0].find(movedBase), std::string::npos);

    // A real store whose pages were damaged, in the same second: a new name.
    {
        PlayerPrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        EXPECT_EQ(store.GetInt("fresh"), 1);
        // About 120,000 bytes of values spread the store over many pages, so there is plenty to
        // damage beyond the first.
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i), std::string(300, 'v'));
        ASSERT_TRUE(store.Save());
    }
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 16384u);
    // Starting at 4096 leaves the beginning of the file intact, so it still looks like a real
    // store. Each step overwrites 60 bytes, the first time 4116 to 4175. Stopping 100 bytes before
    // the end keeps the last replacement, which reaches i + 80, inside the string, so the size
    // stays the same.
    for (std::size_t i = 4096; i < bytes.size() - 100; i += 4096)
        bytes.replace(i + 20, 60, std::string(60, '\x5a'));
    WriteAll(file, bytes);
    {
        PlayerPrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        // Nothing is salvaged from a damaged file: even a key saved before the damage is gone, and
        // the store starts empty.
        EXPECT_FALSE(store.HasKey("fresh"));
        store.SetInt("second", 2);
        ASSERT_TRUE(store.Save());
    }
    // The clock has not moved, so the plain name is already taken by the first file and a numbered
    // suffix keeps both.
    EXPECT_EQ(ReadAll(movedBase + "-2"), bytes);
    EXPECT_EQ(Problems().size(), 2u);
    PlayerPrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetInt("second"), 2);
}

TEST_F(PlayerPrefsTest, UnusableFolderIsReportedOnceAndPlayGoesOnInMemory) {
    // A regular file where a folder should be: fails even for root.
    WriteAll(dir / "blocker", "");
    // The path runs through a regular file, so the folder cannot be created.
    const fs::path folder = dir / "blocker" / "data";
    PlayerPrefsStore store;
    EXPECT_FALSE(store.Open(folder));
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("coins", 5);
    // Each Save reports failure to its caller, but the log keeps the single entry for the folder.
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("coins"), 5);
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find((folder / PlayerPrefsStore::FileName).string()), std::string::npos);
    // The store must not clear its way by replacing the file that blocks it.
    EXPECT_TRUE(fs::is_regular_file(dir / "blocker"));
}

TEST_F(PlayerPrefsTest, FacadeGoesToTheInjectedStore) {
    PlayerPrefsStore injected;
    ASSERT_TRUE(injected.Open(dir.Path()));
    PlayerPrefs::SetStore(&injected);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("lang", "en");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(injected.GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("lang"), "en");
    PlayerPrefs::DeleteAll();
    // The deletion shows through the injected store without a Save, so both work on the same
    // memory.
    EXPECT_FALSE(injected.HasKey("lang"));
    // The facade refers to a local store, so it has to be detached before that store is destroyed.
    PlayerPrefs::SetStore(nullptr);
    // Without an injected store the facade falls back to one of its own, and two calls must give
    // the same object or values set through one would be lost to the next.
    EXPECT_EQ(&PlayerPrefs::Store(), &PlayerPrefs::Store());
    EXPECT_NE(&PlayerPrefs::Store(), &injected);
    EXPECT_TRUE(Problems().empty());
}
