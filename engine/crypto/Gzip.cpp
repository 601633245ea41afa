/*
 * Packs and unpacks whole buffers in gzip format with zlib. Compress sizes its output up front and
 * finishes in one deflate call. Decompress cannot know the unpacked size, so it inflates through a
 * fixed chunk, appends to a growing result and carries on across members until the input is used
 * up.
 */
#include "engine/crypto/Gzip.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

namespace engine {
namespace {

// 15 window bits plus 16 selects the gzip wrapper instead of zlib's own.
constexpr int gzipWindowBits = 15 + 16;

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<Bytes> Gzip::Compress(ByteView data, int level) {
    // An out-of-range level is replaced, not refused: 12 becomes zlib's default.
    if (level < -1 || level > 9) level = Z_DEFAULT_COMPRESSION;
    // avail_in is a uInt, so the cast below would cut a longer buffer short.
    if (data.size() > UINT_MAX) return std::nullopt;
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, gzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // compressBound() leaves no room for the gzip header and trailer.
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&stream, Z_FINISH);
    std::size_t produced = stream.total_out;
    deflateEnd(&stream);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

std::optional<Bytes> Gzip::Decompress(ByteView data, std::size_t maxOutput, std::string* error) {
    if (data.empty()) {
        setError(error, "gzip: empty input");
        return std::nullopt;
    }
    z_stream stream{};
    if (inflateInit2(&stream, gzipWindowBits) != Z_OK) {
        setError(error, "gzip: inflateInit2 failed");
        return std::nullopt;
    }
    Bytes out;
    std::size_t offset = 0;
    Bytes chunk(64 * 1024);
    // Once inflateInit2 has succeeded, failures return through here so that zlib's state is
    // released.
    auto fail = [&](std::string text) -> std::optional<Bytes> {
        inflateEnd(&stream);
        setError(error, std::move(text));
        return std::nullopt;
    };

    for (;;) {
        std::size_t remaining = data.size() - offset;
        stream.next_in = const_cast<Bytef*>(data.data() + offset);
        stream.avail_in = static_cast<uInt>(std::min<std::size_t>(remaining, UINT_MAX));
        std::size_t fed = stream.avail_in;
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        int rc = inflate(&stream, Z_NO_FLUSH);
        std::size_t produced = chunk.size() - stream.avail_out;
        // Advances only by what inflate consumed, so at the end of a member offset points at the
        // first byte of the next one.
        offset += fed - stream.avail_in;
        // out never exceeds maxOutput, so the subtraction cannot wrap. With a limit of 100 and 90
        // bytes held, a chunk of 11 fails before it is appended.
        if (produced > maxOutput - out.size())
            return fail("gzip: unpacked data exceeds the limit of " + std::to_string(maxOutput) + " bytes");
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));

        if (rc == Z_STREAM_END) {
            if (offset == data.size()) {
                inflateEnd(&stream);
                return out;
            }
            // Another member follows (or garbage, which the next round rejects).
            if (inflateReset(&stream) != Z_OK) return fail("gzip: inflateReset failed");
            continue;
        }
        if (rc == Z_BUF_ERROR) break;  // no progress possible: the input ran out mid-member
        if (rc != Z_OK) {
            std::string reason = stream.msg ? stream.msg : "error " + std::to_string(rc);
            return fail("gzip: corrupt data (" + reason + ")");
        }
        // With the input used up and room left in the chunk, inflate has nothing pending, so the
        // member lacks its end. A full chunk may mean more output is waiting, so that case goes
        // round again.
        if (offset == data.size() && stream.avail_out != 0) break;
    }
    return fail("gzip: truncated data");
}

}  // namespace engine
