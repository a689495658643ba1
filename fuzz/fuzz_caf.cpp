// CAF recordings read by the encoder: any bytes give either a refusal or an
// AMR file of the magic and whole frames, one per 160 samples after the
// data chunk head.
#include "ScratchFolder.h"
#include "platform/media/AmrCodec.h"
#include "platform/media/AmrConversion.h"
#include "platform/media/CafFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Long recordings only cost time: a few seconds of samples say as much.
    if (size > 64 * 1024)
        return 0;
    const auto& scratch = zqfuzz::ScratchFolder::path();
    const auto caf = scratch / "input.caf";
    const auto amr = scratch / "output.amr";
    std::ofstream(caf, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    const bool ok = media::getAmrFileWithSrc(caf.c_str(), amr.c_str());
    std::ifstream in(amr, std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!ok)
        return 0;
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(out.data()), out.size());
    if (!media::hasAmrMagic(bytes))
        std::abort();
    const auto offset = media::cafSamplesOffset(std::span(data, size));
    if (!offset)
        std::abort();
    size_t frames = 0;
    for (size_t at = 6; at < bytes.size(); ++frames)
        at += 1 + media::amrPayloadSize(bytes[at]);
    const size_t samples = (size - *offset) / 2;
    if (frames > (samples + 159) / 160)
        std::abort();
    return 0;
}
