#include "platform/media/AmrCodec.h"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <algorithm>

namespace media {

size_t amrPayloadSize(uint8_t headerByte) {
    static constexpr uint8_t kPayload[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 0, 0, 0, 0, 0, 0, 0};
    return kPayload[(headerByte >> 3) & 0x0F];
}

bool hasAmrMagic(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof kAmrMagic && std::equal(std::begin(kAmrMagic), std::end(kAmrMagic), bytes.begin());
}

void* AMRNB_Encoder_Init() {
    return Encoder_Interface_init(1);
}

int AMRNB_Encoder_Encode(void* encoder, int mode, const int16_t* speech, uint8_t* out) {
    return Encoder_Interface_Encode(encoder, static_cast<Mode>(mode), speech, out, 0);
}

void AMRNB_Encoder_Deinit(void* encoder) {
    if (encoder)
        Encoder_Interface_exit(encoder);
}

void* AMRNB_Decoder_Init() {
    return Decoder_Interface_init();
}

void AMRNB_Decoder_Decode(void* decoder, const uint8_t* frame, int16_t* out) {
    Decoder_Interface_Decode(decoder, frame, out, 0);
}

void AMRNB_Decoder_Deinit(void* decoder) {
    if (decoder)
        Decoder_Interface_exit(decoder);
}

} // namespace media
