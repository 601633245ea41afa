/*
 * Checks path helpers against real files in a temporary folder. The fixture points the
 * application's data and cache paths into that folder, so helpers that choose their own location
 * also write there. Pure name and path functions are tested on strings alone, the others by
 * looking at the disk afterwards. A recurring rule is that a name given by the caller must not
 * lead out of its parent folder: names are either filtered into one harmless part or refused with
 * an empty result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "fixtures/TempDir.h"
#include "framework/helpers/PathHelper.h"
#include "framework/log/LogCapture.h"

namespace fs = std::filesystem;
using Pellory::Utils::PathHelper;

namespace {

class PathHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(root / "data");
        engine::Application::SetTemporaryCachePath(root / "temp");
    }
    // The paths are global to the application and would otherwise still point into this test's
    // folder.
    void TearDown() override { engine::Application::ResetForTests(); }

    // The stream is a temporary, so the file is written and closed by the end of the statement.
    // The parent folder must exist already.
    static void Touch(const fs::path& path, const std::string& text = "x") {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testing_support::TempDir root;
};

}  // namespace

// The last part of the base is a file name and doesn't count as a folder. From "/a/b/f.txt" to
// "/a/x/y.png" the common part is "/a", so one ".." leaves "b" and "x/y.png" follows. A slash at
// the end of the target is dropped.
TEST(PathHelperRelative, TargetSeenFromTheBaseFolder) {
    struct Case {
        const char* base;
        const char* target;
        const char* expected;
    };
    const Case cases[] = {
        {"/a/b/f.txt", "/a/b/c/d/x.png", "c/d/x.png"},  // the folder below the common part is kept
        {"/a/b/f.txt", "/a/b/x.png", "x.png"},
        {"/a/b/f.txt", "/a/x/y.png", "../x/y.png"},
        {"/a/b/c/f.txt", "/a/x.png", "../../x.png"},
        {"/a/b/f.txt", "/a/b/c/", "c"},
        {"f.txt", "c/x.png", "c/x.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathHelper::GetRelativePath(c.base, c.target), c.expected) << c.base << " -> " << c.target;
}

// Characters are replaced one for one, so the colon and the space after it give two underscores.
// Dots are kept unless the whole name is "..", which would otherwise mean the parent folder.
TEST(PathHelperNames, FilterDirectoryNameKeepsNamesInsideTheirParent) {
    EXPECT_EQ(PathHelper::FilterDirectoryName("my save: 2-1"), "my_save__2_1");
    EXPECT_EQ(PathHelper::FilterDirectoryName("../up"), ".._up");  // one harmless name
    EXPECT_EQ(PathHelper::FilterDirectoryName(".."), "__");
    EXPECT_EQ(PathHelper::FilterDirectoryName(".hidden"), ".hidden");
    const std::string name = PathHelper::GetRandomFileName("png");
    EXPECT_EQ(name.size(), 36u + 4u);
    EXPECT_EQ(name.substr(36), ".png");
}

// Each entry becomes exactly one folder level: ".." turns into "__", and the slash in "t w/o"
// doesn't start a new level.
TEST_F(PathHelperTest, GetDirectoryCreatesNestedFoldersInsideTheParent) {
    const std::string parent = (root / "base").string();
    std::string made = PathHelper::GetDirectory(parent, std::vector<std::string>{"one", "..", "t w/o"});
    EXPECT_EQ(made, (root / "base" / "one" / "__" / "t_w_o").string());
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_FALSE(fs::exists(root / "t w"));
}

TEST_F(PathHelperTest, NamesThatLeaveTheirFolderAreRefused) {
    LogCapture log;
    EXPECT_EQ(PathHelper::GetFileAtTempPath("../escape.txt"), "");
    EXPECT_EQ(PathHelper::GetFileAtTempPath("/etc/passwd"), "");
    // What counts is where the path ends up. This one steps back but stays inside the temporary
    // folder, so it is accepted and returned with its ".." unchanged.
    EXPECT_EQ(PathHelper::GetFileAtTempPath("sub/../inside.txt"), (root / "temp" / "sub/../inside.txt").string());
    const std::string save = (root / "saves").string();
    fs::create_directories(save);
    // The name would resolve to "outside.bin" next to the save folder, which is the file looked
    // for below.
    EXPECT_FALSE(PathHelper::WriteFileBytesToPersistentDirectory({1, 2}, save, "../outside", ".bin"));
    EXPECT_FALSE(fs::exists(root / "outside.bin"));
    EXPECT_EQ(PathHelper::GetUniqueSaveDirectory("../../escape"), "");
    // At least one line for each of the four refused calls.
    EXPECT_GE(log.Lines().size(), 4u);

    EXPECT_TRUE(PathHelper::WriteFileBytesToPersistentDirectory({'o', 'k'}, save, "inside", ".bin"));
    EXPECT_EQ(Read(fs::path(save) / "inside.bin"), "ok");
}

// With "r" and "r_1" taken, the result is "r_2". The folder is created before its name is
// returned, so the next call for "r" finds it taken.
TEST_F(PathHelperTest, UniqueSaveDirectoryTakesTheFirstFreeSuffix) {
    const fs::path saves = PathHelper::GetSaveFolder();
    EXPECT_EQ(saves, root / "data" / "Documents" / "Brambleholt");
    fs::create_directories(saves / "r");
    fs::create_directories(saves / "r_1");
    std::string made = PathHelper::GetUniqueSaveDirectory("r");
    EXPECT_EQ(made, (saves / "r_2").string());
    EXPECT_TRUE(fs::is_directory(made));
}

TEST_F(PathHelperTest, FilesAreReadWrittenDeletedAndMoved) {
    LogCapture log;
    // A missing file gives an empty result and a log line, so the result alone doesn't tell it
    // from an empty file.
    EXPECT_TRUE(PathHelper::ReadFileBytes((root / "none").string()).empty());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines()[0].second.find("[PathHelper] can't read file from '"), std::string::npos);

    std::string written = PathHelper::WriteFileBytesToRandomFile({'a', 'b', 'c'}, "bin");
    ASSERT_FALSE(written.empty());
    // The test never creates the temporary folder itself; the write has to.
    EXPECT_EQ(fs::path(written).parent_path(), root / "temp");
    EXPECT_EQ(PathHelper::ReadFileBytes(written), (std::vector<uint8_t>{'a', 'b', 'c'}));

    PathHelper::SafeDelete((root / "nothing here").string());  // no effect, no throw
    fs::create_directories(root / "tree" / "leaf");
    Touch(root / "tree" / "leaf" / "f");
    // Deletes a folder with everything in it, and below a single file through the same call.
    PathHelper::SafeDelete((root / "tree").string());
    EXPECT_FALSE(fs::exists(root / "tree"));
    PathHelper::SafeDelete(written);
    EXPECT_FALSE(fs::exists(written));

    Touch(root / "src", "new");
    Touch(root / "dst", "old");
    EXPECT_TRUE(PathHelper::MoveOverwrite((root / "src").string(), (root / "dst").string()));
    EXPECT_EQ(Read(root / "dst"), "new");
    EXPECT_FALSE(fs::exists(root / "src"));
}

// A missing source must be noticed before the destination is touched, or the old content would be
// lost with nothing to replace it.
TEST_F(PathHelperTest, MoveOverwriteWithoutASourceKeepsTheDestination) {
    LogCapture log;
    Touch(root / "dst", "precious");
    EXPECT_FALSE(PathHelper::MoveOverwrite((root / "missing").string(), (root / "dst").string()));
    EXPECT_EQ(Read(root / "dst"), "precious");

    // A folder in the way is replaced too.
    fs::create_directories(root / "folder" / "inner");
    Touch(root / "src", "file");
    EXPECT_TRUE(PathHelper::MoveOverwrite((root / "src").string(), (root / "folder").string()));
    EXPECT_EQ(Read(root / "folder"), "file");
    // No renamed copy of the replaced folder may be left behind.
    EXPECT_FALSE(fs::exists(root / "folder.old"));
}
