#pragma once

#include <string>
#include <string_view>

// Which picture addresses are on the CDN picture hosts and the portrait
// host. The host words and the CDN servers' virtual host are deployment
// values, set when the service hands them out; until then nothing is a CDN
// address.
namespace ZQCDNImageHelper {

void setHostWords(std::string cdnWord, std::string portraitWord, std::string cdnVirtualHost);
const std::string& cdnVirtualHost();

// The host word found at a position from 1 to 19 of the address.
bool isCdnDomain(std::string_view url);
bool isPortraitDomain(std::string_view url);
// Whether a measured server address may stand in for the address's host.
bool canUseIp(std::string_view url);
// Stricter than isCdnDomain: the address's host is the CDN word or a name
// under it. What decides whether the client's own headers may go there.
bool isCdnPictureHost(std::string_view url);

} // namespace ZQCDNImageHelper
