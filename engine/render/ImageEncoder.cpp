/*
 * Turns a surface's pixels into PNG or JPEG bytes in memory and can put them on disk. SDL_image
 * writes through a custom SDL stream backed by a byte vector, so encoding itself touches no file.
 * Saving encodes first and opens a file only when bytes came back, so a failed encode leaves an
 * existing picture alone.
 */
#include "engine/render/ImageEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/render/TexturePixels.h"

namespace engine {
namespace {

// An SDL stream that appends what is written to a byte vector.
struct VectorStream {
    // The stream keeps a pointer to out, so the vector must outlive it. The second user pointer
    // holds the write position as a plain integer, not an address, which saves allocating state
    // for it.
    static SDL_RWops* Open(std::vector<uint8_t>& out) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &out;
        rw->hidden.unknown.data2 = nullptr;
        rw->size = [](SDL_RWops* ops) -> Sint64 { return static_cast<Sint64>(Bytes(ops).size()); };
        rw->seek = [](SDL_RWops* ops, Sint64 offset, int whence) -> Sint64 {
            auto& bytes = Bytes(ops);
            Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Position(ops) : static_cast<Sint64>(bytes.size());
            // A target past the end is accepted without growing the vector; the next write there
            // fills the gap with zeros.
            Sint64 target = base + offset;
            if (target < 0) return -1;
            SetPosition(ops, target);
            return target;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
            auto& bytes = Bytes(ops);
            const size_t total = size * count;
            const auto at = static_cast<size_t>(Position(ops));
            // Grows only when the write passes the end, so an encoder that seeks back overwrites
            // in place. With 10 bytes held, writing 4 at position 8 grows the vector to 12.
            if (bytes.size() < at + total) bytes.resize(at + total);
            std::copy_n(static_cast<const uint8_t*>(data), total, bytes.begin() + static_cast<std::ptrdiff_t>(at));
            SetPosition(ops, static_cast<Sint64>(at + total));
            return count;
        };
        rw->close = [](SDL_RWops* ops) -> int {
            // Frees only the stream; the bytes stay in the caller's vector.
            SDL_FreeRW(ops);
            return 0;
        };
        return rw;
    }
    static std::vector<uint8_t>& Bytes(SDL_RWops* ops) { return *static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1); }
    static Sint64 Position(SDL_RWops* ops) { return static_cast<Sint64>(reinterpret_cast<intptr_t>(ops->hidden.unknown.data2)); }
    static void SetPosition(SDL_RWops* ops, Sint64 at) { ops->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(at)); }
};

}  // namespace

ImageFormat FormatForFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (ext == ".jpg" || ext == ".jpeg") ? ImageFormat::Jpeg : ImageFormat::Png;
}

std::vector<uint8_t> EncodeImage(const TexturePixels& pixels, ImageFormat format, int jpegQuality, std::string* error) {
    std::vector<uint8_t> out;
    if (!pixels.Surface) {
        if (error) *error = "no pixels";
        return out;
    }
    SDL_RWops* rw = VectorStream::Open(out);
    if (!rw) {
        if (error) *error = SDL_GetError();
        return out;
    }
    int rc = 0;
    if (format == ImageFormat::Png) {
        // The 1 asks SDL_image to close the stream after saving, so it is not closed here.
        rc = IMG_SavePNG_RW(pixels.Surface, rw, 1);
    } else {
        // JPEG has no alpha: flatten onto an opaque copy first.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(pixels.Surface, SDL_PIXELFORMAT_RGB24, 0);
        rc = rgb ? IMG_SaveJPG_RW(rgb, rw, 1, std::clamp(jpegQuality, 1, 100)) : -1;
        // SDL_image never received the stream when the conversion failed, so it is closed here.
        if (!rgb) SDL_RWclose(rw);
        if (rgb) SDL_FreeSurface(rgb);
    }
    if (rc != 0) {
        if (error) *error = IMG_GetError();
        // Drops a half-written picture, since SaveImage takes empty bytes to mean failure.
        out.clear();
    }
    return out;
}

bool SaveImage(const TexturePixels& pixels, const std::filesystem::path& file, ImageFormat format, int jpegQuality,
               std::string* error) {
    auto bytes = EncodeImage(pixels, format, jpegQuality, error);
    if (bytes.empty()) return false;
    auto temporary = file;
    // Appended to the whole name, so "shot.png" becomes "shot.png.part" beside it and the rename
    // stays within one folder.
    temporary += ".part";
    {
        // The inner scope closes this stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            if (error) *error = "cannot write '" + temporary.string() + "'";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is read before remove reuses ec.
        if (error) *error = "cannot write '" + file.string() + "': " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
