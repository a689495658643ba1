// AMR clips from outside (downloaded voice): both decoders read any bytes
// without reading past them, agree on what they write, and write the CAF
// header and whole 160-sample frames only.
#include "ScratchFolder.h"
#include "platform/media/AmrConversion.h"
#include "platform/media/CafFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& scratch = zqfuzz::ScratchFolder::path();
    const auto amr = scratch / "input.amr";
    const auto fromBytes = scratch / "bytes.caf";
    const auto fromFile = scratch / "file.caf";
    std::ofstream(amr, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    const bool bytesOk = media::decodeAmrDataToCaf(std::span(data, size), fromBytes.c_str());
    const bool fileOk = media::decodeAmrFileToCaf(amr.c_str(), fromFile.c_str());
    const auto bytesCaf = readAll(fromBytes);
    const auto fileCaf = readAll(fromFile);
    if (bytesOk) {
        if (bytesCaf.size() < media::kCafHeaderSize || (bytesCaf.size() - media::kCafHeaderSize) % 320 != 0)
            std::abort();
        // The file decoder also takes the magic alone, which the bytes
        // decoder refuses; past that they agree.
        if (!fileOk || fileCaf != bytesCaf)
            std::abort();
    } else if (!bytesCaf.empty()) {
        std::abort();
    }
    return 0;
}
