#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/image/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One photo of the zooming browser as the browser sees it. A load ends with
// ZQCBrowserPhoto::kLoadingDidEndNotification posted on the main thread with
// the photo as object, whether or not a picture arrived.
class ZQCBrowserPhotoProtocol : public base::SharedRoot {
public:
    using ProgressBlock = std::function<void(double progress)>;

    virtual ~ZQCBrowserPhotoProtocol() = default;
    virtual std::shared_ptr<const ui::Image> underlyingImage() const = 0;
    virtual void loadUnderlyingImageAndNotify() = 0;
    virtual void unloadUnderlyingImage() = 0;
    // Whether the photo class has captions at all; caption() may still be
    // nothing for one photo.
    virtual bool answersCaption() const { return false; }
    virtual std::optional<std::string> caption() const { return std::nullopt; }
    // The picture held is the real photo, not nothing or a failure picture.
    virtual bool imageLoadSucceed() const { return false; }
    virtual std::optional<std::string> getPhotoURLString() const { return std::nullopt; }

    const ProgressBlock& progressUpdateBlock() const { return progressUpdateBlock_; }
    void setProgressUpdateBlock(ProgressBlock block) { progressUpdateBlock_ = std::move(block); }

private:
    ProgressBlock progressUpdateBlock_;
};

// A photo from a picture in memory, a file or an address. This class reads
// files but does not download: a photo with only an address stays loading
// until a subclass ends the load with setUnderlyingImage() and
// imageLoadingComplete().
class ZQCBrowserPhoto : public ZQCBrowserPhotoProtocol {
public:
    static constexpr const char* kLoadingDidEndNotification = "ZQCBrowserPhoto_LOADING_DID_END_NOTIFICATION";

    static std::shared_ptr<ZQCBrowserPhoto> photoWithImage(std::shared_ptr<const ui::Image> image);
    static std::shared_ptr<ZQCBrowserPhoto> photoWithFilePath(std::string path);
    static std::shared_ptr<ZQCBrowserPhoto> photoWithURL(std::string url);
    // Empty texts are skipped.
    static std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photosWithURLs(const std::vector<std::string>& urls);
    // One photo per picture, in order; missing pictures are skipped.
    static std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>>
    photosWithImages(const std::vector<std::shared_ptr<const ui::Image>>& images);
    // One photo per path, in order.
    static std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>>
    photosWithFilePaths(const std::vector<std::string>& paths);

    std::shared_ptr<const ui::Image> underlyingImage() const override { return underlyingImage_; }
    void setUnderlyingImage(std::shared_ptr<const ui::Image> image) { underlyingImage_ = std::move(image); }
    void loadUnderlyingImageAndNotify() override;
    // Pictures from a file or an address can be loaded again; one made from
    // a picture is kept.
    void unloadUnderlyingImage() override;
    bool answersCaption() const override { return true; }
    std::optional<std::string> caption() const override { return caption_; }
    void setCaption(std::optional<std::string> caption) { caption_ = std::move(caption); }
    bool imageLoadSucceed() const override { return imageLoaded_; }
    void setImageLoaded(bool loaded) { imageLoaded_ = loaded; }
    std::optional<std::string> getPhotoURLString() const override { return photoURL_; }
    const std::optional<std::string>& getPhotoPath() const { return photoPath_; }
    bool isLoadingImageInProgress() const { return loadingInProgress_; }
    void setIsLoadingImageInProgress(bool loading) { loadingInProgress_ = loading; }

    // Ends a load: clears the loading flag and posts the notification.
    void imageLoadingComplete();

protected:
    ZQCBrowserPhoto() = default;
    explicit ZQCBrowserPhoto(std::string url) : photoURL_(std::move(url)) {}
    // Reads and decodes the file on a global queue; ends on the main queue.
    void loadImageFromFileAsync();

private:
    std::optional<std::string> photoPath_;
    std::shared_ptr<const ui::Image> underlyingImage_;
    std::optional<std::string> caption_;
    bool loadingInProgress_ = false;
    bool imageLoaded_ = false;
    std::optional<std::string> photoURL_;
};
