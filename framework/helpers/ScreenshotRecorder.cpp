/*
 * Takes a picture of the screen and stores it as a file named after its size. A recorder has to be
 * given its capture source before use, either through the two-argument constructor or by calling
 * Construct, which also fixes the width and height for the captures that follow. TakeScreenshot
 * then drives the rest in order: it fills the shared pixel buffer, has Encode turn that into file
 * bytes for the chosen format, and writes them by way of a partial file. The stored name changes
 * after the final rename, so a failed attempt leaves the earlier name readable.
 */
#include "framework/helpers/ScreenshotRecorder.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace Helpers {

ScreenshotRecorder::ScreenshotRecorder(engine::di::SignalBus& signalBus, IScreenCapture& capture) {
    Construct(signalBus, capture);
}

void ScreenshotRecorder::Construct(engine::di::SignalBus& signalBus, IScreenCapture& capture) {
    _signalBus = &signalBus;
    _capture = &capture;
    _optimizeForManyScreenshots = true;
    format = Format::JPG;
    _captureHeight = capture.ScreenHeight();
    _captureWidth = capture.ScreenWidth();
}

std::string ScreenshotRecorder::UniqueFilename(int width, int height) {
    return (engine::Application::PersistentDataPath() /
            ("screen_" + std::to_string(width) + "x" + std::to_string(height)))
        .string();
}

// Turns the pixel buffer into file content; header is filled for PPM alone and stays empty for the
// other formats.
bool ScreenshotRecorder::Encode(std::vector<uint8_t>& bytes, std::string& header) const {
    switch (format) {
        case Format::PNG: bytes = _capture->EncodePng(_screenShot, _captureWidth, _captureHeight); break;
        case Format::JPG: bytes = _capture->EncodeJpg(_screenShot, _captureWidth, _captureHeight); break;
        case Format::PPM:
            // A binary PPM is this text header followed directly by the RGB bytes, so the buffer
            // needs no conversion. A 1920 by 1080 capture starts with P6, then 1920 1080, then
            // 255, on three lines.
            header = "P6\n" + std::to_string(_captureWidth) + " " + std::to_string(_captureHeight) + "\n255\n";
            bytes = _screenShot;
            break;
        case Format::RAW: bytes = _screenShot; break;
    }
    return !bytes.empty();
}

bool ScreenshotRecorder::TakeScreenshot() {
    // A default-constructed recorder has a null capture and zero sizes, so it is turned away here
    // until Construct has run.
    if (!_capture || _captureWidth <= 0 || _captureHeight <= 0) {
        engine::Debug::LogError("[Screenshot] no screen to capture");
        return false;
    }
    if (!_prepared) {
        // Widened before multiplying so that a large screen does not overflow int; 1920 x 1080 x 3
        // needs 6220800 bytes.
        _screenShot.assign(static_cast<std::size_t>(_captureWidth) * static_cast<std::size_t>(_captureHeight) * 3, 0);
        _prepared = true;
    }
    bool captured = _capture->CaptureRgb(_captureWidth, _captureHeight, _screenShot);
    // Reset before the result is checked, so that after a failed capture too the next call sizes
    // the buffer again. This has to go with the clear at the end, or CaptureRgb would get an empty
    // buffer.
    if (!_optimizeForManyScreenshots) _prepared = false;
    if (!captured) {
        engine::Debug::LogError("[Screenshot] the screen could not be captured");
        return false;
    }

    std::vector<uint8_t> bytes;
    std::string header;
    if (!Encode(bytes, header)) {
        engine::Debug::LogError("[Screenshot] the capture could not be encoded");
        return false;
    }

    const std::string file = UniqueFilename(_captureWidth, _captureHeight);
    std::error_code error;
    // The error is not looked at here: if the folder is missing, the stream below fails to open
    // and its check reports it.
    fs::create_directories(fs::path(file).parent_path(), error);
    // Written beside the old file and moved over it, so a failed write leaves
    // the last screenshot whole.
    const std::string partial = file + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << header;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a full disk shows up in the check that follows
        // and not after the rename.
        out.close();
        if (!out) {
            fs::remove(partial, error);
            engine::Debug::LogError("[Screenshot] could not write " + file);
            return false;
        }
    }
    fs::rename(partial, file, error);
    if (error) {
        fs::remove(partial, error);
        engine::Debug::LogError("[Screenshot] could not write " + file);
        return false;
    }
    engine::Debug::Log("Wrote screenshot " + file + " of size " + std::to_string(bytes.size()));
    if (!_optimizeForManyScreenshots) _screenShot.clear();
    _screenShotName = file;
    return true;
}

}  // namespace Helpers
