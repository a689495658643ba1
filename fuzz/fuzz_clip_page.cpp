// A video clip's page as the video kit's service answers it: whatever the
// bytes, the address taken from them is an absolute http or https address
// that names a host, and reads back as one.
#include "app/media/ZQCPlatformXiaoYingKit.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto source = ZQCPlatformXiaoYingKit::sourceURLOfPage("http://127.0.0.1:8080/xiaoying/v/17", body);
    if (!source)
        return 0;
    if (!base::hasPrefix(*source, "http://") && !base::hasPrefix(*source, "https://"))
        std::abort();
    const auto parsed = base::Url::parse(*source);
    if (!parsed || parsed->host().empty())
        std::abort();
    return 0;
}
