#pragma once

#include <cstdint>
#include <vector>

#include "framework/helpers/ScreenshotRecorder.h"

namespace Services {

// The screenshot recorder's view of the engine: the UI drawn off-screen at the
// screen's size, and the engine's image encoders.
class EngineScreenCapture : public Helpers::IScreenCapture {
public:
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    bool CaptureRgb(int width, int height, std::vector<uint8_t>& pixels) override;
    std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgb, int width, int height) override;
    std::vector<uint8_t> EncodeJpg(const std::vector<uint8_t>& rgb, int width, int height) override;
};

}  // namespace Services
