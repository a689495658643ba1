/*
 * Builds a picture browser from a list of addresses or from a thread's info dictionary. The
 * dictionary form only collects the addresses and hands them to the address form, which turns them
 * into photos and sets up the browser. When the view loads, the first picture is looked up in the
 * image cache before the base class goes on.
 */
#include "app/photos/ZQCPhotoBrowser.h"

#include "app/media/ZQCImageData.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/photos/ZQCPhoto.h"

#include "platform/ui/image/Image.h"

std::shared_ptr<ZQCPhotoBrowser> ZQCPhotoBrowser::initWithPhotoURLs(const std::vector<std::string>& urls,
                                                                    uint64_t initialPageIndex,
                                                                    std::shared_ptr<ui::View> fromView) {
    std::shared_ptr<ZQCPhotoBrowser> browser(new ZQCPhotoBrowser());
    browser->setPhotoArray(ZQCPhoto::photosWithURLs(urls));
    browser->setAnimationSenderView(std::move(fromView));
    browser->setInitialPageIndex(initialPageIndex);
    // However the browser was opened, the user can always leave it.
    browser->setDisplayDoneButton(true);
    return browser;
}

std::shared_ptr<ZQCPhotoBrowser> ZQCPhotoBrowser::initWithPhotoInfo(const std::shared_ptr<base::Dictionary>& info,
                                                                    std::shared_ptr<ui::View> fromView) {
    std::vector<std::string> urls;
    if (info) {
        // Null info, or info without a list under this key, gives a browser with no photos.
        // Records that are not dictionaries are passed over.
        const auto records = info->get("ZQCPhotoPhotoURLsKey");
        if (const auto list = records.array()) {
            for (const auto& record : *list) {
                const auto fields = record.dictionary();
                if (fields)
                    urls.push_back(fields->get("cdn_url").stringOr());
            }
        }
    }
    auto browser = initWithPhotoURLs(urls, 0, std::move(fromView));
    // Kept whole, so that photoInfo() returns the caller's own dictionary and not just the
    // addresses.
    browser->photoInfo_ = info;
    return browser;
}

void ZQCPhotoBrowser::viewDidLoad() {
    // A first picture already in memory flies open at its full size.
    if (auto first = photoAtIndex(static_cast<uint64_t>(getInitialImageIndex()))) {
        const auto url = first->getPhotoURLString();
        const auto cached = url ? ZQCWebImageCache::sharedInstance()->imageFromKey(*url, false) : nullptr;
        // Any gap on the way (no address, no cache entry, an entry without an image) leaves the
        // cached image unset, and the browser opens without it.
        if (const auto picture = cached ? cached->image() : nullptr)
            setCachedImage(true, picture, picture->size());
    }
    // Runs last so that the cached picture is already set when the base class does its own
    // loading.
    ZQCZoomingPhotoBrowser::viewDidLoad();
}
