/*
 * Builds and checks the addresses a post cell works with, in free functions that share no state
 * and report unusable input as nullopt or false. Schemes and hosts are compared on the parsed URL,
 * while picture and pack ids are cut out of the raw text with one splitter. nativeAppOffer only
 * collects its two addresses and does not look at their schemes, so a caller has to run
 * isAllowedJumpURL and isAllowedDownloadURL on them before opening either.
 */
#include "app/thread/ZQCPBCellLinks.h"

#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCWebConfig.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionString.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

#include <cctype>
#include <vector>

namespace ZQCPBCellLinks {

namespace {

// An optional sign, digits, at most one ".", digits: what a coordinate is.
bool isDecimal(std::string_view text) {
    // The sign counts only in front, and at least one digit is needed: "-12.5", "5." and ".5"
    // pass, while "", "-", ".", "1.2.3" and "1e5" do not.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    bool digit = false;
    bool point = false;
    for (char c : text) {
        // The cast is needed because std::isdigit is undefined for a negative char, which a UTF-8
        // byte can be.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// There is at least one piece, even for an empty text, so callers may take back() unchecked;
// "a..b" gives "a", "" and "b". The pieces point into the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

bool hasScheme(std::string_view url, std::initializer_list<std::string_view> schemes) {
    auto parsed = base::Url::parse(url);
    if (!parsed)
        return false;
    // Lowercased to match the allowed list, so "HTTPS" passes as "https".
    const auto scheme = base::lowercase(parsed->scheme());
    for (auto allowed : schemes)
        if (scheme == allowed)
            return true;
    return false;
}

bool isServiceURL(std::string_view url) {
    auto parsed = base::Url::parse(url);
    return parsed && ZQCWebConfig::isServiceHost(parsed->host());
}

} // namespace

std::optional<std::string> mapMarkerURL(std::string_view lat, std::string_view lng, std::string_view name) {
    // The coordinates go into the query unescaped, so this check is what keeps characters such as
    // "&" out of it.
    if (!isDecimal(lat) || !isDecimal(lng))
        return std::nullopt;
    std::string root = ZQCServerConfig::string(kMapMarkerHostKey).value_or("https://map.example.com");
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    const std::string title = MXPExtension::URLEncoding(name);
    return root + "/marker?location=" + std::string(lat) + "," + std::string(lng) + "&title=" + title +
           "&content=" + title + "&output=html&src=" + MXPExtension::URLEncoding("Nuvex|NuvexZequa");
}

std::optional<NativeAppOffer> nativeAppOffer(const std::shared_ptr<base::Dictionary>& element) {
    if (!element)
        return std::nullopt;
    auto jump = MXPExtension::stringAtPath(element, "native_app_jump");
    auto native = MXPExtension::stringAtPath(element, "is_native_app");
    auto download = MXPExtension::stringAtPath(element, "native_app_download");
    if (!jump || jump->empty() || !native || native->empty() || !download || download->empty() || *native != "1")
        return std::nullopt;
    return NativeAppOffer{*jump, *download};
}

bool isAllowedJumpURL(std::string_view url) {
    return hasScheme(url, {kSiblingAppScheme});
}

bool isAllowedDownloadURL(std::string_view url) {
    return hasScheme(url, {"http", "https"});
}

bool isInteriorPicture(std::string_view url, const std::shared_ptr<base::Array>& bigImageUrls) {
    if (!isServiceURL(url))
        return false;
    if (!bigImageUrls)
        return true;
    for (const auto& entry : *bigImageUrls) {
        auto record = entry.dictionary();
        auto address = MXPExtension::stringAtPath(record, "url");
        // An entry without a "url" counts as foreign, and one foreign entry settles the answer for
        // the whole list; an empty list leaves it true.
        if (!address || !isServiceURL(*address))
            return false;
    }
    return true;
}

std::optional<std::string> pictureIdFromUrl(std::string_view url) {
    auto dotted = split(url, '.');
    if (dotted.size() <= 2)
        return std::nullopt;
    auto slashed = split(dotted[dotted.size() - 2], '/');
    return std::string(slashed.back());
}

std::optional<size_t> bigPictureIndex(const std::shared_ptr<base::Array>& bigImageUrls, std::string_view pictureId) {
    // An empty id would be found in the first address, whatever it is.
    if (!bigImageUrls || pictureId.empty())
        return std::nullopt;
    size_t index = 0;
    for (const auto& entry : *bigImageUrls) {
        auto record = entry.dictionary();
        auto address = MXPExtension::stringAtPath(record, "cdn_url");
        if (!address || address->empty())
            address = MXPExtension::stringAtPath(record, "url");
        if (address && address->find(pictureId) != std::string::npos)
            return index;
        // Entries without a match or an address are counted too, so the result is a position in
        // the list itself.
        ++index;
    }
    return std::nullopt;
}

std::optional<std::string> bigEmojiPackId(std::string_view dynamicURL) {
    // For "x/e_77_1.gif" the last piece is "e_77_1.gif" and the id "77".
    auto last = split(dynamicURL, '/').back();
    auto pieces = split(last, '_');
    if (pieces.size() < 2 || pieces[1].empty())
        return std::nullopt;
    return std::string(pieces[1]);
}

} // namespace ZQCPBCellLinks
