// Header text from servers: Set-Cookie values, cookie dates and the header
// field rules. A cookie that parses matches the URL that set it unless it is
// secure-only or has a narrower path, and is sendable.
#include "platform/net/HttpCookie.h"
#include "platform/net/HttpFieldText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const auto url = base::Url::parse("https://www.example.com/forum/thread?id=1").value();
    const auto now = base::Date::fromUnixSeconds(1700000000);

    if (auto cookie = net::HttpCookie::parseSetCookie(text, url, now)) {
        if (!cookie->isSendable())
            std::abort();
        if (!net::domainMatches(url.host(), cookie->domain))
            std::abort();
        (void)cookie->matches(url);
    }
    (void)net::HttpCookie::parseCookieDate(text);
    const auto trimmed = net::trimField(text);
    if (net::trimField(trimmed) != trimmed)
        std::abort();
    (void)net::isToken(text);
    (void)net::isSafeFieldValue(text);
    (void)net::parseDecimal(text);
    return 0;
}
