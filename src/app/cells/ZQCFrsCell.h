#pragma once

#include "app/cells/ZQCCellTopView.h"
#include "app/cells/ZQCTableViewCell.h"

#include <cstdint>
#include <memory>

class ZQCFrsBarInfo;
class ZQCFrsCellContentView;
class ZQCFrsCellTopView;
class ZQCFrsDataItem;
class ZQCFrsFavorView;
class ZQCFrsReplyView;

namespace base {
class Notification;
}

namespace ui {
class Button;
class ImageView;
class ViewController;
} // namespace ui

// What a forum screen answers for the manage button of its thread rows.
// Held weakly.
class ZQCFrsCellDelegate {
public:
    virtual ~ZQCFrsCellDelegate() = default;
    // The current forum page takes the thread itself; asked first.
    virtual bool answersOnBarManagerInBaOrg() const { return false; }
    virtual void onBarManagerInBaOrg(const std::shared_ptr<ZQCFrsDataItem>& /*thread*/) {}
    // The older forum page and the good area take the row.
    virtual bool answersOnBarManager() const { return false; }
    virtual void onBarManager(int64_t /*row*/) {}
};

// The row of a thread in the forum page's lists: a card with the author line
// (portrait, name, medals, time of the last reply, place), the reply and
// like counts at its right, the thread body and, for a manager, a manage
// button; a holiday picture above the card for titles with a holiday word.
// Its row height comes from the thread alone; it keeps the like count
// current through the like notifications and turns taps into screens.
// Main thread.
class ZQCFrsCell : public ZQCTableViewCell, public ZQCCellTopViewDelegate {
    ZQC_TABLE_VIEW_CELL(ZQCFrsCell)

public:
    static constexpr double kGap = 10;
    static constexpr double kCountsMargin = 12;
    static constexpr double kColorEggHeight = 35;
    static constexpr double kManagerButtonHeight = 24;
    static constexpr const char* kFavorPostNotification = "ZQCFavorPostNotification";
    static constexpr const char* kFavorRequestFailedNotification = "ZQCFavorRequestFailedNotification";

    static std::shared_ptr<ZQCFrsCell> create(const std::string& reuseIdentifier = "ZQCFrsCell");
    // The row height of a thread (0 for anything else), stored in its
    // frsItemHeight; a height the item caches wins.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    const std::shared_ptr<ui::ImageView>& amongBgView() const { return among_bg_view_; }
    const std::shared_ptr<ui::View>& contentBKGView() const { return contentBKGView_; }
    const std::shared_ptr<ui::ImageView>& colorEggImageView() const { return colorEggImageView_; }
    const std::shared_ptr<ZQCFrsCellTopView>& cellTopView() const { return cellTopView_; }
    const std::shared_ptr<ZQCFrsCellContentView>& cellContentView() const { return cellContentView_; }
    const std::shared_ptr<ZQCFrsFavorView>& favorView() const { return favorView_; }
    const std::shared_ptr<ZQCFrsReplyView>& replyView() const { return replyView_; }
    const std::shared_ptr<ui::Button>& managerBtn() const { return managerBtn_; }
    const std::shared_ptr<ZQCFrsDataItem>& contentData() const { return contentData_; }
    const std::shared_ptr<ZQCFrsBarInfo>& barInfo() const { return barInfo_; }
    void setBarInfo(std::shared_ptr<ZQCFrsBarInfo> info) { barInfo_ = std::move(info); }
    std::shared_ptr<ui::ViewController> fromViewController() const { return fromViewController_.lock(); }
    void setFromViewController(const std::shared_ptr<ui::ViewController>& screen);
    std::shared_ptr<ZQCFrsCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCFrsCellDelegate> delegate) { delegate_ = std::move(delegate); }
    int64_t rowIndex() const { return rowIndex_; }
    void setRowIndex(int64_t index) { rowIndex_ = index; }
    bool bageClicked() const { return bageClicked_; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void loadImageNet();
    void loadImageFromCache();
    void loadFromCacheFirst();

    void layoutSubviews() override;
    void setCommonBackgroundColor();
    void setHighlighted(bool highlighted, bool animated = false) override;
    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorNone; }

    // ZQCCellTopViewDelegate
    void clickUserPortrait(ZQCImageView& portrait) override;
    void clickUserName() override;
    void clickMedal() override;

    void jumpToUserProfile();
    void managerHandler();
    void handleActivityButtonTap();
    void onFavorDataUpdated(const base::Notification& notification);

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    void setupCellTopView();
    void setupCellContentView();
    void setupOtherComponents();
    void addObservers();
    // Puts the reply and like counts at the row's right; the room they leave
    // for the name.
    double placeCounts();
    static bool showsManagerButton(const ZQCFrsDataItem& item);

    std::shared_ptr<ui::ImageView> among_bg_view_;
    std::shared_ptr<ui::View> contentBKGView_;
    std::shared_ptr<ui::ImageView> colorEggImageView_;
    std::shared_ptr<ZQCFrsCellTopView> cellTopView_;
    std::shared_ptr<ZQCFrsCellContentView> cellContentView_;
    std::shared_ptr<ZQCFrsFavorView> favorView_;
    std::shared_ptr<ZQCFrsReplyView> replyView_;
    std::shared_ptr<ui::Button> managerBtn_;
    std::shared_ptr<ZQCFrsDataItem> contentData_;
    std::shared_ptr<ZQCFrsBarInfo> barInfo_;
    std::weak_ptr<ui::ViewController> fromViewController_;
    std::weak_ptr<ZQCFrsCellDelegate> delegate_;
    int64_t rowIndex_ = 0;
    bool bageClicked_ = false;
};
