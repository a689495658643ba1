#pragma once

#include "app/media/ZQCImageLoadDescription.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/telemetry/ZQCImgPerformReportItem.h"
#include "app/telemetry/ZQCPerfResourceLogData.h"

#include "platform/ui/image/ImageView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCImageView;
class ZQCWebImageCache;

// What a picture view tells about its loads and taps; every operation
// optional. Held weakly.
class ZQCImageViewDelegate {
public:
    virtual ~ZQCImageViewDelegate() = default;
    virtual void imageStartLoad() {}
    virtual void imageFinishLoad(const std::shared_ptr<const ui::Image>&) {}
    virtual void imageDownLoadError(const std::optional<base::Error>&) {}
    virtual void handleClickImageView(ZQCImageView&) {}
};

// The application's base picture view: a placeholder chosen by a type
// number until the picture of an address arrives through the load manager,
// an optional fade for pictures from the network, a dark mask under skins
// other than the day skin, and taps reported to a delegate. Main thread.
class ZQCImageView : public ui::ImageView, public ZQCWebImageManagerDelegate {
public:
    static constexpr double kMaskAlpha = 0.3;
    static constexpr double kFadeDuration = 0.3;

    static std::shared_ptr<ZQCImageView> create(const ui::Rect& frame = {}, uint64_t type = 0);
    ~ZQCImageView() override;

    bool isNeedMask() const { return isNeedMask_; }
    void setIsNeedMask(bool need);
    bool isNeedAnimation() const { return isNeedAnimation_; }
    void setIsNeedAnimation(bool need) { isNeedAnimation_ = need; }
    bool isNeedPlaceholder() const { return isNeedPlaceholder_; }
    void setIsNeedPlaceholder(bool need);
    bool isNeedChangeRes() const { return isNeedChangeRes_; }
    void setIsNeedChangeRes(bool need);
    void setImageDelegate(std::weak_ptr<ZQCImageViewDelegate> delegate);
    uint64_t type() const { return type_; }
    // The address of the picture shown; nothing while a placeholder or a
    // resource picture shows.
    const std::optional<std::string>& currentURL() const { return currentURL_; }
    const std::shared_ptr<const ui::Image>& getPlaceHolder() const { return placeholderImage_; }
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    double netStartTime() const { return netStartTime_; }

    // The main load: leaves the view's pending load; an address already
    // shown loads again only while no picture shows.
    void setImageWithURL(const std::optional<std::string>& url,
                         const std::shared_ptr<base::Dictionary>& options = nullptr,
                         ZQCWebImageManager::SuccessBlock success = nullptr,
                         ZQCWebImageManager::FailureBlock failure = nullptr);
    // A user info replaces the options: the load carries only it.
    void setImageWithURL(const std::optional<std::string>& url, const std::shared_ptr<base::Dictionary>& options,
                         const base::Value& userInfo);
    // A stretch request (insets given for a view `imgStandardWidth` wide).
    void setImageWithURL(const std::optional<std::string>& url, const ui::EdgeInsets& insets,
                         std::shared_ptr<ZQCWebImageCache> cache, int32_t imgStandardWidth);
    void cancelCurrentImageLoad();
    // A local picture; no address is shown.
    void bindResourceImage(std::shared_ptr<const ui::Image> image);

    // ZQCWebImageManagerDelegate
    void imageCacheDidNotFind() override;
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override;

    // First-screen timing of the last load: the page marks the record of a
    // view on its first screen and then asks the view to log it; the view
    // asks itself once its picture is there. The second request logs.
    const std::shared_ptr<ZQCPerfResourceLogData>& perfResorceData() const { return perfResorceData_; }
    void imageRequestDone(bool success, int32_t sourceType, int32_t cacheType);
    virtual void logResourcePerf();
    // The picture report the network views fill and send for each load.
    ZQCImgPerformReportItem& reportItem() { return reportItem_; }

    // The resource key of a placeholder type; nothing for 13 and above.
    static std::optional<std::string> placeholderKey(uint64_t type);

protected:
    ZQCImageView(const ui::Rect& frame, uint64_t type) : ui::ImageView(frame), type_(type) {}
    void setUp();

    std::shared_ptr<ZQCImageView> selfView() { return std::static_pointer_cast<ZQCImageView>(sharedView()); }
    std::shared_ptr<ZQCImageViewDelegate> imageDelegate() const { return imageDelegate_.lock(); }
    void showPlaceholder();
    void stampNetStartTime();
    void setPerfResorceData(std::shared_ptr<ZQCPerfResourceLogData> record) { perfResorceData_ = std::move(record); }
    // Whether a first request to log has armed the view; the next one logs.
    bool armPerfLog();
    void bindImageData(const std::shared_ptr<ZQCImageLoadDescription>& description);

private:
    void checkImageType(uint64_t type);
    bool checkUrlNeedToUpdate(const std::optional<std::string>& url);
    void changeMaskViewStatus();

    bool isNeedMask_ = true;
    bool isNeedAnimation_ = false;
    bool isNeedPlaceholder_ = true;
    bool isNeedChangeRes_ = true;
    std::weak_ptr<ZQCImageViewDelegate> imageDelegate_;
    double netStartTime_ = 0;
    uint64_t type_ = 0;
    std::optional<std::string> currentURL_;
    std::shared_ptr<const ui::Image> placeholderImage_;
    std::shared_ptr<ui::View> maskView_;
    ZQCImgPerformReportItem reportItem_;
    std::shared_ptr<ZQCPerfResourceLogData> perfResorceData_;
    bool canLogPerf_ = false;
};
