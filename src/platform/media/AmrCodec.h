#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The AMR-NB codec: opencore-amr's frame interface behind six plain
// functions, and the facts of the single-channel AMR file (RFC 4867, 5).
namespace media {

// "#!AMR\n"
inline constexpr uint8_t kAmrMagic[6] = {0x23, 0x21, 0x41, 0x4D, 0x52, 0x0A};
// Samples of one 20 ms frame at 8,000 Hz.
inline constexpr size_t kAmrFrameSamples = 160;
// The longest frame, header byte included (12.2 kbit/s speech).
inline constexpr size_t kAmrMaxFrameBytes = 32;
// 12.2 kbit/s.
inline constexpr int kAmrModeMR122 = 7;

// Payload bytes after a frame's header byte, by the frame type in its bits 3
// to 6: 12, 13, 15, 17, 19, 20, 26, 31, 5 for types 0 to 8, none above.
size_t amrPayloadSize(uint8_t headerByte);
// Whether `bytes` begins with the AMR magic.
bool hasAmrMagic(std::span<const uint8_t> bytes);

// An encoder with discontinuous transmission on (silence may become SID and
// no-data frames).
void* AMRNB_Encoder_Init();
// Encodes 160 samples into `out` (room for kAmrMaxFrameBytes), speech not
// forced; the bytes written, header byte included.
int AMRNB_Encoder_Encode(void* encoder, int mode, const int16_t* speech, uint8_t* out);
void AMRNB_Encoder_Deinit(void* encoder);
void* AMRNB_Decoder_Init();
// Decodes one whole frame (header byte first) into 160 samples. The frame
// must hold every byte its type calls for.
void AMRNB_Decoder_Decode(void* decoder, const uint8_t* frame, int16_t* out);
void AMRNB_Decoder_Deinit(void* decoder);

} // namespace media
