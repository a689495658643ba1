#pragma once

#include "app/login/ZQCInterestCardVeiw.h"
#include "app/login/ZQCInterestSelectViewDelegate.h"

#include "platform/ui/view/View.h"

#include <cstdint>
#include "platform/base/Value.h"

#include <memory>
#include <vector>

class ZQCNewUserGuideInterestCard;
class ZQCNewUserGuideModel;
class ZQCNewUserGuideTipItem;

// The interest step of the new-user guide: nine tag tiles under "关注我感兴
// 趣的Zequa", each opening its tag's card, and "下一步", which ends the guide
// once the user liked something (or was asked once). The tag request goes
// out as the view is made.
class ZQCInterestSelectView final : public ui::View, public ZQCInterestCardVeiwDelegate {
public:
    static constexpr const char* kTitle = "关注我感兴趣的Zequa";
    static constexpr const char* kNextTitle = "下一步";
    static constexpr const char* kAskForLikesTitle = "请关注几个兴趣吧再进入";
    static constexpr const char* kAskForLikesButton = "确认";
    static constexpr int kTileCount = 9;
    // View tags: the title, the first tile (the others follow down to -10),
    // the next button.
    static constexpr long kTitleTag = -1;
    static constexpr long kFirstTileTag = -2;
    static constexpr long kNextButtonTag = -11;

    static std::shared_ptr<ZQCInterestSelectView> create(const ui::Rect& frame, bool isNewUser);
    ~ZQCInterestSelectView() override;

    std::shared_ptr<ZQCInterestSelectViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCInterestSelectViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isNewUser() const { return isNewUser_; }
    const std::shared_ptr<ZQCNewUserGuideModel>& userGuideModel() const { return userGuideModel_; }
    const std::vector<std::shared_ptr<ZQCInterestCardVeiw>>& tipImageViewArr() const { return tipImageViewArr_; }
    int64_t selectedTipCount() const { return selectedTipCount_; }
    const std::shared_ptr<ZQCNewUserGuideInterestCard>& interestCard() const { return interestCard_; }
    int64_t clickNextButtonNum() const { return clickNextButtonNum_; }
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }

    // Both error toasts of the tag request.
    void openErrorTip(bool open);
    void doAnimation();
    void ClickInterestItem(const std::shared_ptr<ZQCNewUserGuideTipItem>& item, ui::Point position) override;
    void disMissCardView();
    void interestSelectViewBackgroundHandleTap();
    void clickNextButton();
    void bindDataWith(const std::shared_ptr<base::Array>& tags);

private:
    ZQCInterestSelectView(const ui::Rect& frame, bool isNewUser) : ui::View(frame), isNewUser_(isNewUser) {}
    void setUp();
    void initSubviews();
    void setNewUserGuidModelBlock();
    void onTagsAnswered();
    void removeCards();
    void setAnimationBeginState();
    void doAnimationFromPoint(ui::Point point);
    double titleTop() const;

    bool isNewUser_;
    std::weak_ptr<ZQCInterestSelectViewDelegate> delegate_;
    std::shared_ptr<ZQCNewUserGuideModel> userGuideModel_;
    std::vector<std::shared_ptr<ZQCInterestCardVeiw>> tipImageViewArr_;
    int64_t selectedTipCount_ = 1;
    std::shared_ptr<ZQCNewUserGuideInterestCard> interestCard_;
    int64_t clickNextButtonNum_ = 0;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::View> titleLabel_;
    std::shared_ptr<ui::View> nextButton_;
};
