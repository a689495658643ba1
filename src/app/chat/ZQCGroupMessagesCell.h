#pragma once

#include "platform/ui/controls/MenuController.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZQCGroupBubbleView;
class ZQCIMMsgItem;
class ZQCImageView;
namespace base {
class ObserverToken;
}
namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
class TableView;
class ViewController;
} // namespace ui

// One row of the chat table: a bubble made for one media kind, the time
// stamp above it (only in cells made with one), the share-source tail under
// pictures and forum shares, and the long-press menu. It never acts on the
// message itself: menu actions are posted as ZQCIMChatNotifications.
// Main thread.
class ZQCGroupMessagesCell : public ui::TableViewCell,
                             public ui::MenuActionTarget,
                             public ui::GestureRecognizerDelegate {
public:
    // Menu actions.
    static constexpr const char* kCopyAction = "copy:";
    static constexpr const char* kAtAction = "at:";
    static constexpr const char* kTranslateAction = "translateToText:";
    static constexpr const char* kDeleteAction = "deleteIt:";
    static constexpr const char* kSwitchEarPhoneAction = "doSwitchEarPhone:";
    // The time stamp's share of a row, and a voice clip's longest length
    // that can still be turned into text.
    static constexpr double kTimestampHeight = 38;
    static constexpr int64_t kLongestTranslatedVoice = 55;

    static std::shared_ptr<ZQCGroupMessagesCell>
    initWithBubbleHasTimestamp(bool hasTimestamp, const std::string& reuseIdentifier, int32_t mediaType);
    ~ZQCGroupMessagesCell() override;

    // The table side of the chat screen. The reuse identifier of a row of
    // `mediaType` by the style (1 own message) and the time flag; nothing for
    // a kind without a bubble.
    static std::optional<std::string> identifierForKind(int32_t mediaType, int32_t style, bool hasTimestamp);
    // The row's whole height from the bubble's height rules; 0 for a kind
    // without a bubble.
    static double rowHeight(const ZQCIMMsgItem* item, int32_t style);
    // A reused or new cell bound to the item, its time text set when the
    // item shows one; a kind without a bubble gets a blank cell.
    static std::shared_ptr<ZQCGroupMessagesCell> cellForRow(ui::TableView& table,
                                                            const std::shared_ptr<ZQCIMMsgItem>& item, int32_t style,
                                                            const std::string& timestamp,
                                                            const std::weak_ptr<ui::ViewController>& delegate);
    // 30 when a picture or forum share carries a share source, else 0.
    static double tailHeight(const ZQCIMMsgItem* item);

    // The chat screen that made the cell; the tail's link opens from it.
    std::shared_ptr<ui::ViewController> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ui::ViewController> delegate) { delegate_ = std::move(delegate); }
    int32_t type() const { return type_; }
    // Skips the next binding once (set before a partial reload).
    bool isForbiddenRefresh() const { return isForbiddenRefresh_; }
    void setIsForbiddenRefresh(bool forbidden) { isForbiddenRefresh_ = forbidden; }
    const std::shared_ptr<ZQCIMMsgItem>& cellData() const { return cellData_; }
    const std::shared_ptr<ZQCGroupBubbleView>& bubbleView() const { return bubbleView_; }
    const std::shared_ptr<ui::Label>& timestampLabel() const { return timestampLabel_; }
    const std::shared_ptr<ui::ImageView>& timestampView() const { return timestampView_; }
    const std::shared_ptr<ZQCImageView>& shareIcon() const { return shareIcon_; }
    const std::shared_ptr<ui::Label>& shareLabel() const { return shareLabel_; }
    const std::shared_ptr<ui::ImageView>& shareBackGround() const { return shareBackGround_; }

    void setTimestamp(const std::string& text);
    void setData(const std::shared_ptr<ZQCIMMsgItem>& item);

    // Handed on to the bubble.
    void showResendButton();
    void hiddenResendButton();
    void showIndicatorView();
    void hiddenIndicatorView();
    void showDelivery();
    void showRead();

    void bindTail(const ZQCIMMsgItem* item);
    void tailClick();

    // The menu.
    void handleLongPress(ui::GestureRecognizer& recognizer);
    bool canBecomeFirstResponder() const override { return true; }
    bool canAt() const;
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;
    void copy();
    void at();
    void translateToText();
    void deleteIt();
    void doSwitchEarPhone();
    void menuWillShow();
    void menuWillHide();

    // A press on an avatar or a picture keeps to that view's own gestures.
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

protected:
    ZQCGroupMessagesCell(const std::string& reuseIdentifier, int32_t mediaType);

private:
    std::shared_ptr<ZQCGroupMessagesCell> self() {
        return std::static_pointer_cast<ZQCGroupMessagesCell>(sharedView());
    }
    void setUp(bool hasTimestamp);
    void setUpTail();
    void postWithItem(const char* name) const;

    std::weak_ptr<ui::ViewController> delegate_;
    int32_t type_ = 0;
    bool isForbiddenRefresh_ = false;
    std::shared_ptr<ZQCIMMsgItem> cellData_;
    std::shared_ptr<ZQCGroupBubbleView> bubbleView_;
    std::shared_ptr<ui::Label> timestampLabel_;
    std::shared_ptr<ui::ImageView> timestampView_;
    std::shared_ptr<ZQCImageView> shareIcon_;
    std::shared_ptr<ui::Label> shareLabel_;
    std::shared_ptr<ui::ImageView> shareBackGround_;
    std::shared_ptr<base::ObserverToken> menuShowToken_;
    std::shared_ptr<base::ObserverToken> menuHideToken_;
};
