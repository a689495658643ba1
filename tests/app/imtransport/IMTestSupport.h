#pragma once

// The IM side's test fixtures: a fixed session key and salt, the packet
// cipher installed, and packets built the way the server writes them.
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgCipher.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"

#include "platform/base/Compression.h"

#include "support/TestValues.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace imtest {

inline constexpr const char* kTestSalt = "0102030405060708";
inline constexpr const char* kTestKey = "AbCdEfGhIj";
// GetPeerInfoResIdl: data { isAllowed: 1 }; 205004 answers with it.
inline constexpr int32_t kPeerCommand = 205004;
inline const std::string kPeerAnswer = zqtest::bytesFromHex("12 02 08 01");

// Keys the packet cipher with the test salt and key and installs it.
inline void installTestCipher() {
    ZQCServerConfig::setCurrent(base::Value(zqtest::dict({{ZQCAESModel::kSaltSettingKey, kTestSalt}})));
    ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting(kTestKey);
    ZQCMsgCipher::install(ZQCAESModel::sharedInstance());
    ZQCIDLTransformFactory::registerCommandTransforms();
}

inline void removeTestCipher() {
    ZQCMsgCipher::install(nullptr);
    ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
    ZQCAESModel::sharedInstance()->resetForTesting();
    ZQCServerConfig::setCurrent(base::Value());
}

// A packet as the server writes one: flags, command, sequence, then the
// body, compressed (gzip) when asked and then encrypted when asked.
inline base::Data serverPacket(uint32_t cmd, uint32_t sequence, std::string_view body, bool encrypt,
                               bool compress = false) {
    base::Data payload = zqtest::bytes(body);
    if (compress)
        payload = base::gzipCompress(payload).value();
    if (encrypt && !payload.empty())
        payload = ZQCAESModel::sharedInstance()->AESCryptoEncryptWithPlain(payload).value();
    uint8_t flags = 0;
    if (encrypt)
        flags |= ZQCMsgDecodeAndEncode::kEncryptedFlag;
    if (compress)
        flags |= ZQCMsgDecodeAndEncode::kCompressedFlag;
    base::Data packet = ZQCMsgDecodeAndEncode::createHeaderDataWithCMD(static_cast<int32_t>(cmd),
                                                                       static_cast<int32_t>(sequence), false);
    packet[0] = flags;
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

inline std::string varint(uint64_t value) {
    std::string out;
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
    return out;
}

// Protobuf bytes of an answer's error block (field error = 1, errorno = 1).
inline std::string errorAnswer(uint64_t errorNumber) {
    const std::string error = "\x08" + varint(errorNumber);
    return "\x0a" + varint(error.size()) + error;
}

} // namespace imtest
