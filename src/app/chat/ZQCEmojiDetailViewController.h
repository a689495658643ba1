#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPMessageManager;
class ZQCEmojiDetailModel;
class ZQCEmojiHeaderView;
class ZQCEmoticonBubbleView;
class ZQCEmoticonInfo;
class ZQCGetFacesUrlModel;
class ZQCWebImageManagerDelegate;

namespace base {
class Dictionary;
}

namespace ui {
class LongPressGestureRecognizer;
class NavigationController;
} // namespace ui

// One emoticon pack's page: a header with the pack's cover, texts and its
// download button or progress, a grid of its emoticons four to a row with a
// preview bubble while one is held, and a footer note. The pack is named by
// its id (`emojiID`, sent as "pid"); downloads and removals go through the
// emoticon pack manager, and their progress comes back through the pack's
// download notification while the page is shown.
class ZQCEmojiDetailViewController final : public ZQCTableViewController {
public:
    static constexpr int64_t kOpenCommand = 3000026;
    static constexpr const char* kNoNetworkText = "请检查你的网络配置";
    static constexpr const char* kLoadFailedText = "表情加载失败，请稍后再试";
    static constexpr const char* kDownloadFailedText = "下载失败~";
    static constexpr const char* kPreviewNoNetworkText = "你的网络有些问题,请检查你的网络连接";
    static constexpr const char* kFooterNote =
        "购买或下载的表情可以在iOS设备上使用，在其他手机平台需要重新购买或下载。";

    // The open command 3000026.
    static void registerTasks(MXPMessageManager& bus);
    static std::shared_ptr<ZQCEmojiDetailViewController> create();
    static std::shared_ptr<ZQCEmojiDetailViewController>
    pushEmojiDetailViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  const std::optional<std::string>& emojiID);
    ~ZQCEmojiDetailViewController() override;

    const std::optional<std::string>& emojiID() const { return emojiID_; }
    void setEmojiID(std::optional<std::string> emojiID) { emojiID_ = std::move(emojiID); }
    const std::shared_ptr<ZQCEmojiDetailModel>& detailModel() const { return detailModel_; }
    const std::shared_ptr<ZQCEmojiHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZQCGetFacesUrlModel>& getFacesUrlModel() const { return getFacesUrlModel_; }
    long indexOfEmoticonTouched() const { return indexOfEmoticonTouched_; }
    const std::vector<std::shared_ptr<ZQCEmoticonInfo>>& localEmotionInfoList() const { return localEmotionInfoList_; }
    // The preview bubble shown now, if any.
    std::shared_ptr<ZQCEmoticonBubbleView> previewBubble();

    void createDataSource() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void downloadEmoji();
    void deleteEmoji();
    void downloadNotification(const std::shared_ptr<base::Dictionary>& userInfo);
    void handleLongPress(ui::LongPressGestureRecognizer& recognizer);
    void loadEmoticonLocalInfoWithId(const std::optional<std::string>& packId);

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void requestEmojiDetailData();
    void requestFinished();
    void requestFailed();
    void autoPopLastViewController();
    std::shared_ptr<ui::View> makeFooter() const;
    // The grid's index under a touch at `point` of the table; nothing
    // outside the grid or past the last emoticon.
    std::optional<long> emoticonIndexAt(ui::Point point) const;
    void setEmoticonSelectionMaskWithIndex(long index, bool selected);
    void showBubbleViewAtPoint(long index);
    void removePreViewBubble();
    std::vector<std::string> faceList() const;

    std::optional<std::string> emojiID_;
    std::shared_ptr<ZQCEmojiDetailModel> detailModel_;
    std::shared_ptr<ZQCEmojiHeaderView> headerView_;
    std::shared_ptr<ZQCGetFacesUrlModel> getFacesUrlModel_;
    long indexOfEmoticonTouched_ = -1;
    std::vector<std::shared_ptr<ZQCEmoticonInfo>> localEmotionInfoList_;
    // Owns the download-status registration from appearing to disappearing.
    std::shared_ptr<int> statusObserver_;
    // The image loader's caller for preview pictures.
    std::shared_ptr<ZQCWebImageManagerDelegate> previewLoader_;
};
