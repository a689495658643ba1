/*
 * Turns the PCM of a CAF clip into AMR frames and back, one frame of kAmrFrameSamples samples at a
 * time. Encoding finds the data chunk, steps over its size and edit count, then loops
 * readSamples() into encodeFrame(). Decoding checks the magic, writes the CAF header and loops
 * decodeFrame() over frames whose first byte gives their length. A live recording is encoded the
 * same way, except that a short read is undone and tried again after wait(). One codec instance
 * serves a whole clip.
 */
#include "platform/media/AmrConversion.h"

#include "platform/media/AmrCodec.h"
#include "platform/media/CafFile.h"

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace media {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const char* path, const char* mode) {
    return File(path ? std::fopen(path, mode) : nullptr);
}

struct Encoder {
    void* handle = AMRNB_Encoder_Init();
    ~Encoder() { AMRNB_Encoder_Deinit(handle); }
};

struct Decoder {
    void* handle = AMRNB_Decoder_Init();
    ~Decoder() { AMRNB_Decoder_Deinit(handle); }
};

using Frame = std::array<int16_t, kAmrFrameSamples>;

// Reads samples as little-endian 16-bit integers, whatever the host order.
size_t readSamples(std::FILE* file, Frame& frame, size_t wanted) {
    std::array<uint8_t, kAmrFrameSamples * 2> raw{};
    // raw holds one frame, so `wanted` must not exceed kAmrFrameSamples. Samples beyond those read
    // keep what the caller put in the frame; the callers pass zeros, which makes a short last
    // frame end in silence.
    const size_t bytes = std::fread(raw.data(), 1, wanted * 2, file);
    const size_t samples = bytes / 2;
    for (size_t i = 0; i < samples; ++i)
        frame[i] = static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    // An odd byte at the end belongs to a sample not yet whole.
    if (bytes % 2)
        std::fseek(file, -1, SEEK_CUR);
    return samples;
}

bool encodeFrame(Encoder& encoder, const Frame& frame, std::FILE* destination) {
    std::array<uint8_t, kAmrMaxFrameBytes> out{};
    const int written = AMRNB_Encoder_Encode(encoder.handle, kAmrModeMR122, frame.data(), out.data());
    if (written <= 0)
        return true;
    if (std::fwrite(out.data(), 1, static_cast<size_t>(written), destination) != static_cast<size_t>(written))
        return false;
    // Flushing brings a write error to light at this frame, since FileCloser drops the result of
    // fclose().
    return std::fflush(destination) == 0;
}

bool writeSamples(const Frame& frame, std::FILE* destination) {
    std::array<uint8_t, kAmrFrameSamples * 2> raw{};
    for (size_t i = 0; i < frame.size(); ++i) {
        raw[2 * i] = static_cast<uint8_t>(frame[i] & 0xFF);
        raw[2 * i + 1] = static_cast<uint8_t>((static_cast<uint16_t>(frame[i]) >> 8) & 0xFF);
    }
    return std::fwrite(raw.data(), 1, raw.size(), destination) == raw.size();
}

bool decodeFrame(Decoder& decoder, const uint8_t* frame, std::FILE* destination) {
    Frame samples{};
    AMRNB_Decoder_Decode(decoder.handle, frame, samples.data());
    return writeSamples(samples, destination);
}

// Reads byte by byte up to and past the first "data"; false at the end.
bool skipToDataTag(std::FILE* file) {
    static constexpr char kTag[] = "data";
    size_t matched = 0;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == kTag[matched]) {
            if (++matched == 4)
                return true;
        } else {
            // A mismatch can still start the tag: in "ddata" the second d fails against a, yet
            // counts as a first match. Going back further is needless, as d occurs only at the
            // head of the tag.
            matched = c == kTag[0] ? 1 : 0;
        }
    }
    return false;
}

bool readBigEndian64(std::FILE* file, int64_t* value) {
    uint8_t raw[8];
    if (std::fread(raw, 1, sizeof raw, file) != sizeof raw)
        return false;
    // Gathered unsigned, so the shifts are well defined; eight FF bytes come out as -1.
    uint64_t v = 0;
    for (uint8_t byte : raw)
        v = (v << 8) | byte;
    *value = static_cast<int64_t>(v);
    return true;
}

bool writeMagic(std::FILE* file) {
    return std::fwrite(kAmrMagic, 1, sizeof kAmrMagic, file) == sizeof kAmrMagic;
}

} // namespace

void waitForRecording() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

int getAmrFileWithSrc(const char* source, const char* destination) {
    auto out = openFile(destination, "wb");
    if (!out)
        return 0;
    auto in = openFile(source, "rb");
    if (!in || !skipToDataTag(in.get()))
        return 0;
    int64_t remaining = 0;
    if (!readBigEndian64(in.get(), &remaining))
        return 0;
    // The edit count isn't used, but has to be read so that the next byte is the first sample.
    uint8_t editCount[4];
    if (std::fread(editCount, 1, sizeof editCount, in.get()) != sizeof editCount)
        return 0;
    const bool toTheEnd = remaining == -1;
    Encoder encoder;
    if (!writeMagic(out.get()))
        return 0;
    while (toTheEnd || remaining > 0) {
        Frame frame{};
        const size_t read = readSamples(in.get(), frame, kAmrFrameSamples);
        if (read == 0)
            break;
        if (!toTheEnd) {
            // With 500 bytes left, the first frame takes 160 samples and leaves 180 bytes; the
            // second keeps 90 samples and zeroes the other 70, even if bytes after the chunk were
            // read into them. The count then drops to 0 and ends the loop.
            const size_t allowed = static_cast<size_t>(std::min<int64_t>(remaining / 2, kAmrFrameSamples));
            for (size_t i = allowed; i < kAmrFrameSamples; ++i)
                frame[i] = 0;
            remaining = read == kAmrFrameSamples && remaining >= 320 ? remaining - 320 : 0;
        }
        if (!encodeFrame(encoder, frame, out.get()))
            return 0;
    }
    return 1;
}

int seekfor_caff_data_chunk(std::FILE* file, int64_t* chunkSize, const std::atomic<bool>& recording,
                            const RecordingWait& wait) {
    if (skipToDataTag(file) && readBigEndian64(file, chunkSize))
        return 0;
    if (!recording)
        return -1;
    // The end-of-file state is lifted so that bytes appended later can be read. The search starts
    // over from the beginning because the miss may have fallen in the middle of the tag or the
    // size.
    std::clearerr(file);
    std::rewind(file);
    wait();
    return 1;
}

int amr_from_caff_stream(const char* source, const char* destination, const std::atomic<bool>& recording,
                         const RecordingWait& wait) {
    File in;
    while (!(in = openFile(source, "rb"))) {
        if (!recording)
            return 0;
        wait();
    }
    if (!recording) {
        in.reset();
        return getAmrFileWithSrc(source, destination);
    }
    int64_t chunkSize = 0;
    for (;;) {
        const int found = seekfor_caff_data_chunk(in.get(), &chunkSize, recording, wait);
        if (found == 0)
            break;
        if (found < 0)
            return 0;
        wait();
    }
    // The edit count may not be written yet either.
    for (;;) {
        uint8_t editCount[4];
        const size_t read = std::fread(editCount, 1, sizeof editCount, in.get());
        if (read == sizeof editCount)
            break;
        if (!recording)
            return 0;
        std::clearerr(in.get());
        // After 2 of the 4 bytes the position goes back by 2, so the next try reads the count
        // whole.
        std::fseek(in.get(), -static_cast<long>(read), SEEK_CUR);
        wait();
    }
    // Opened only now, so giving up in the loops above leaves an existing destination untouched.
    auto out = openFile(destination, "wb");
    if (!out)
        return 0;
    Encoder encoder;
    if (!writeMagic(out.get()))
        return 0;
    for (;;) {
        // The flag is taken before the read. Were it taken after, more samples could arrive and
        // the recording stop between the two, and a short frame would be padded with silence in
        // the middle of the sound.
        const bool wasRecording = recording;
        const long before = std::ftell(in.get());
        Frame frame{};
        const size_t read = readSamples(in.get(), frame, kAmrFrameSamples);
        if (wasRecording && read < kAmrFrameSamples) {
            // Only whole frames while the recording goes on.
            std::clearerr(in.get());
            std::fseek(in.get(), before, SEEK_SET);
            wait();
            continue;
        }
        if (read == 0)
            break;
        if (!encodeFrame(encoder, frame, out.get()))
            return 0;
    }
    return 1;
}

bool decodeAmrFileToCaf(const char* source, const char* destination) {
    auto out = openFile(destination, "wb");
    if (!out)
        return false;
    auto in = openFile(source, "rb");
    if (!in)
        return false;
    uint8_t magic[sizeof kAmrMagic];
    if (std::fread(magic, 1, sizeof magic, in.get()) != sizeof magic || !hasAmrMagic(magic))
        return false;
    if (!wtite_caffile_headers(out.get()))
        return false;
    Decoder decoder;
    int header = 0;
    while ((header = std::fgetc(in.get())) != EOF) {
        // Zeroed and as large as the largest frame, so the decoder never
        // reads beyond what was read.
        std::array<uint8_t, kAmrMaxFrameBytes> frame{};
        frame[0] = static_cast<uint8_t>(header);
        const size_t payload = amrPayloadSize(frame[0]);
        if (std::fread(frame.data() + 1, 1, payload, in.get()) != payload)
            break;
        if (!decodeFrame(decoder, frame.data(), out.get()))
            return false;
    }
    return true;
}

bool decodeAmrDataToCaf(std::span<const uint8_t> amr, const char* destination) {
    // Turned down before the open, which would empty an existing destination; a wrong magic is
    // found only after it.
    if (amr.empty())
        return false;
    auto out = openFile(destination, "wb");
    if (!out)
        return false;
    // Bytes that are just the magic fail here, whereas decodeAmrFileToCaf() turns such a file into
    // a CAF file without samples.
    if (amr.size() <= sizeof kAmrMagic || !hasAmrMagic(amr))
        return false;
    if (!wtite_caffile_headers(out.get()))
        return false;
    Decoder decoder;
    size_t at = sizeof kAmrMagic;
    while (at < amr.size()) {
        const size_t length = 1 + amrPayloadSize(amr[at]);
        // Subtracting cannot wrap, since `at` is below the size here. With 10 bytes left and a
        // length of 13 the loop ends, and the frames already decoded stay written.
        if (length > amr.size() - at)
            break;
        std::array<uint8_t, kAmrMaxFrameBytes> frame{};
        std::memcpy(frame.data(), amr.data() + at, length);
        if (!decodeFrame(decoder, frame.data(), out.get()))
            return false;
        at += length;
    }
    return true;
}

} // namespace media
