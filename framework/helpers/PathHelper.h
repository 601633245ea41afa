#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pellory::Utils {

// File and folder chores. Paths are plain texts; nothing here throws. A name
// that would lead out of the folder it is combined with (an absolute path or
// "..") is refused with a warning: the result is then empty or false.
class PathHelper {
public:
    static constexpr std::string_view ReplacementChar = "_";

    // The file's bytes; empty, with a warning, when it cannot be read.
    static std::vector<uint8_t> ReadFileBytes(const std::string& url);
    // <persistent data>/Documents/Brambleholt, created when missing. A desktop
    // build keeps it with the player's other data, so --data-dir moves it too.
    static std::string GetSaveFolder();
    // The path written, or empty when the write failed.
    static std::string WriteFileBytesToRandomFile(const std::vector<uint8_t>& bytes, const std::string& extension);
    // A free path in the temporary folder.
    static std::string GetRandomFilePath(const std::string& extension);
    // A new GUID (36-character form) + "." + extension.
    static std::string GetRandomFileName(const std::string& extension);
    static std::string GetFileAtTempPath(const std::string& fileName);
    // ':', '-', ' ' and the characters no file name may hold become "_"; a
    // name of only dots ("." or "..") becomes underscores, so it names a folder
    // inside its parent.
    static std::string FilterDirectoryName(const std::string& dirName);
    // parent/<filtered child>, created when missing; empty when it cannot be made.
    static std::string GetDirectory(const std::string& parent, const std::string& child);
    static std::string GetDirectory(const std::string& parent, const std::vector<std::string>& children);
    // Removes a folder with its contents, or a file; nothing when neither exists.
    static void SafeDelete(const std::string& url);
    // Replaces destPath with sourcePath. The destination is only given up once
    // the source is known to be there; false (and nothing changed) otherwise.
    static bool MoveOverwrite(const std::string& sourcePath, const std::string& destPath);
    // targetUrl seen from the folder of baseUrl: the folders below the common
    // ones, with ".." for each folder of the base beyond them, then the file name.
    static std::string GetRelativePath(const std::string& baseUrl, const std::string& targetUrl);
    // savePath/<fileName + fileExtension> (the extension brings its own dot).
    static bool WriteFileBytesToPersistentDirectory(const std::vector<uint8_t>& bytes, const std::string& savePath,
                                                    const std::string& fileName, const std::string& fileExtension);
    // GetSaveFolder()/recordingName, or with "_1", "_2", ... appended until the
    // name is free; created and returned.
    static std::string GetUniqueSaveDirectory(const std::string& recordingName);

    // base/name when name stays inside base.
    static std::optional<std::string> CombineInside(const std::string& base, const std::string& name);

private:
    static const std::vector<char>& InvalidPathChars();
    static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
};

}  // namespace Pellory::Utils
