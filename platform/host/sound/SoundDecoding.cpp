/*
 * Decodes a whole sound file held in memory into 16-bit interleaved samples by giving libsndfile
 * virtual I/O callbacks over the string. The callbacks share one MemoryFile cursor that lives on
 * decodeSound's stack for the handle's lifetime.
 */
#include "platform/host/sound/SoundDecoding.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace platform::host {

namespace {

// libsndfile reads from memory through these.
struct MemoryFile {
    // A reference: the caller's string must outlive sf_close.
    const std::string& bytes;
    sf_count_t at = 0;
};

sf_count_t length(void* file) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(file)->bytes.size()); }

sf_count_t seek(sf_count_t offset, int whence, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t size = length(data);
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? file->at + offset : size + offset;
    // Targets are clamped into the file, e.g. SEEK_END with +10 on 100 bytes lands at 100.
    file->at = std::clamp<sf_count_t>(to, 0, size);
    return file->at;
}

sf_count_t read(void* into, sf_count_t count, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t left = length(data) - file->at;
    // Near the end the read is short, e.g. 60 asked with 20 left returns 20.
    const sf_count_t taken = std::min(count, left);
    std::memcpy(into, file->bytes.data() + file->at, static_cast<size_t>(taken));
    file->at += taken;
    return taken;
}

sf_count_t write(const void*, sf_count_t, void*) { return 0; }
sf_count_t tell(void* data) { return static_cast<MemoryFile*>(data)->at; }

// Long enough for any alert; a longer file is cut short.
constexpr sf_count_t kMaxFrames = 48000 * 60;

}  // namespace

std::optional<DecodedSound> decodeSound(const std::string& bytes) {
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) return std::nullopt;
    DecodedSound decoded;
    // Zero or more than eight channels, or no rate, yields no samples and so nullopt.
    if (info.channels > 0 && info.channels <= 8 && info.samplerate > 0) {
        decoded.rate = info.samplerate;
        decoded.channels = info.channels;
        // kMaxFrames is one minute at 48 kHz, about 65 seconds at 44.1 kHz.
        const sf_count_t frames = std::clamp<sf_count_t>(info.frames, 0, kMaxFrames);
        decoded.samples.resize(static_cast<size_t>(frames * info.channels));
        const sf_count_t got = sf_readf_short(sound, decoded.samples.data(), frames);
        // got may fall below frames on a short or damaged file; the vector shrinks to what was
        // read.
        decoded.samples.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0) * info.channels));
    }
    sf_close(sound);
    if (decoded.samples.empty()) return std::nullopt;
    return decoded;
}

}  // namespace platform::host
