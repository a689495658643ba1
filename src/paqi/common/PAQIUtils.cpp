/*
 * Builds the encrypted device id and the device text, turns page addresses and module ids into
 * names and file paths, and copies logins between the two model classes. A file path is the
 * library's folder joined with a relative part, and both path methods pass that part through
 * isSafeModuleId before they join. The methods that return only a module id, a bundle name or a
 * purified address do not run that check, so their results must not be joined to a folder
 * directly.
 */
#include "paqi/common/PAQIUtils.h"

#include "paqi/common/PAQIAESAdditions.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/device/PAQISystemInfo.h"
#include "paqi/model/PAQILoginModel.h"
#include "paqi/model/PAQITOLoginModel.h"

#include "platform/base/AppHome.h"
#include "platform/base/Base64.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

#include <algorithm>

namespace {

constexpr std::string_view kHtml = ".html";

bool endsWithHtmlIgnoringCase(std::string_view text) {
    return text.size() >= kHtml.size() && base::lowercase(text.substr(text.size() - kHtml.size())) == kHtml;
}

// Names shorter than the suffix itself stay as they are: "news" is unchanged, while "index"
// becomes "index.html" and "a.HTML" already counts as ending in it.
std::string withHtml(std::string path) {
    if (path.size() >= kHtml.size() && !endsWithHtmlIgnoringCase(path))
        path += kHtml;
    return path;
}

std::string hostAndPort(const base::Url& url) {
    std::string text = url.host();
    if (auto port = url.port())
        text += ":" + std::to_string(*port);
    return text;
}

} // namespace

// Gives nothing when either input is absent or the cipher fails. The MD5 after the dot covers the
// encoded id together with the secret, which ties the id to the key inside the encrypted text.
std::optional<std::string> PAQIUtils::encryptDeviceId(const std::optional<std::string>& deviceId,
                                                      const std::optional<std::string>& secretKey) {
    if (!deviceId || !secretKey)
        return std::nullopt;
    const std::string encodedId = base::base64Encode(*deviceId);
    const std::string plain = encodedId + "." + PAQIStringAdditions::md5Encrypt(encodedId + *secretKey);
    const auto padded = paddingBlock(std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    // Half of the 32 hexadecimal digits, used as characters, gives the 16 bytes AES-128 needs. The
    // vector is the same 16 digits reversed, which is exact because they are ASCII.
    const std::string key = PAQIStringAdditions::md5Encrypt(*secretKey).substr(0, 16);
    auto cipher = PAQIAESAdditions::AES128Bytes(padded, PAQIAESAdditions::Operation::Encrypt, key,
                                                PAQIStringAdditions::reverse(key));
    if (!cipher)
        return std::nullopt;
    return base::base64Encode(*cipher);
}

base::Data PAQIUtils::paddingBlock(std::span<const uint8_t> bytes) {
    base::Data padded(bytes.begin(), bytes.end());
    // Rounds up to whole blocks: 17 bytes become 32, 16 stay 16 and 0 stays 0. No padding length
    // is recorded, so a reader has to strip the zeros; the device id's plain text ends in a
    // hexadecimal digit, which keeps its end recognisable.
    padded.resize((padded.size() + 15) / 16 * 16, 0);
    return padded;
}

std::string PAQIUtils::deviceInfo() {
    return "os_version=" + PAQIStringAdditions::urlEncode(PAQISystemInfo::systemVersion()) +
           "&os_type=" + PAQIStringAdditions::urlEncode(PAQISystemInfo::systemName()) +
           "&brand_model=" + PAQIStringAdditions::urlEncode(PAQISystemInfo::model());
}

std::string PAQIUtils::defaultPAQIPath() {
    return (base::AppHome::current()->library() / "paqi").string();
}

// Refuses an empty id, an absolute one, and one with a zero byte or a backslash, then looks at
// each part between slashes. Only whole parts count: "a/../b" is refused, "a..b/c" passes.
bool PAQIUtils::isSafeModuleId(std::string_view moduleId) {
    if (moduleId.empty() || moduleId.front() == '/' || moduleId.find('\0') != std::string_view::npos ||
        moduleId.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The bound includes the size itself, so the empty part after a final "/" is looked at too;
    // the search then finds no further slash and the loop ends.
    while (start <= moduleId.size()) {
        size_t slash = moduleId.find('/', start);
        auto part = moduleId.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

// The suffix test here is case-sensitive and has no shortest length, unlike in moduleIdForURL:
// "/a" becomes "/a.html". The host and port form the first folder, so pages of different hosts do
// not share a file.
std::optional<std::string> PAQIUtils::pathForURL(std::string_view url) {
    auto parsed = base::Url::parse(url);
    if (!parsed || parsed->host().empty())
        return std::nullopt;
    std::string path = parsed->path();
    if (!path.ends_with(kHtml))
        path += kHtml;
    std::string relative = hostAndPort(*parsed) + (path.starts_with('/') ? "" : "/") + path;
    // The check runs on the joined text, so it covers the host as well as the path.
    if (!isSafeModuleId(relative))
        return std::nullopt;
    return defaultPAQIPath() + "/" + relative;
}

std::optional<std::string> PAQIUtils::pathForModuleId(std::string_view moduleId) {
    if (!isSafeModuleId(moduleId))
        return std::nullopt;
    return defaultPAQIPath() + "/" + withHtml(std::string(moduleId));
}

// Keeps the case of an existing suffix and leaves out query and fragment, so addresses that differ
// only in those share one id. The result is not checked for ".." parts; pathForModuleId does that
// when the id is turned into a path.
std::optional<std::string> PAQIUtils::moduleIdForURL(std::string_view url) {
    auto parsed = base::Url::parse(url);
    if (!parsed || parsed->host().empty())
        return std::nullopt;
    // A page path as short as "/a/b" is a page too; only the shortest ones
    // ("/", "/a") stay as they are.
    constexpr size_t kShortestPage = 4;
    std::string path = parsed->path();
    if (path.size() >= kShortestPage && !endsWithHtmlIgnoringCase(path))
        path += kHtml;
    return hostAndPort(*parsed) + path;
}

std::optional<std::string> PAQIUtils::bundleModuleNameForURL(std::string_view url) {
    auto parsed = base::Url::parse(url);
    if (!parsed)
        return std::nullopt;
    const std::string& path = parsed->path();
    // Takes what follows the last slash, or the whole path when it has none: "/a/b.html" gives
    // "b", and a path ending in "/" gives an empty name, not nothing.
    std::string last = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (endsWithHtmlIgnoringCase(last))
        last.resize(last.size() - kHtml.size());
    return last;
}

// Flattens the id to a single name: "host/a/b.html" becomes "host_a_b". The suffix goes first and
// only in lower case; this method has a value for every input.
std::optional<std::string> PAQIUtils::bundleModuleNameForModuleId(std::string_view moduleId) {
    std::string id(moduleId);
    if (id.ends_with(kHtml))
        id.resize(id.size() - kHtml.size());
    std::replace(id.begin(), id.end(), '/', '_');
    return id;
}

std::optional<std::string> PAQIUtils::purifyURL(std::string_view url) {
    auto parsed = base::Url::parse(url);
    if (!parsed || parsed->scheme().empty() || parsed->host().empty())
        return std::nullopt;
    // Rebuilt from its parts, which is what drops the query and the fragment.
    return parsed->scheme() + "://" + hostAndPort(*parsed) + parsed->path();
}

namespace {

// The nine fields the two forms of a login share, copied one by one.
template <class To, class From> To withSharedFields(const From& model) {
    // Fields of the target beyond these nine keep their defaults, so a round trip through the
    // other model loses them. A new shared field has to be added here to survive either direction.
    To copy;
    copy.nxuss = model.nxuss;
    copy.displayname = model.displayname;
    copy.ptoken = model.ptoken;
    copy.stoken = model.stoken;
    copy.uid = model.uid;
    copy.uname = model.uname;
    copy.app = model.app;
    copy.oauthType = model.oauthType;
    copy.os_headImgURLString = model.os_headImgURLString;
    return copy;
}

} // namespace

PAQITOLoginModel PAQIUtils::transferLoginModelFromAPIModel(const PAQILoginModel& model) {
    return withSharedFields<PAQITOLoginModel>(model);
}

PAQILoginModel PAQIUtils::apiModelFromTransferLoginModel(const PAQITOLoginModel& model) {
    return withSharedFields<PAQILoginModel>(model);
}

bool PAQIUtils::checkPhoneNumberValib(std::string_view) {
    return true;
}
