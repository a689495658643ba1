#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <string>

class ZQCPrizeItem;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The festival prize card (260 x 260) of a group chat's lucky draw: a prize
// to claim (type 1), a virtual item (type 2: sub types 1 nothing more, 2 an
// emoticon pack to download, 3 a re-sign card, 4 a magic egg), a prize with
// nothing further (3), a greeting couplet (4), and for anything else, or no
// prize, the fixed festival greeting. Its two buttons only call back; the
// owner decides what they do. refreshUI() changes only what the prize's
// kind names, the rest keeps the previous layout. Main thread.
class ZQCSpringFestivalView : public ui::View {
public:
    static constexpr double kCardSize = 260;
    static constexpr long kGotoButtonTag = 200;
    static constexpr const char* kDefaultLucky = "哎呦喂，你真是太幸运了！";
    static constexpr const char* kDefaultLeadIn = "恭喜你获得";
    static constexpr const char* kMoreEggsTip = "附近群组砸蛋可获得更多额外奖品哦";
    static constexpr const char* kKnownTitle = "我知道了";
    static constexpr const char* kFestivalTopLine = "Zequa恭贺吉祥年";
    static constexpr const char* kFestivalBottomLine = "骏马迎接如意春";

    static std::shared_ptr<ZQCSpringFestivalView> create(const ui::Rect& frame);

    const std::shared_ptr<ZQCPrizeItem>& prizeItem() const { return prizeItem_; }
    void setPrizeItem(std::shared_ptr<ZQCPrizeItem> item) { prizeItem_ = std::move(item); }
    void setCancelPrizeBlock(std::function<void()> block) { cancelPrizeBlock_ = std::move(block); }
    void setGotoPrizeBlock(std::function<void()> block) { gotoPrizeBlock_ = std::move(block); }

    // Lays the card out for its prize: the texts first, then its kind's layout.
    void refreshUI();
    void preparePrizeInfo();
    // The buttons' actions; each calls its block when one is set.
    void onCancelPrize();
    void onGotoPrize();

    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::ImageView>& springFestivalImageView() const { return springFestivalImageView_; }
    // The couplet lines, made on first use.
    const std::shared_ptr<ui::Label>& springTopLine();
    const std::shared_ptr<ui::Label>& springBottomLine();
    bool hasCoupletLines() const { return springTopLine_ != nullptr; }
    const std::shared_ptr<ui::Label>& luckyLabel() const { return luckyLabel_; }
    const std::shared_ptr<ui::Label>& prizeLabel() const { return prizeLabel_; }
    const std::shared_ptr<ui::Label>& prizeResultLabel() const { return prizeResultLabel_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::View>& separatorLine() const { return separatorLine_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& gotoButton() const { return gotoButton_; }

protected:
    explicit ZQCSpringFestivalView(const ui::Rect& frame);

private:
    void setupUI();
    void setBanner(const char* imageKey, bool greeting);
    void showPrizeLine(bool shown);
    void showTip(const char* text);
    void twoButtons(const char* cancelTitle, const char* gotoTitle);
    void oneWideButton();
    void setCardHeight(double height);

    std::shared_ptr<ZQCPrizeItem> prizeItem_;
    std::function<void()> cancelPrizeBlock_;
    std::function<void()> gotoPrizeBlock_;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::shared_ptr<ui::ImageView> springFestivalImageView_;
    std::shared_ptr<ui::Label> springTopLine_;
    std::shared_ptr<ui::Label> springBottomLine_;
    std::shared_ptr<ui::Label> luckyLabel_;
    std::shared_ptr<ui::Label> prizeLabel_;
    std::shared_ptr<ui::Label> prizeResultLabel_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::View> separatorLine_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> gotoButton_;
};
