#pragma once

#include "app/widgets/ZQCZoomingPhotoBrowser.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The program's browser of pictures given by address: its photos load
// through the picture pipeline (ZQCPhoto), a first picture already in the
// memory cache opens at once, and Done is always there to close it.
class ZQCPhotoBrowser : public ZQCZoomingPhotoBrowser {
public:
    // A thread's pictures: the "cdn_url" of each record of the info's
    // "ZQCPhotoPhotoURLsKey", opening out of `fromView`.
    static std::shared_ptr<ZQCPhotoBrowser> initWithPhotoInfo(const std::shared_ptr<base::Dictionary>& info,
                                                              std::shared_ptr<ui::View> fromView);
    static std::shared_ptr<ZQCPhotoBrowser> initWithPhotoURLs(const std::vector<std::string>& urls,
                                                              uint64_t initialPageIndex,
                                                              std::shared_ptr<ui::View> fromView);

    const std::shared_ptr<base::Dictionary>& photoInfo() const { return photoInfo_; }

    void viewDidLoad() override;

protected:
    ZQCPhotoBrowser() = default;

private:
    std::shared_ptr<base::Dictionary> photoInfo_;
};
