#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The addresses a post cell builds or checks from post content: every one of
// them comes from other users, so values go into URLs only escaped, hosts
// are compared parsed, and outside applications are reached only through
// the platform's opener with the schemes allowed here.
namespace ZQCPBCellLinks {

// The deployment setting naming the map web service's marker page root
// ("https://host"); a default under example.com without one.
inline constexpr const char* kMapMarkerHostKey = "mapMarkerHost";
// The sibling video application's own scheme: the only one a jump may use.
inline constexpr const char* kSiblingAppScheme = "vidora";

// The map marker page of a place: nothing unless both coordinates are
// decimal numbers; the name is escaped as a query value.
std::optional<std::string> mapMarkerURL(std::string_view lat, std::string_view lng, std::string_view name);

// The sibling-app offer of a tapped link: its jump and download addresses
// when "is_native_app" is "1" and all three values are there.
struct NativeAppOffer {
    std::string jumpURL;
    std::string downloadURL;
};
std::optional<NativeAppOffer> nativeAppOffer(const std::shared_ptr<base::Dictionary>& element);
// A jump may only use the sibling app's scheme; a download only http or https.
bool isAllowedJumpURL(std::string_view url);
bool isAllowedDownloadURL(std::string_view url);

// A picture is the service's own ("interior") when its host, and the host of
// every "url" of the thread's big-picture list, is the service's domain or a
// name under it.
bool isInteriorPicture(std::string_view url, const std::shared_ptr<base::Array>& bigImageUrls);
// The picture's file name without its extension: the last "/" piece of the
// second-to-last "." piece; nothing with two "." pieces or fewer.
std::optional<std::string> pictureIdFromUrl(std::string_view url);
// The position of the first big-picture entry whose "cdn_url" (or "url"
// without one) holds the id.
std::optional<size_t> bigPictureIndex(const std::shared_ptr<base::Array>& bigImageUrls, std::string_view pictureId);
// The pack id of a big emoticon: the second "_" piece of the dynamic
// address's last "/" piece.
std::optional<std::string> bigEmojiPackId(std::string_view dynamicURL);

} // namespace ZQCPBCellLinks
