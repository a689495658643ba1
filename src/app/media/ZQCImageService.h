#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Addresses of the image proxy, which scales and recompresses pictures of
// any host for the client: the forum-API server followed by "/c/p/img?src=".
// The proxy reads the session from its cookie, so no address built here ever
// carries a ticket.
class ZQCImageService : public MXPSingleton<ZQCImageService> {
public:
    static constexpr const char* kImageProxyPath = "/c/p/img?src=";

    // Gives the content items the first-frame address builder; start-up calls
    // it once.
    static void install();

    // The forum-API server address followed by the proxy path.
    static std::string imageProxyPrefix();

    // The proxy address of `url` in the given size and quality ("&qulity=",
    // as the proxy spells it); "&imgtype=" only for a type that is not
    // negative. Nothing for a missing URL.
    std::optional<std::string> getImageServiceUrl(const std::optional<std::string>& url, int32_t width, int32_t height,
                                                  int32_t quality, int32_t type) const;
    // The same with the present image quality and type 0.
    std::optional<std::string> getImageServiceUrl(const std::optional<std::string>& url, int32_t width,
                                                  int32_t height) const;
    // The same for 640 x 1800.
    std::optional<std::string> getImageServiceUrl(const std::optional<std::string>& url) const;
    // The proxy address of an already escaped picture address that yields the
    // first frame of an animated picture ("&first_gif=1").
    std::optional<std::string> getImageServiceUrlWithGifFirstImage(const std::optional<std::string>& encodedUrl,
                                                                   int32_t width, int32_t height) const;

    // 45 on a mobile network unless the notice settings ask for high-quality
    // pictures (show type 1), else 100.
    int32_t imageQuality() const;

private:
    friend class MXPSingleton<ZQCImageService>;
    ZQCImageService() = default;

    static std::string proxyUrl(std::string_view escapedSource, int32_t width, int32_t height, int32_t quality,
                                int32_t type);
};
