#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQCInsetsLabel;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The level-and-follow strip of the member tab and the level-title page: for
// a reader who does not follow the forum the follow button "关注本吧", the
// subtitle "即可成为", the level icon and title; for one who does "我的等级",
// the icon and the title. A follow or unfollow of its forum anywhere in the
// application redraws it.
class ZQCBarOrgTitleTopView : public ui::View {
public:
    static std::shared_ptr<ZQCBarOrgTitleTopView> create(const ui::Rect& frame);

    // Run by the follow button.
    std::function<void()> attenCallBackBlock;
    // "1" followed, "0" not; anything else keeps the last follow layout.
    std::optional<std::string> isLike;
    std::optional<std::string> levelName;
    std::optional<std::string> userLevel;
    // The forum whose follows and unfollows the strip shows; none: it shows
    // none.
    std::optional<std::string> forumId;

    virtual void drawTheView();
    virtual void resetTheViewColor();
    void attentionPress();
    void attentionSuccess();
    void unAttentionSucess();

    const std::shared_ptr<ui::Button>& attentionBtn() const { return attentionBtn_; }
    const std::shared_ptr<ui::Label>& subTitleLabel() const { return subTitleLabel_; }
    const std::shared_ptr<ui::ImageView>& levelImageView() const { return levelImageView_; }
    const std::shared_ptr<ZQCInsetsLabel>& levelTitleLabel() const { return levelTitleLabel_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }

protected:
    explicit ZQCBarOrgTitleTopView(const ui::Rect& frame) : ui::View(frame) {}
    // Builds the views and starts observing follows; once owned.
    virtual void setUp();

private:
    void drawAttentionButtonColor();

    std::shared_ptr<ui::Button> attentionBtn_;
    std::shared_ptr<ui::Label> subTitleLabel_;
    std::shared_ptr<ui::ImageView> levelImageView_;
    std::shared_ptr<ZQCInsetsLabel> levelTitleLabel_;
    std::shared_ptr<ui::Label> levelLabel_;
};
