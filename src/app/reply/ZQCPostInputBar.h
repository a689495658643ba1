#pragma once

#include "app/composer/ZQCInputPanelInputBar.h"

#include "platform/base/Utf16.h"
#include "platform/base/Value.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class ObserverToken;
}
namespace ui {
class Button;
class ImageView;
} // namespace ui

class ZQCPlaceHolderTextView;
class ZQCPostInputBarDelegate;

// The strip at the bottom of the reply box: a text input growing from one to
// five lines, the more and emoticon buttons, the send button and four dots.
// It edits the text in units (an emoticon's markup goes whole on one
// backspace), refuses an eleventh emoticon, asks its owner to pick friends
// when "@" is typed, and reports its height and buttons through
// ZQCPostInputBarDelegate. Main thread.
class ZQCPostInputBar : public ui::View, public ui::TextViewDelegate, public ZQCInputPanelInputBar {
public:
    static constexpr double kTopMargin = 15;
    static constexpr double kTextTop = 22;
    static constexpr double kTextHeight = 31;
    static constexpr int kMinLines = 1;
    static constexpr int kMaxLines = 5;
    static constexpr size_t kNotFound = SIZE_MAX;
    static constexpr const char* kPlaceholder = "我也说一句...";
    static constexpr const char* kTooManyEmoticonsText = "一次最多发送10个表情哦~";
    static constexpr const char* kWriteSomethingText = "写点什么吧";
    static constexpr const char* kGetBubbleNotification = "GetBubbleNotification";
    static constexpr const char* kSetBubbleNotification = "SetBubbleNotification";

    static std::shared_ptr<ZQCPostInputBar> initWithFrame(const ui::Rect& frame, uint64_t styleOptions);
    ~ZQCPostInputBar() override;

    void setStyleOptions(uint64_t options, std::optional<std::string> disableSendVoiceTip);
    void setActive(bool active) override;
    void setInputEnable(bool enable) override;
    void setContent(const std::string& text);
    void setContent(const std::string& text, bool beginEditing);
    void beginEditting() override;
    void cancelEditting();
    std::string contentString() const override;

    // Inserts an emoticon's markup at the remembered point.
    void addExpressionFlag(const std::optional<std::string>& flag);
    // The friend picker's choice: `chosen` and every listed person, by the
    // names shown. Mentions of listed persons left unchosen go.
    void atFriends(const std::vector<std::string>& chosen, const std::vector<std::string>& listed) override;
    void addAtInfo(const std::optional<std::string>& info);
    void fitNuvexInput() override;
    void cancelAtFriend() override;

    void setMoreButtonSelected(bool selected);
    void setEmoticonButtonSelected(bool selected);
    void setAllButtonsUnSelected();
    void updateDotForBubble();
    void updateDotImageForTail(bool usingTail);

    // The buttons' taps, as a touch on them gives them.
    void moreButtonTapped();
    void emoticonButtonTapped();
    void sendButtonTapped();

    std::shared_ptr<ZQCPostInputBarDelegate> delagate() const { return delagate_.lock(); }
    void setDelagate(std::weak_ptr<ZQCPostInputBarDelegate> delegate) { delagate_ = std::move(delegate); }
    bool isActived() const { return isActived_; }
    bool isPBReply() const { return isPBReply_; }
    void setIsPBReply(bool value) { isPBReply_ = value; }
    bool isPBFloor() const { return isPBFloor_; }
    void setIsPBFloor(bool value) { isPBFloor_ = value; }
    bool flagOfTextFrame() const { return flagOfTextFrame_; }
    void setFlagOfTextFrame(bool value) { flagOfTextFrame_ = value; }
    bool flagOfBgFrame() const { return flagOfBgFrame_; }
    void setFlagOfBgFrame(bool value) { flagOfBgFrame_ = value; }
    uint64_t styleOptions() const { return styleOptions_; }
    const std::optional<std::string>& disableSendVoiceTip() const { return disableSendVoiceTip_; }
    base::Utf16Range curSelectedRange() const { return curSelectedRange_; }
    void setCurSelectedRange(base::Utf16Range range) { curSelectedRange_ = range; }
    const std::optional<std::string>& beforeAtText() const { return beforeAtText_; }
    int32_t emojiCount() const { return emojiCount_; }
    double growingTextLastHeight() const { return growingTextLastHeight_; }
    bool isInputEnabled() const { return inputEnabled_; }

    const std::shared_ptr<ZQCPlaceHolderTextView>& growingTextView() const { return growingTextView_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }
    // The owner may remove a button (one page does); it stays removed.
    void removeMoreButton();
    void removeEmoticonButton();
    const std::shared_ptr<ui::Button>& emoticonButton() const { return emoticonButton_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& sendButtonExtendButton() const { return sendButtonExtendButton_; }
    const std::shared_ptr<ui::ImageView>& growingTextBgImageView() const { return growingTextBgImageView_; }
    const std::shared_ptr<ui::View>& backgroundViewNotIncludeTopMargin() const {
        return backgroundViewNotIncludeTopMargin_;
    }
    const std::shared_ptr<ui::ImageView>& dotImageForAudio() const override { return dotImageForAudio_; }
    const std::shared_ptr<ui::ImageView>& dotImageForBubble() const override { return dotImageForBubble_; }
    const std::shared_ptr<ui::ImageView>& dotImageForTail() const override { return dotImageForTail_; }
    const std::shared_ptr<ui::ImageView>& dotImageForXiaoYing() const override { return dotImageForXiaoYing_; }
    const std::shared_ptr<ui::Button>& currentSelectedBtn() const { return currentSelectedBtn_; }

    // The growing text input's callbacks.
    bool shouldChangeText(ui::TextView& view, base::Utf16Range range, const std::string& replacement) override;
    void didBeginEditing(ui::TextView& view) override;
    void didEndEditing(ui::TextView& view) override;
    void didChange(ui::TextView& view) override;
    // The input's height is about to become `height`.
    void growingTextViewWillChangeHeight(double height);

    // Whether the shared bubble list says a bubble is in use.
    static bool isUsingBubble();

protected:
    ZQCPostInputBar(const ui::Rect& frame, uint64_t styleOptions);

private:
    void setupSubviews();
    void layoutTextFrames();
    void styleSendButton();
    void replaceText(const std::string& text);
    void refreshHeight();

    bool isActived_ = false;
    bool isPBReply_ = false;
    bool flagOfTextFrame_ = false;
    bool flagOfBgFrame_ = false;
    bool isPBFloor_ = false;
    bool inputEnabled_ = true;
    uint64_t styleOptions_ = 0;
    std::optional<std::string> disableSendVoiceTip_;
    base::Utf16Range curSelectedRange_{kNotFound, 0};
    std::weak_ptr<ZQCPostInputBarDelegate> delagate_;
    std::optional<std::string> beforeAtText_;
    double growingTextLastHeight_ = 0;
    int32_t emojiCount_ = 0;

    std::shared_ptr<ZQCPlaceHolderTextView> growingTextView_;
    std::shared_ptr<ui::Button> moreButton_;
    std::shared_ptr<ui::Button> emoticonButton_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> sendButtonExtendButton_;
    std::shared_ptr<ui::Button> currentSelectedBtn_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> backgroundViewNotIncludeTopMargin_;
    std::shared_ptr<ui::ImageView> growingTextBgImageView_;
    std::shared_ptr<ui::ImageView> dotImageForAudio_;
    std::shared_ptr<ui::ImageView> dotImageForBubble_;
    std::shared_ptr<ui::ImageView> dotImageForTail_;
    std::shared_ptr<ui::ImageView> dotImageForXiaoYing_;
    std::vector<std::shared_ptr<base::ObserverToken>> observers_;
};
