// URL text: what parses parses again from its own text to the same
// components, and resolving a reference against it gives a URL that parses.
// The input is a base URL, then after the first line end a reference.
#include "platform/base/Url.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lineEnd = text.find('\n');
    const auto baseText = text.substr(0, lineEnd);
    const auto reference = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);

    const auto url = base::Url::parse(baseText);
    if (!url)
        return 0;
    const auto again = base::Url::parse(url->absoluteString());
    if (!again || again->scheme() != url->scheme() || again->host() != url->host() || again->path() != url->path() ||
        again->query() != url->query() || again->fragment() != url->fragment() || again->port() != url->port())
        std::abort();
    (void)url->queryItems();
    (void)url->filePath();
    (void)url->user();
    (void)url->password();
    if (auto resolved = url->resolved(reference)) {
        if (!base::Url::parse(resolved->absoluteString()))
            std::abort();
    }
    if (auto decoded = base::Url::percentDecode(reference)) {
        if (base::Url::percentDecode(base::Url::percentEncode(*decoded)) != decoded)
            std::abort();
    }
    return 0;
}
