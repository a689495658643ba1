#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What the items ask of the media services above them: whether clips made
// with the video kit may be shown, and the picture service's address of a
// picture. The media area installs its own at start-up; until then clips are
// not shown and pictures have no service address. Callable from any thread.
class ZQCItemMediaSupport {
public:
    virtual ~ZQCItemMediaSupport() = default;

    virtual bool canShowXiaoYing() const = 0;
    // The address that delivers the (already percent-encoded) picture at the
    // pixel size, the first frame of an animated one; nothing for nothing.
    virtual std::optional<std::string> getImageServiceUrlWithGifFirstImage(const std::optional<std::string>& encodedUrl,
                                                                           int32_t width, int32_t height) const = 0;

    // Null restores the one that offers nothing.
    static void install(std::shared_ptr<const ZQCItemMediaSupport> support);
    static std::shared_ptr<const ZQCItemMediaSupport> current();
};
