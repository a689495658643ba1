#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>

// Conversion of voice clips between CAF (8,000 Hz 16-bit mono PCM) and
// AMR-NB files at 12.2 kbit/s. Synchronous; the destination is opened
// before the source is examined, so a failure leaves an empty or partly
// written destination for the caller to deal with.
namespace media {

// How a follower of a growing recording waits before looking again; the
// default sleeps 0.1 s. Tests give one that grows the file or ends the
// recording instead.
using RecordingWait = std::function<void()>;
void waitForRecording();

// The whole CAF file `source` into the AMR file `destination`: the samples
// after the first "data" chunk head, as many as its size says (to the end
// of the file for -1), the last frame padded with silence. 1 when done, 0
// on failure.
int getAmrFileWithSrc(const char* source, const char* destination);

// Follows a CAF file while `recording` holds: waits for the file and its data
// chunk, encodes only whole frames while the recording goes on, and once it
// stopped encodes the rest, padded. Falls back to getAmrFileWithSrc() when
// the file appears only after the recording ended; 0 when it never does, 1
// when the AMR file is whole.
int amr_from_caff_stream(const char* source, const char* destination, const std::atomic<bool>& recording,
                         const RecordingWait& wait = waitForRecording);

// Finds the data chunk of an open CAF file being written: 0 when found (the
// file then stands after its 8-byte size, written to `chunkSize`), 1 when
// the caller is to wait and look again (the file is rewound), -1 when the
// recording ended without one.
int seekfor_caff_data_chunk(std::FILE* file, int64_t* chunkSize, const std::atomic<bool>& recording,
                            const RecordingWait& wait = waitForRecording);

// An AMR file into a CAF file of 160 samples per frame. A frame cut short by
// the end of the file is dropped, as decodeAmrDataToCaf() drops it.
bool decodeAmrFileToCaf(const char* source, const char* destination);
// AMR bytes (more than the magic, beginning with it) into a CAF file; a
// frame cut short is dropped.
bool decodeAmrDataToCaf(std::span<const uint8_t> amr, const char* destination);

} // namespace media
