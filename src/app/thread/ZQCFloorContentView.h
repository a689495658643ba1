#pragma once

#include "app/richtext/MZQRichTextViewDelegate.h"

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class MZQCFloorContentViewDelegate;
class ZQCBelow7RichTextView;
class ZQCFloorItem;

// One reply inside a floor: its laid-out text (which starts with the author's
// name as a mention), the thread-author icon after the name, the reply time
// after the last line, and the manager button (moderate, delete or mute).
// The floor page puts one in every reply row and the thread page's floor
// cell stacks several; the view lays out and reports taps, its owner decides
// what they do. Reused from reply to reply. Main thread.
class ZQCFloorContentView : public ui::View, public MZQRichTextViewDelegate {
public:
    // A link ("url", the address) or a mention ("at", the user id).
    using ClickBlock = std::function<void(const base::Value& value, const std::string& kind)>;
    // The manager button, with the reply's id.
    using ManagerBlock = std::function<void(const std::string& replyId)>;

    static constexpr double kManagerButtonSize = 36;
    static constexpr double kTimeFontSize = 12;

    static std::shared_ptr<ZQCFloorContentView> create(const ui::Rect& frame = {});
    ~ZQCFloorContentView() override;

    // Shows `reply` (prepared by the floor model) and sets the view's height.
    void setFloorCellData(const std::shared_ptr<ZQCFloorItem>& reply);
    void managerClick();

    const std::shared_ptr<ZQCFloorItem>& floorItem() const { return floorItem_; }
    const std::shared_ptr<ZQCBelow7RichTextView>& iRichTextView() const { return iRichTextView_; }
    const std::shared_ptr<ui::Label>& replyTime() const { return replyTime_; }
    const std::shared_ptr<ui::ImageView>& floorOwnerIcon() const { return floorOwnerIcon_; }
    const std::shared_ptr<ui::Button>& floorManagerButton() const { return floorManagerButton_; }

    void setFloorClickBlock(ClickBlock block) { floorClickBlock_ = std::move(block); }
    void setFloorForumManagerReturn(ManagerBlock block) { floorForumManagerReturn_ = std::move(block); }
    void setDelegate(std::weak_ptr<MZQCFloorContentViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // In a thread page's floor cell the text and the icon sit lower.
    bool isPBFloorCell() const { return isPBFloorCell_; }
    void setIsPBFloorCell(bool value) { isPBFloorCell_ = value; }
    // The present user started the thread.
    bool isFloorOwner() const { return isFloorOwner_; }
    void setIsFloorOwner(bool value) { isFloorOwner_ = value; }
    // The present user manages the forum.
    bool isManager() const { return isManager_; }
    void setIsManager(bool value) { isManager_ = value; }
    // The owner's index for this view; the view never reads it.
    int64_t floorAndFloorNum() const { return floorAndFloorNum_; }
    void setFloorAndFloorNum(int64_t value) { floorAndFloorNum_ = value; }

    // The width of the voice bubble of a clip that long, as the rich text
    // draws it after the last line.
    static double voiceBubbleWidth(int64_t milliseconds);

    // Rich-text taps.
    uint32_t answeredMessages() const override { return kClickUrl | kClickAtObject; }
    void clickUrl(const std::string& url, const Record& ext) override;
    void clickAtObject(const base::Value& uid) override;

    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

protected:
    explicit ZQCFloorContentView(const ui::Rect& frame);

private:
    void layoutUI();
    void updateManagerButton(bool mine);
    void placeOwnerIcon(const ZQCFloorItem& reply);
    void placeReplyTime(const ZQCFloorItem& reply);
    void placeManagerButton();

    std::shared_ptr<ZQCFloorItem> floorItem_;
    std::shared_ptr<ZQCBelow7RichTextView> iRichTextView_;
    std::shared_ptr<ui::Label> replyTime_;
    std::shared_ptr<ui::ImageView> floorOwnerIcon_;
    std::shared_ptr<ui::Button> floorManagerButton_;
    ClickBlock floorClickBlock_;
    ManagerBlock floorForumManagerReturn_;
    std::weak_ptr<MZQCFloorContentViewDelegate> delegate_;
    bool isPBFloorCell_ = false;
    bool isFloorOwner_ = false;
    bool isManager_ = false;
    int64_t floorAndFloorNum_ = 0;
};
