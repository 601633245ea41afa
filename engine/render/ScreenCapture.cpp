/*
 * Draws the current UI frame off screen and hands it back as pixels, as encoded bytes or as a
 * saved picture. The encoding and saving calls both start from a fresh screen-sized capture and
 * stop there when it is null.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Debug.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TexturePixels.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Screen.h"

namespace engine {

std::shared_ptr<TexturePixels> ScreenCapture::Capture() { return Capture(Screen::Width(), Screen::Height()); }

std::shared_ptr<TexturePixels> ScreenCapture::Capture(int width, int height) {
    std::string error;
    auto target = SoftwareTarget::Create(width, height, &error);
    if (!target) {
        Debug::LogError("ScreenCapture: cannot draw a " + std::to_string(width) + "x" + std::to_string(height) +
                        " picture: " + error);
        return nullptr;
    }
    // The renderer draws through the target's own renderer, so target is declared first and
    // destroyed last.
    UiRenderer renderer(target->Renderer());
    renderer.RenderFrame();
    return target->Capture();
}

std::vector<uint8_t> ScreenCapture::CaptureEncoded(ImageFormat format, int jpegQuality) {
    auto pixels = Capture();
    if (!pixels) return {};
    std::string error;
    auto bytes = EncodeImage(*pixels, format, jpegQuality, &error);
    // Empty bytes are the one sign of failure here; they are logged and returned as they are.
    if (bytes.empty()) Debug::LogError("ScreenCapture: cannot encode the picture: " + error);
    return bytes;
}

bool ScreenCapture::CaptureToFile(const std::filesystem::path& file, ImageFormat format, int jpegQuality) {
    auto pixels = Capture();
    if (!pixels) return false;
    std::string error;
    if (!SaveImage(*pixels, file, format, jpegQuality, &error)) {
        Debug::LogError("ScreenCapture: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
