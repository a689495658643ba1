#pragma once

#include "platform/media/AmrConversion.h"

#include "platform/base/Value.h"

#include <atomic>
#include <filesystem>
#include <memory>

// Converts voice clips between the recorder's CAF files and AMR-NB at
// 12.2 kbit/s. Stateless and synchronous; the stream encoding blocks until
// the recording it follows has ended, so it runs on a background queue.
class ZQCAMRNBUtility {
public:
    static const std::shared_ptr<ZQCAMRNBUtility>& sharedInstance();

    // False for an empty path or one without an ASCII form.
    bool encodeAudio2AmrFile(const std::filesystem::path& caf, const std::filesystem::path& amr) const;
    bool encodeAudioStream2AmrFile(const std::filesystem::path& caf, const std::filesystem::path& amr,
                                   const std::atomic<bool>& recording,
                                   const media::RecordingWait& wait = media::waitForRecording) const;
    bool decodeAmrFile2AudioFile(const std::filesystem::path& amr, const std::filesystem::path& caf) const;
    bool decodeAmrData2AudioFile(const base::Data& amr, const std::filesystem::path& caf) const;
    // The two decoders behind them, on NUL-terminated paths: a whole AMR
    // file (a frame cut short by its end dropped), and AMR bytes.
    bool getAudioFileWithSrc(const char* amr, const char* caf) const;
    bool getAudioFileWithAmrData(const base::Data& amr, const char* caf) const;

    // Paths go to the files as ASCII text; anything else is refused.
    static bool isUsablePath(const std::filesystem::path& path);
};
