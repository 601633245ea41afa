#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::di {
class SignalBus;
}

namespace Helpers {

// What the recorder needs of the render layer: the screen size, an off-screen
// render of the main camera read back as pixels, and the image encoders.
class IScreenCapture {
public:
    virtual ~IScreenCapture() = default;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // width x height pixels, 3 bytes (RGB) each, into pixels (resized by the
    // caller). False when nothing could be captured.
    virtual bool CaptureRgb(int width, int height, std::vector<uint8_t>& pixels) = 0;
    // Empty on failure.
    virtual std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgb, int width, int height) = 0;
    // At the encoder's default quality.
    virtual std::vector<uint8_t> EncodeJpg(const std::vector<uint8_t>& rgb, int width, int height) = 0;
};

// Captures the screen into one file per screen size under the persistent data
// folder, for the support desk to attach.
class ScreenshotRecorder {
public:
    enum class Format { RAW = 0, JPG = 1, PNG = 2, PPM = 3 };

    Format format = Format::JPG;

    ScreenshotRecorder() = default;
    ScreenshotRecorder(engine::di::SignalBus& signalBus, IScreenCapture& capture);
    // The screen size is read here; later changes are not followed.
    void Construct(engine::di::SignalBus& signalBus, IScreenCapture& capture);

    // False (logged, the last file kept as the current one) when the capture,
    // the encoding or the write fails.
    bool TakeScreenshot();
    // The full path of the last file written; empty before the first.
    const std::string& GetScreenshotName() const { return _screenShotName; }
    // <persistent data>/screen_<width>x<height>, no extension: each capture of
    // a size replaces the last one.
    static std::string UniqueFilename(int width, int height);

private:
    bool Encode(std::vector<uint8_t>& bytes, std::string& header) const;

    int _captureHeight = 0;
    int _captureWidth = 0;
    // Keeps the pixel buffer between captures.
    bool _optimizeForManyScreenshots = true;
    bool _prepared = false;
    std::vector<uint8_t> _screenShot;
    std::string _screenShotName;
    engine::di::SignalBus* _signalBus = nullptr;
    IScreenCapture* _capture = nullptr;
};

}  // namespace Helpers
