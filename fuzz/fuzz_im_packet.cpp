// IM packet bytes → result dictionary, as the request queue reads what the
// socket delivers: header, decryption under a fixed test session key and
// salt, a bounded inflate, then the command's transform. Decoding either
// fails cleanly or gives the header's command and sequence and, with a
// result item, one that carries them.
#include "ScratchHome.h"
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/shell/ZQCStartup.h"
#include "app/wire/ZQCMsgCipher.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"
#include "platform/base/StringNumbers.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

// The seeds of make-seeds.py are encrypted under these.
constexpr const char* kSalt = "0102030405060708";
constexpr const char* kSessionKey = "AbCdEfGhIj";

bool prepare() {
    ZQCStartup::registerAreas();
    auto settings = base::Dictionary::create({{ZQCAESModel::kSaltSettingKey, kSalt}});
    ZQCServerConfig::setCurrent(base::Value(settings));
    ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting(kSessionKey);
    ZQCMsgCipher::install(ZQCAESModel::sharedInstance());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    static const bool ready = prepare();
    if (!ready)
        return 0;
    const std::span<const uint8_t> packet(data, size);
    const auto header = ZQCMsgDecodeAndEncode::readHeader(packet);
    const auto decoded = ZQCMsgDecodeAndEncode::decodeMsg(packet);
    if (!header) {
        if (decoded)
            std::abort(); // a short packet reads as nothing
        return 0;
    }
    if (!decoded) {
        if (size == ZQCMsgDecodeAndEncode::kHeaderLength)
            std::abort(); // a bare header always reads
        return 0;
    }
    const int32_t cmd = base::integerValue(decoded->lookup("cmd").stringOr());
    const auto sequence = static_cast<uint32_t>(base::longLongValue(decoded->lookup("sequencdID").stringOr()));
    if (static_cast<uint32_t>(cmd) != header->cmd || sequence != header->sequence)
        std::abort();
    if (auto item = decoded->lookup("data").objectAs<ZQCIMBaseMessageItem>()) {
        if (item->messageType != cmd || static_cast<uint32_t>(item->sequence) != header->sequence)
            std::abort();
    }
    return 0;
}
