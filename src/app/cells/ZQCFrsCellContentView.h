#pragma once

#include "app/richtext/ZQCRichTextVoiceButtons.h"
#include "app/richtext/ZQCXiaoYingVideoView.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/Value.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/view/View.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCFrsBarInfo;
class ZQCFrsDataItem;
class ZQNetImageView;

namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
} // namespace ui

// What a forum screen answers for its thread rows: a clip preview asking to
// be played. Screens that play clips derive from it.
class ZQCFrsClipPlayer {
public:
    virtual ~ZQCFrsClipPlayer() = default;
    virtual void xiaoYingVideoPlayClick(const base::Value& clip) = 0;
};

// The body of a forum-page thread row: the title with its top, good or live
// badge and voice mark, the voice button, the abstract (cut to 140
// characters), up to three pictures with a count badge, or one clip preview.
// Binding lays it out and sets its height; pictures load only when the owner
// asks. The class heights measure the same texts with the same fonts without
// a view. Main thread.
class ZQCFrsCellContentView : public ui::View,
                              public ZQCImageViewDelegate,
                              public ZQCXiaoYingVideoViewDelegate,
                              public ZQCVoiceViewDelegate {
public:
    static constexpr long kImageTagBase = 1850;
    static constexpr size_t kMaxPictures = 3;
    static constexpr double kSlotSide = 93;
    static constexpr double kSlotStep = 95;
    static constexpr size_t kAbstractLength = 140;
    static constexpr const char* kDefaultImage = "image_m_not";

    static std::shared_ptr<ZQCFrsCellContentView> create(const ui::Rect& frame = {});
    ~ZQCFrsCellContentView() override;

    const std::shared_ptr<ui::Label>& titleContent() const { return titleContent_; }
    const std::shared_ptr<ui::Label>& abstractContent() const { return abstractContent_; }
    const std::shared_ptr<ui::ImageView>& voiceIcon() const { return voiceIcon_; }
    const std::shared_ptr<ZQCVoiceView>& voiceView() const { return voiceView_; }
    const std::shared_ptr<ui::ImageView>& iconImage() const { return iconImage_; }
    const std::shared_ptr<ui::View>& imageViewContainer() const { return imageViewContainer_; }
    const std::array<std::shared_ptr<ZQNetImageView>, kMaxPictures>& imageViewArray() const { return imageViews_; }
    const std::shared_ptr<ui::Button>& photoCount() const { return photoCount_; }
    const std::shared_ptr<ZQCXiaoYingVideoView>& xiaoYingVideoView() const { return xiaoYingVideoView_; }
    const std::shared_ptr<ZQCFrsDataItem>& contentData() const { return contentData_; }
    const std::shared_ptr<ZQCFrsBarInfo>& barInfo() const { return barInfo_; }
    void setBarInfo(std::shared_ptr<ZQCFrsBarInfo> info) { barInfo_ = std::move(info); }
    std::shared_ptr<ui::ViewController> fromViewController() const { return fromViewController_.lock(); }
    void setFromViewController(std::weak_ptr<ui::ViewController> screen) { fromViewController_ = std::move(screen); }

    // Binds the thread, clears the previous pictures and sets the height.
    void bindData(const std::shared_ptr<ZQCFrsDataItem>& item);
    void loadImageFromCache() { loadImageOnlyCache(true, false); }
    void loadImageNet() { loadImageOnlyCache(false, true); }
    void loadFromCacheFirst() { loadImageOnlyCache(false, false); }
    static ui::Size getImageSize(size_t) { return {kSlotSide, kSlotSide}; }

    // The row body's height for a thread, measured without a view.
    static double cellContentHeight(const ZQCFrsDataItem& item);
    static double titleHeight(const ZQCFrsDataItem* item, int32_t mode);
    static double abstractHeight(const ZQCFrsDataItem* item, int32_t mode);
    // 2 abstracts and pictures, 1 (and anything else) titles only.
    static int32_t displayMode(const ZQCFrsDataItem& item);
    static ui::Font titleFont();
    // What the picture browser is opened with; null when
    // the first medium has no big picture.
    static std::shared_ptr<base::Dictionary> photoInfo(const ZQCFrsDataItem& item, const ZQCFrsBarInfo* barInfo);

    void handleClickImageView(ZQCImageView& view) override;
    void onTapImage(ZQCImageView& slot);
    // The voice button started playing.
    void play() override;
    void zqcXiaoYingVideoViewDidClickPlay(ZQCXiaoYingVideoView& view, const base::Value& object) override;

protected:
    using ui::View::View;

private:
    void setupSubViews();
    void bindTitle();
    void bindAbstract();
    void bindVoice();
    void bindImage();
    void bindImageAtIndex(size_t index, const base::Value& content);
    void setImageVideoImageView(ZQNetImageView& slot);
    void bindIconImageWithAbstract(int32_t mode);
    std::string layoutNoTitleItem(std::string text);
    void loadImageOnlyCache(bool onlyCache, bool onlyNet);
    double bodyWidth() const;
    ui::Color readStateColour() const;

    std::shared_ptr<ui::Label> titleContent_;
    std::shared_ptr<ui::Label> abstractContent_;
    std::shared_ptr<ui::ImageView> voiceIcon_;
    std::shared_ptr<ZQCVoiceView> voiceView_;
    std::shared_ptr<ui::ImageView> iconImage_;
    std::shared_ptr<ui::View> imageViewContainer_;
    std::array<std::shared_ptr<ZQNetImageView>, kMaxPictures> imageViews_;
    std::shared_ptr<ui::Button> photoCount_;
    std::shared_ptr<ZQCXiaoYingVideoView> xiaoYingVideoView_;
    std::shared_ptr<ZQCFrsDataItem> contentData_;
    std::shared_ptr<ZQCFrsBarInfo> barInfo_;
    std::weak_ptr<ui::ViewController> fromViewController_;
};
