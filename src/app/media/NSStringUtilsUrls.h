#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Addresses of pictures and of the service's own pages, beside the other
// string operations of app/utils/NSStringUtils.h.
namespace NSStringUtils {

// Image-proxy and page URLs. Values are escaped one by one; no address built
// here carries the session ticket.
std::optional<std::string> launchImageUrl(const std::optional<std::string>& url);
std::optional<std::string> imageUrl(const std::optional<std::string>& url, int32_t width, int32_t height);
std::optional<std::string> changeUrl(const std::optional<std::string>& url);
std::optional<std::string> changeUrl(const std::optional<std::string>& url, const std::optional<std::string>& fname,
                                     const std::optional<std::string>& fid, const std::optional<std::string>& tid);
std::optional<std::string> changeUrlHasGif(const std::optional<std::string>& url,
                                           const std::optional<std::string>& fname,
                                           const std::optional<std::string>& fid,
                                           const std::optional<std::string>& tid);
// Whether the URL's host is the forum-API server's (letter case aside).
bool isZequaHost(std::string_view url);
// A page of the service's own host with the client's common parameters.
std::string appendCommParamForUrl(const std::string& url);

} // namespace NSStringUtils
