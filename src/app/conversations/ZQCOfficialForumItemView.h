#pragma once

#include "app/chat/ZQCIMChatCards.h"

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

class ZQCIMMsgItem;
class ZQCImageView;
namespace ui {
class Image;
class ImageView;
class Label;
} // namespace ui

// An official forum's broadcast drawn as a card: a plain text, a picture,
// one article (title, cover, summary, "查看全文") or a list of articles, and
// the closing row of the message history. The chat form sits in the chat
// with the forum account, the list form in the history, with wider margins
// and a date line. The card lays itself out for each message and takes its
// own height; taps post notifications with the message, and the screen that
// shows the card opens the link or the picture. Main thread.
class ZQCOfficialForumItemView : public ui::View, public ZQCIMChatOfficialForumCard {
public:
    static constexpr const char* kEnterOfficialForumMsgNotification = "kEnterOfficialForumMsgNotification";
    static constexpr const char* kEnterOfficialForumMsgPhotoNotification = "kEnterOfficialForumMsgPhotoNotification";
    static constexpr const char* kFullContentText = "查看全文";
    static constexpr const char* kNoMoreHistoryText = "已无更多历史消息";

    static std::shared_ptr<ZQCOfficialForumItemView> create(const ui::Rect& frame);

    // The display size of a picture message.
    static ui::Size getImageSize(const ZQCIMMsgItem& item);

    bool isForumChat() const { return isForumChat_; }
    const std::shared_ptr<ZQCIMMsgItem>& contentItem() const { return contentItem_; }
    int32_t msgType() const { return msgType_; }

    // ZQCIMChatOfficialForumCard
    std::shared_ptr<ui::View> cardView() override { return sharedView(); }
    void changeStyleIsForumChat(bool isForumChat) override;
    void setDataItem(const std::shared_ptr<ZQCIMMsgItem>& item, int32_t msgType) override;

    void handleOfficialForumTap();

    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::Label>& fullContentLabel() const { return fullContentLabel_; }
    const std::shared_ptr<ui::Label>& pvLabel() const { return pvLabel_; }
    const std::shared_ptr<ui::Label>& zanLabel() const { return zanLabel_; }
    const std::shared_ptr<ZQCImageView>& coverImageView() const { return coverImageView_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::View>& hotLine() const { return hotLine_; }
    const std::shared_ptr<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    const std::shared_ptr<ui::ImageView>& zanIcon() const { return zanIcon_; }

protected:
    explicit ZQCOfficialForumItemView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setupUI();
    void layoutUI();
    void reset();
    // Each returns the card's height.
    double layoutText();
    double layoutPicture();
    double layoutArticle();
    double layoutArticles();
    double layoutClosingRow();
    // The view and like counters at `top`; false when neither is above 0.
    bool layoutCounters(int64_t views, int64_t likes, const std::string& prefix, const std::string& suffix, double top);
    void setHeight(double height);

    bool isForumChat_ = true;
    std::shared_ptr<ZQCIMMsgItem> contentItem_;
    int32_t msgType_ = 0;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::Label> fullContentLabel_;
    std::shared_ptr<ui::Label> pvLabel_;
    std::shared_ptr<ui::Label> zanLabel_;
    std::shared_ptr<ZQCImageView> coverImageView_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::View> hotLine_;
    std::shared_ptr<ui::ImageView> arrowImageView_;
    std::shared_ptr<ui::ImageView> zanIcon_;
    std::shared_ptr<const ui::Image> bgFrsListSMiddle_;
};
