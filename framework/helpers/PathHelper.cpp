/*
 * Builds paths, and reads, writes, moves and deletes what they name. Names joined to the temporary
 * or save folder pass through CombineInside, which refuses those that lead out, while GetDirectory
 * rewrites the child name instead of refusing it. Failures are mostly logged as warnings and
 * handed back as an empty or false result, so callers must test the result before using it as a
 * path. No state is kept between calls apart from a constant character table.
 */
#include "framework/helpers/PathHelper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/crypto/Guid.h"

namespace fs = std::filesystem;

namespace Pellory::Utils {

namespace {

// Splits the folder part of a path into names and drops the root: "/a/b/f.txt" gives "a" and "b".
// The last component counts as a file name unless the path ends in a separator.
std::vector<std::string> DirectoryParts(const std::string& url) {
    std::vector<std::string> parts;
    fs::path directory = fs::path(url).parent_path();
    for (const fs::path& part : directory) {
        std::string text = part.string();
        if (text.empty() || text == "/") continue;
        parts.push_back(std::move(text));
    }
    return parts;
}

}  // namespace

const std::vector<char>& PathHelper::InvalidPathChars() {
    // Our three, then what the platform refuses in paths and in file names.
    static const std::vector<char> chars = {':', '-', ' ', '\0', '/'};
    return chars;
}

std::optional<std::string> PathHelper::CombineInside(const std::string& base, const std::string& name) {
    fs::path relative(name);
    if (relative.is_absolute() || relative.has_root_path()) return std::nullopt;
    // Normalising folds inner ".." away and leaves any that remain at the front, so testing the
    // first part is enough: "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is
    // refused. This works on the text alone and does not look at the disk. An empty name passes
    // too, so callers that need a real name test for that themselves.
    fs::path normal = relative.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") return std::nullopt;
    return (fs::path(base) / relative).string();
}

std::vector<uint8_t> PathHelper::ReadFileBytes(const std::string& url) {
    std::error_code error;
    std::ifstream file;
    // Checked first because on some platforms a folder can be opened as a stream. An empty file
    // also gives an empty result, but without the warning.
    if (fs::is_regular_file(url, error)) file.open(url, std::ios::binary);
    if (!file.is_open() || !file) {
        engine::Debug::LogWarning("[PathHelper] can't read file from '" + url + "'");
        return {};
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool PathHelper::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so an error that shows only then, such as a full disk, still
    // reaches the test below.
    if (file) file.close();
    if (!file) {
        engine::Debug::LogWarning("[PathHelper] can't write file '" + path + "'");
        return false;
    }
    return true;
}

std::string PathHelper::GetSaveFolder() {
    fs::path folder = engine::Application::PersistentDataPath() / "Documents" / "Brambleholt";
    std::error_code error;
    fs::create_directories(folder, error);
    return folder.string();
}

std::string PathHelper::WriteFileBytesToRandomFile(const std::vector<uint8_t>& bytes, const std::string& extension) {
    std::string path = GetRandomFilePath(extension);
    // The path is empty when the extension made the name lead out of the temporary folder; nothing
    // is written then.
    if (path.empty() || !WriteBytes(path, bytes)) return {};
    return path;
}

// Draws one name and, if it is taken, up to ten more. The tenth is returned with a warning without
// being checked, so it may name an existing file. The file itself is not created here.
std::string PathHelper::GetRandomFilePath(const std::string& extension) {
    std::error_code error;
    std::string path = GetFileAtTempPath(GetRandomFileName(extension));
    if (path.empty() || !fs::exists(path, error)) return path;
    for (int attempt = 1; attempt <= 10; ++attempt) {
        path = GetFileAtTempPath(GetRandomFileName(extension));
        if (attempt == 10) {
            engine::Debug::LogWarning("[PathHelper] can't generate new file, using: " + path);
            return path;
        }
        if (!fs::exists(path, error)) return path;
    }
    return path;
}

std::string PathHelper::GetRandomFileName(const std::string& extension) {
    std::optional<engine::Guid> guid = engine::Guid::NewGuid();
    // The extension comes without its dot: "png" gives "<guid>.png". If no GUID can be made, 36
    // zeros keep the name the same length.
    std::string name = guid ? guid->ToStringD() : std::string(36, '0');
    return name + "." + extension;
}

std::string PathHelper::GetFileAtTempPath(const std::string& fileName) {
    std::string temp = engine::Application::TemporaryCachePath().string();
    std::optional<std::string> path = CombineInside(temp, fileName);
    if (!path) {
        engine::Debug::LogWarning("[PathHelper] '" + fileName + "' is not a name inside the temporary folder");
        return {};
    }
    return *path;
}

std::string PathHelper::FilterDirectoryName(const std::string& dirName) {
    const std::vector<char>& invalid = InvalidPathChars();
    std::string filtered = dirName;
    // Replaced one for one, so the length stays the same: "my-run 1" becomes "my_run_1". Different
    // names can meet in one result, as "a b" and "a-b" both give "a_b".
    for (char& c : filtered)
        if (std::find(invalid.begin(), invalid.end(), c) != invalid.end()) c = ReplacementChar[0];
    if (!filtered.empty() && filtered.find_first_not_of('.') == std::string::npos)
        filtered.assign(filtered.size(), ReplacementChar[0]);
    return filtered;
}

std::string PathHelper::GetDirectory(const std::string& parent, const std::string& child) {
    std::string combined = (fs::path(parent) / FilterDirectoryName(child)).string();
    std::error_code error;
    // A folder that already exists is not an error, so repeated calls return the same path. Only
    // child was filtered; parent is used as given.
    fs::create_directories(combined, error);
    if (error) {
        engine::Debug::LogWarning("[PathHelper] can't create folder '" + combined + "': " + error.message());
        return {};
    }
    return combined;
}

std::string PathHelper::GetDirectory(const std::string& parent, const std::vector<std::string>& children) {
    std::string current = parent;
    for (const std::string& child : children) {
        current = GetDirectory(current, child);
        // Stops at the first failure: joined to an empty parent, the next child would be created
        // relative to the working directory. With no children the parent is returned and nothing
        // is created.
        if (current.empty()) return {};
    }
    return current;
}

void PathHelper::SafeDelete(const std::string& url) {
    std::error_code error;
    if (fs::is_directory(url, error))
        fs::remove_all(url, error);
    else if (fs::is_regular_file(url, error))
        fs::remove(url, error);
    if (error) engine::Debug::LogWarning("[PathHelper] can't delete '" + url + "': " + error.message());
}

bool PathHelper::MoveOverwrite(const std::string& sourcePath, const std::string& destPath) {
    std::error_code error;
    if (!fs::exists(sourcePath, error)) {
        engine::Debug::LogWarning("[PathHelper] can't move '" + sourcePath + "': it does not exist");
        return false;
    }
    // A file replaces a file in one step. Where that is refused (a folder in
    // the way) the old one is set aside and only deleted once the move worked.
    fs::rename(sourcePath, destPath, error);
    if (error && fs::exists(destPath)) {
        std::string aside = destPath + ".old";
        // Clears whatever already holds the ".old" name, so that name next to the destination is
        // not free for other use.
        SafeDelete(aside);
        // Kept apart from error: if setting aside fails, the first rename's reason is still the
        // one reported.
        std::error_code asideError;
        fs::rename(destPath, aside, asideError);
        if (!asideError) {
            error.clear();
            fs::rename(sourcePath, destPath, error);
            std::error_code restoreError;
            if (error)
                fs::rename(aside, destPath, restoreError);
            else
                SafeDelete(aside);
        }
    }
    if (error) {
        engine::Debug::LogWarning("[PathHelper] can't move '" + sourcePath + "' to '" + destPath + "': " + error.message());
        return false;
    }
    return true;
}

std::string PathHelper::GetRelativePath(const std::string& baseUrl, const std::string& targetUrl) {
    std::vector<std::string> baseParts = DirectoryParts(baseUrl);
    std::vector<std::string> targetParts = DirectoryParts(targetUrl);
    std::size_t common = 0;
    // Parts are compared as text, so case counts and ".." is not resolved. From "a/b/x.txt" to
    // "a/c/d/y.txt" one part is common, one ".." leaves "b", and the result is "../c/d/y.txt".
    while (common < baseParts.size() && common < targetParts.size() && baseParts[common] == targetParts[common])
        ++common;
    fs::path result;
    for (std::size_t i = common; i < baseParts.size(); ++i) result /= "..";
    for (std::size_t i = common; i < targetParts.size(); ++i) result /= targetParts[i];
    std::string fileName = fs::path(targetUrl).filename().string();
    if (!fileName.empty()) result /= fileName;
    return result.string();
}

bool PathHelper::WriteFileBytesToPersistentDirectory(const std::vector<uint8_t>& bytes, const std::string& savePath,
                                                     const std::string& fileName, const std::string& fileExtension) {
    std::optional<std::string> path = CombineInside(savePath, fileName + fileExtension);
    // The empty name needs its own test, since the extension alone, such as ".txt", would pass as
    // a name. The folder must already exist, because opening a file for writing does not create
    // it.
    if (!path || fileName.empty()) {
        engine::Debug::LogWarning("[PathHelper] '" + fileName + fileExtension + "' is not a file name inside '" +
                                  savePath + "'");
        return false;
    }
    return WriteBytes(*path, bytes);
}

std::string PathHelper::GetUniqueSaveDirectory(const std::string& recordingName) {
    std::string saveFolder = GetSaveFolder();
    std::optional<std::string> path = CombineInside(saveFolder, recordingName);
    // An empty name would otherwise stand for the save folder itself.
    if (!path || recordingName.empty()) {
        engine::Debug::LogWarning("[PathHelper] '" + recordingName + "' is not a folder name inside '" + saveFolder + "'");
        return {};
    }
    std::error_code error;
    std::string candidate = *path;
    // The number is added to the original path, not to the last candidate: with "run" and "run_1"
    // present the result is "run_2". A plain file of that name counts as taken too.
    for (int n = 1; fs::exists(candidate, error); ++n) candidate = *path + "_" + std::to_string(n);
    fs::create_directories(candidate, error);
    if (error) {
        engine::Debug::LogWarning("[PathHelper] can't create folder '" + candidate + "': " + error.message());
        return {};
    }
    return candidate;
}

}  // namespace Pellory::Utils
