#pragma once

#include "app/widgets/ZQCImageView.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

class ZQCEmoticonInfo;
class ZQCGifImageView;
namespace ui {
class ActivityIndicatorView;
class Label;
} // namespace ui

// Pictures inside content (thread floors, list cells, big emoticons): a
// default picture while loading, loads from the network or from the cache
// alone, GIFs played in a GIF view laid over the view in its superview or a
// still first frame with an optional corner mark, a background resize to
// list-cell sizes, and on thread pages a tap-to-load state after a failure
// that retries through the retry registry. Every answer of the load manager
// is reported to the monitor log. Main thread.
class ZQNetImageView : public ZQCImageView {
public:
    static constexpr const char* kTapToLoadText = "点击加载图片";
    static constexpr const char* kRetryText = "正在加载，请稍后...";
    static constexpr const char* kNoNetworkText = "你的网络似乎有问题";
    static constexpr double kCoverAlpha = 0.05;
    static constexpr const char* kRotatingKey = "Rotating";

    static std::shared_ptr<ZQNetImageView> create(const ui::Rect& frame = {});
    ~ZQNetImageView() override;

    // Where the picture shows: 1 forum list, other values a thread page.
    void setSourceType(int32_t type) { sourceType_ = type; }
    void setCellImageViewType(int32_t type) { cellImageViewType_ = type; }
    void setBCropImage(bool crop) { bCropImage_ = crop; }
    void setBAnimate(bool animate) { bAnimate_ = animate; }
    void setBShowGifConner(bool show) { bShowGifConner_ = show; }
    void setIsShowAnimateCorner(bool show) { isShowAnimateCorner_ = show; }
    void setFromPB(bool fromPB) { fromPB_ = fromPB; }
    bool bShowGif() const { return bShowGif_; }
    void setBShowGif(bool show) { bShowGif_ = show; }
    // A grey activity indicator turns while a network load runs.
    bool bShowIndicatorView() const { return bShowIndicatorView_; }
    void setBShowIndicatorView(bool show) { bShowIndicatorView_ = show; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }
    void setDelegate(std::weak_ptr<ZQCImageViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::optional<std::string>& netCurrentURL() const { return currentURL_; }
    // The emoticon information of a big emoticon, kept so that it can be
    // loaded again later.
    const std::shared_ptr<ZQCEmoticonInfo>& shouldUseData() const { return shouldUseData_; }
    void setShouldUseData(std::shared_ptr<ZQCEmoticonInfo> info) { shouldUseData_ = std::move(info); }
    const std::optional<std::string>& imagePath() const { return imagePath_; }
    bool downloadFailed() const { return downloadFailed_; }
    bool bDownloaded() const { return bDownloaded_; }
    const std::shared_ptr<ui::ImageView>& gifConnerImageView() const { return gifConnerImageView_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::ImageView>& tipToLoadImageView() const { return tipToLoadImageView_; }
    const std::shared_ptr<ui::View>& coverView() const { return coverView_; }
    // The GIF view playing now: it lies in the superview, above this view.
    const std::shared_ptr<ZQCGifImageView>& gifImageView() const { return gifImageView_; }
    const std::optional<std::string>& gifUrl() const { return gifUrl_; }
    bool isImageGif() const { return isImageGif_; }

    void loadFromURL(const std::optional<std::string>& url, const std::optional<std::string>& defaultKey);
    // Without changing the picture shown.
    void loadFromURL(const std::optional<std::string>& url);
    // The cache alone (memory, or memory and disk): never the network.
    void loadOnlyFromCache(const std::optional<std::string>& url, const std::optional<std::string>& defaultKey,
                           bool memoryOnly);
    void cancelLoad();
    // Also takes the GIF view out of the superview.
    void cleanImage();
    // A failed thread-page picture was tapped.
    void retryDownloading();
    // Start or stop the GIF view when it plays a GIF.
    void startPlayAnimation();
    void stopPlayAnimation();

    // Big emoticons: the file of an installed pack when there is one, else
    // the cache, else (when asked) the network.
    void loadEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info,
                                      const std::optional<std::string>& defaultKey, bool isGif,
                                      bool shouldDownloadAnyway);
    void loadLocalEmoticonWithPath(const std::filesystem::path& path, bool gif);
    void loadStaticEmoticonWithPath(const std::optional<std::string>& url);
    // The file of a pack's emoticon for the name of its address's last
    // component: the part before "_h" with `extension`. With a length limit,
    // a name in which more than that many characters follow the last "_h"
    // keeps its name. Nothing when the pack is not installed, or when the
    // name would leave the pack's folder.
    static std::optional<std::filesystem::path> packFileForEmoticon(const std::string& url, const char* extension,
                                                                    std::optional<size_t> lengthLimit);

    // 1 JPEG, 2 GIF, 3 PNG, 0 anything else, by the first bytes.
    static int32_t imageTypeWithData(std::span<const uint8_t> bytes);
    // The bytes without a whole wrapping header; nothing for a header of
    // another type; bytes under 25 unchanged.
    static std::optional<std::span<const uint8_t>> getRealImageData(std::span<const uint8_t> bytes);
    // The size a list-cell picture is resized to: the cell's size for the
    // type, widened or heightened to keep the picture's proportions.
    static std::optional<ui::Size> cellImageSize(int32_t cellType, ui::Size picture);

    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override;
    // Logs a first-screen record as a post picture.
    void logResourcePerf() override;

protected:
    explicit ZQNetImageView(const ui::Rect& frame) : ZQCImageView(frame, 0) {}

private:
    void setUpNetView();
    void displayCoverView();
    void showDefault();
    void updateThumbnailImage(std::shared_ptr<const ui::Image> image, const std::string& url, bool isGif,
                              const ZQCImageData::Bytes& data, bool fromCache);
    void updateImage(std::shared_ptr<const ui::Image> image, bool isGif, bool fromCache);
    void updateGifView(const std::string& url, const ZQCImageData::Bytes& data, std::shared_ptr<const ui::Image> image);
    // Lays a GIF view of the bytes over this view; false when they are no
    // picture.
    bool showGifView(std::span<const uint8_t> bytes);
    void removeGifView();
    void sendReport(const ZQCImageLoadDescription& description);
    void layoutImage(const std::shared_ptr<const ui::Image>& image);
    void adjustImageForFrsCellLayout(const std::shared_ptr<const ui::Image>& image);
    void setTapToLoadState();
    void setRetryLoadingState();
    void configRetryLoadingControls();
    // The retry icon turns for ever, under the key "Rotating".
    void rotateAnimation();
    void stopIndicator();
    void removeCornerMark();
    std::shared_ptr<ZQNetImageView> selfNet() { return std::static_pointer_cast<ZQNetImageView>(sharedView()); }

    std::optional<std::string> currentURL_;
    std::shared_ptr<ZQCEmoticonInfo> shouldUseData_;
    int32_t cellImageViewType_ = 0;
    int32_t sourceType_ = 0;
    bool bCropImage_ = false;
    bool bAnimate_ = false;
    bool bShowGifConner_ = false;
    bool isShowAnimateCorner_ = false;
    bool downloadFailed_ = false;
    bool fromPB_ = false;
    bool bDownloaded_ = false;
    bool bShowGif_ = false;
    bool bShowIndicatorView_ = false;
    bool isImageGif_ = false;
    bool isLoadDone_ = false;
    std::weak_ptr<ZQCImageViewDelegate> delegate_;
    std::optional<std::string> imagePath_;
    std::optional<std::string> defaultImage_;
    std::optional<ui::ContentMode> beforLoadContentMode_;
    std::shared_ptr<ui::ImageView> gifConnerImageView_;
    std::shared_ptr<ui::View> coverView_;
    std::shared_ptr<ui::ImageView> tipToLoadImageView_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
    std::shared_ptr<ZQCGifImageView> gifImageView_;
    std::optional<std::string> gifUrl_;
};
