/*
 * Checks where the application puts its data and cache folders and how a quit request and the run
 * limits end the frame loop. The folder tests steer the paths through environment variables, which
 * a scoped helper puts back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "CoreFixture.h"
#include "fixtures/TempDir.h"

using namespace engine;

namespace core_test {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied into a string, since the setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // A variable that did not exist before is removed again, which is not the same as
            // leaving it empty.
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

using ApplicationInfo = CoreTest;

TEST_F(ApplicationInfo, FoldersFollowXdgUnlessSetAndAreCreated) {
    testing_support::TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    ScopedEnv cache("XDG_CACHE_HOME", (dir / "cache").string());
    EXPECT_EQ(Application::PersistentDataPath(), dir / "data" / "brambleholt");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "brambleholt"));
    EXPECT_EQ(Application::TemporaryCachePath(), dir / "cache" / "brambleholt");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "cache" / "brambleholt"));

    Application::SetPersistentDataPath(dir / "chosen");
    EXPECT_EQ(Application::PersistentDataPath(), dir / "chosen");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "chosen"));

    // A relative XDG value is not an absolute path and is ignored, as the XDG rules say.
    Application::ResetForTests();
    // This overrides the earlier value of the same variable. Locals are destroyed in reverse
    // order, so the earlier value comes back first and then the original one.
    ScopedEnv relative("XDG_DATA_HOME", "relative/path");
    ScopedEnv home("HOME", (dir / "home").string());
    EXPECT_EQ(Application::PersistentDataPath(), dir / "home" / ".local/share" / "brambleholt");
}

TEST_F(ApplicationInfo, IdentityAndQuit) {
    EXPECT_FALSE(Application::Identifier().empty());
    EXPECT_EQ(Application::Platform(), "Linux");
    Application::SetVersion("2.0.1");
    EXPECT_EQ(Application::Version(), "2.0.1");
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    // A quit requested beforehand means not even one frame runs; the reset below withdraws it.
    EXPECT_EQ(loop.Run({}), 0);
    Application::ResetForTests();
    EXPECT_EQ(loop.Run({.Frames = 5}), 5);
    EXPECT_EQ(loop.Run({.Seconds = 1.0}), 4);  // 0.25 s frames
    // 5 + 4 frames: resetting the application does not restart the clock's count.
    EXPECT_EQ(Time::FrameCount(), 9);
}

}  // namespace
}  // namespace core_test
