/*
 * Checks paths and forwards to the media conversion functions. The path-taking conversions run
 * isUsablePath first, so their false means either a refused path or a failed conversion. The
 * getAudioFile calls skip that check and leave it to their callers.
 */
#include "app/media/ZQCAMRNBUtility.h"

#include <algorithm>

const std::shared_ptr<ZQCAMRNBUtility>& ZQCAMRNBUtility::sharedInstance() {
    static const auto instance = std::make_shared<ZQCAMRNBUtility>();
    return instance;
}

// Tests the native bytes, which must lie between 1 and 127: "voice/a.caf" passes, a UTF-8 "é" does
// not. A NUL inside the path is refused too, as c_str() would end the path there. The two
// comparisons cover both signed and unsigned char.
bool ZQCAMRNBUtility::isUsablePath(const std::filesystem::path& path) {
    const auto& text = path.native();
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; });
}

bool ZQCAMRNBUtility::encodeAudio2AmrFile(const std::filesystem::path& caf, const std::filesystem::path& amr) const {
    // The encoder answers with a number, and only 1 counts as success.
    return isUsablePath(caf) && isUsablePath(amr) && media::getAmrFileWithSrc(caf.c_str(), amr.c_str()) == 1;
}

bool ZQCAMRNBUtility::encodeAudioStream2AmrFile(const std::filesystem::path& caf, const std::filesystem::path& amr,
                                                const std::atomic<bool>& recording,
                                                const media::RecordingWait& wait) const {
    return isUsablePath(caf) && isUsablePath(amr) &&
           media::amr_from_caff_stream(caf.c_str(), amr.c_str(), recording, wait) == 1;
}

bool ZQCAMRNBUtility::decodeAmrFile2AudioFile(const std::filesystem::path& amr,
                                              const std::filesystem::path& caf) const {
    return isUsablePath(amr) && isUsablePath(caf) && getAudioFileWithSrc(amr.c_str(), caf.c_str());
}

bool ZQCAMRNBUtility::decodeAmrData2AudioFile(const base::Data& amr, const std::filesystem::path& caf) const {
    // Only the target is checked, as the source is bytes in memory.
    return isUsablePath(caf) && getAudioFileWithAmrData(amr, caf.c_str());
}

bool ZQCAMRNBUtility::getAudioFileWithSrc(const char* amr, const char* caf) const {
    return media::decodeAmrFileToCaf(amr, caf);
}

bool ZQCAMRNBUtility::getAudioFileWithAmrData(const base::Data& amr, const char* caf) const {
    return media::decodeAmrDataToCaf(amr, caf);
}
