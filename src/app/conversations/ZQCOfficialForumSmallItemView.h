#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

class ZQCIMMsgItem;
class ZQCImageView;
namespace base {
class Dictionary;
}
namespace ui {
class Button;
class Label;
} // namespace ui

// One article of an official forum's list card: the lead article (a large
// cover with its title over it) or a further 60-point row with a
// thumbnail. A tap on it posts "kEnterOfficialForumMsgNotification" with the
// card's message and the article's index. Main thread.
class ZQCOfficialForumSmallItemView : public ui::View {
public:
    static constexpr double kLeadHeight = 160;
    static constexpr double kRowHeight = 60;

    // The form (chat or history list) is fixed at creation.
    static std::shared_ptr<ZQCOfficialForumSmallItemView> create(const ui::Rect& frame, bool isForumChat);

    const std::shared_ptr<ZQCIMMsgItem>& contentItem() const { return contentItem_; }
    void setContentItem(std::shared_ptr<ZQCIMMsgItem> item) { contentItem_ = std::move(item); }
    long itemIndex() const { return itemIndex_; }
    // The index is also the button's tag, which the tap reports.
    void setItemIndex(long index);
    bool isForumChat() const { return isForumChat_; }

    // Lays the article out as the lead (index 0) or as a further row; the
    // last article shows no divider under it.
    void bindArticle(const base::Dictionary* article, bool isLast);

    const std::shared_ptr<ZQCImageView>& smallCoverImageView() const { return smallCoverImageView_; }
    const std::shared_ptr<ZQCImageView>& smallImageView() const { return smallImageView_; }
    const std::shared_ptr<ui::Label>& smallTitleLabel() const { return smallTitleLabel_; }
    const std::shared_ptr<ui::View>& smallTitleBgView() const { return smallTitleBgView_; }
    const std::shared_ptr<ui::View>& smallLineView() const { return smallLineView_; }
    const std::shared_ptr<ui::Button>& smallBgButton() const { return smallBgButton_; }

    void handleItemPressed(ui::Button& sender);

protected:
    ZQCOfficialForumSmallItemView(const ui::Rect& frame, bool isForumChat);

private:
    void setupUI();
    void bindLead(const base::Dictionary* article);
    void bindRow(const base::Dictionary* article);

    std::shared_ptr<ZQCIMMsgItem> contentItem_;
    long itemIndex_ = 0;
    bool isForumChat_ = true;
    std::shared_ptr<ZQCImageView> smallCoverImageView_;
    std::shared_ptr<ZQCImageView> smallImageView_;
    std::shared_ptr<ui::Label> smallTitleLabel_;
    std::shared_ptr<ui::View> smallTitleBgView_;
    std::shared_ptr<ui::View> smallLineView_;
    std::shared_ptr<ui::Button> smallBgButton_;
};
