/*
 * Classifies picture addresses by comparing them with host words held in one process-wide struct.
 * The setter replaces all three words at once, and the checks read them at each call, so a change
 * takes effect at the next check.
 */
#include "app/telemetry/ZQCDNImageHelper.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

namespace {

struct HostWords {
    std::string cdn;
    std::string portrait;
    std::string virtualHost;
};

HostWords& words() {
    static auto* words = new HostWords();
    return *words;
}

bool wordNearStart(std::string_view url, const std::string& word) {
    if (word.empty())
        return false;
    const auto at = url.find(word);
    return at != std::string_view::npos && at >= 1 && at <= 19;
}

} // namespace

namespace ZQCDNImageHelper {

void setHostWords(std::string cdnWord, std::string portraitWord, std::string cdnVirtualHost) {
    words() = {std::move(cdnWord), std::move(portraitWord), std::move(cdnVirtualHost)};
}

const std::string& cdnVirtualHost() {
    return words().virtualHost;
}

bool isCdnDomain(std::string_view url) {
    return wordNearStart(url, words().cdn);
}

bool isPortraitDomain(std::string_view url) {
    return wordNearStart(url, words().portrait);
}

bool canUseIp(std::string_view url) {
    return isCdnDomain(url);
}

bool isCdnPictureHost(std::string_view url) {
    const auto& word = words().cdn;
    auto parsed = base::Url::parse(url);
    if (word.empty() || !parsed)
        return false;
    const auto host = base::lowercase(parsed->host());
    const auto cdn = base::lowercase(word);
    // The dot keeps lookalikes out: for the word "a.b", "x.a.b" passes but "xa.b" does not.
    return host == cdn || (host.size() > cdn.size() && host.ends_with("." + cdn));
}

} // namespace ZQCDNImageHelper
