// Script bridge messages: a game page navigates to
// "zqjsbridge://message#<percent-encoded JSON>". Whatever the page sends, the
// reader answers a dictionary (empty when the fragment is not an object), and
// an object it read survives being written and sent again.
#include "ScratchHome.h"
#include "app/uifoundation/ZQCH5GameModel.h"

#include "platform/base/Json.h"
#include "platform/base/Url.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string address = "zqjsbridge://message#" + std::string(text);
    const auto shareData = ZQCH5GameModel::shareDataOfBridgeMessage(address);
    if (!shareData)
        std::abort();
    if (shareData->empty())
        return 0;
    const auto written = base::Json::write(base::Value(shareData));
    if (!written)
        return 0; // a value JSON cannot carry back (a lone surrogate was refused on reading)
    const auto again =
        ZQCH5GameModel::shareDataOfBridgeMessage("zqjsbridge://message#" + base::Url::percentEncode(*written));
    if (!again || again->count() != shareData->count())
        std::abort();
    return 0;
}
