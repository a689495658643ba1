#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCImagePrefetch;
class ZQCPBViewController;

// The thread page's picture passes when its list comes to rest: on Wi-Fi the
// pictures of the floors below the screen are prefetched; on any other
// network the visible floors load their pictures and big emoticons now.
// It belongs to one thread page and holds nothing but its prefetcher.
// Main thread.
class ZQCPBImageDownController {
public:
    // A prefetch list stops growing after the floor that brings it past this.
    static constexpr size_t kPrefetchLimit = 20;
    static constexpr const char* kDefaultImage = "image_m_not";

    static std::shared_ptr<ZQCPBImageDownController> create(std::weak_ptr<ZQCPBViewController> pbViewController);
    ~ZQCPBImageDownController();

    // Held weakly.
    std::shared_ptr<ZQCPBViewController> pbViewController() const { return pbViewController_.lock(); }
    // Made on first use.
    ZQCImagePrefetch& prefetch();

    void startPreLoadImageAndLoadCurrImage();
    void startLoadCurrentScreenBigEmoji();
    // The image service's first-frame address of a picture; nothing for an
    // empty address.
    static std::optional<std::string> getSmallImageUrl(const std::optional<std::string>& url);

protected:
    explicit ZQCPBImageDownController(std::weak_ptr<ZQCPBViewController> pbViewController);

private:
    void prefetchBelowScreen(ZQCPBViewController& screen);
    void loadVisiblePictures(ZQCPBViewController& screen);

    std::weak_ptr<ZQCPBViewController> pbViewController_;
    std::unique_ptr<ZQCImagePrefetch> prefetch_;
};
