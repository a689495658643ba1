/*
 * Lays out a card with a header and a body, then fills both from one tag item. The card type must
 * be set before setDataItem(), which hands it to the list controller and uses it to pick the
 * header picture and the body. The grid is built here from tiles, while the other kinds show the
 * list controller's view. Likes from the tiles are summed in the card and added to the
 * controller's own count when asked.
 */
#include "app/login/ZQCNewUserGuideInterestCard.h"

#include "app/items/ZQCNewUserGuideTipItem.h"
#include "app/login/ZQCInterestCardImageItemView.h"
#include "app/login/ZQCInterestCardLike.h"
#include "app/login/ZQCInterestCardTableViewController.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr int64_t kCardRankingKind = 1;
constexpr int64_t kCardForumKind = 2;
constexpr int64_t kCardGridKind = 3;
constexpr double kCloseSide = 41;
constexpr double kGridGap = 11;

std::shared_ptr<ui::Label> cardHeaderLabel(const ui::Rect& frame, double size, double alpha) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(ui::Color::white(1, alpha));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

// setUp() runs after the shared pointer exists because it takes a weak reference to the card.
std::shared_ptr<ZQCNewUserGuideInterestCard> ZQCNewUserGuideInterestCard::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCNewUserGuideInterestCard> card(new ZQCNewUserGuideInterestCard(frame));
    card->setUp();
    return card;
}

// For example "1" gives 1, "3" gives 3, "7" gives 2 and "-4" gives 0. With 0 the card shows its
// texts but neither header picture nor forums.
int64_t ZQCNewUserGuideInterestCard::cardTypeForLabelType(const std::optional<std::string>& labelType) {
    const auto type = ZQCInterestCardLike::intValue(labelType);
    if (type == kCardRankingKind || type == kCardGridKind)
        return type;
    return type > 0 ? kCardForumKind : 0;
}

void ZQCNewUserGuideInterestCard::setUp() {
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    topView_ = ui::View::create(ui::Rect(0, 0, width, kTopHeight));
    topBackgroundImageView_ = ui::ImageView::create(ui::Rect(0, 0, width, kTopHeight));
    topView_->addSubview(topBackgroundImageView_);
    tagNameLabel_ = cardHeaderLabel(ui::Rect(0, 38, width, 20), 20, 1);
    topView_->addSubview(tagNameLabel_);
    tagDescLabel_ = cardHeaderLabel(ui::Rect(0, 64, width, 12), 12, 0.5);
    topView_->addSubview(tagDescLabel_);
    closeButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect(width - kCloseSide, 0, kCloseSide, kCloseSide));
    closeButton_->setImage(ZQCSkinImage::imageForKey("icon_startpage2_card_close"));
    // The card owns this button, so a strong reference to the card in the action would form a
    // cycle and keep both alive.
    closeButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { dismissCard(); }, ui::ControlEvent::TouchUpInside);
    topView_->addSubview(closeButton_);
    addSubview(topView_);

    bottomView_ = ui::View::create(ui::Rect(0, kTopHeight, width, height - kTopHeight));
    bottomBackgroundImageView_ = ui::ImageView::create(bottomView_->bounds());
    bottomBackgroundImageView_->setImage(MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey("bg_startpage2_down"), {5, 15, 15, 15}));
    bottomView_->addSubview(bottomBackgroundImageView_);
    addSubview(bottomView_);

    // Created for every kind, also for the grid that never shows it, because setDataItem() and
    // getFollowingForumCount() use it without a check. Its view is attached only when a list is
    // loaded.
    interestCardTableViewController_ = ZQCInterestCardTableViewController::create();
    interestCardTableViewController_->view()->setFrame(ui::Rect(0, 0, width, height - kTopHeight));
}

// A null item is stored, but what the card already displays stays as it was.
void ZQCNewUserGuideInterestCard::setDataItem(const std::shared_ptr<ZQCNewUserGuideTipItem>& item) {
    tagItem_ = item;
    interestCardTableViewController_->setCardType(cardType_);
    if (tagItem_)
        loadCardData();
}

// Needs a non-null tagItem_, which setDataItem() checks. A missing name or description clears its
// label.
void ZQCNewUserGuideInterestCard::loadCardData() {
    tagNameLabel_->setText(tagItem_->labelName.value_or(""));
    tagDescLabel_->setText(tagItem_->labelDesc.value_or(""));
    const char* header = nullptr;
    if (cardType_ == kCardGridKind)
        header = "bg_startpage2_card_red_up";
    else if (cardType_ == kCardForumKind)
        header = "bg_startpage2_card_orange_up";
    else if (cardType_ == kCardRankingKind)
        header = "bg_startpage2_card_blue_up";
    if (!header)
        return;
    topBackgroundImageView_->setImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(header), {15, 15, 5, 15}));
    // Keeps the stretched picture behind the two labels and the close button.
    topView_->sendSubviewToBack(topBackgroundImageView_);
    if (cardType_ == kCardGridKind) {
        setupItemViewWithArray(tagItem_->cardList);
        return;
    }
    bottomView_->addSubview(interestCardTableViewController_->view());
    interestCardTableViewController_->setDataSourceArray(tagItem_->cardList);
}

void ZQCNewUserGuideInterestCard::setupItemViewWithArray(const std::shared_ptr<base::Array>& forums) {
    if (!forums)
        return;
    // The 44 points are four gaps of 11: one at each edge and two between the three columns. The
    // division is on integers, so tiles have whole sides: width 320 gives 276 / 3 = 92, and width
    // 375 gives 331 / 3 = 110.
    const double side = static_cast<double>(static_cast<int64_t>(bounds().size.width - 44) / 3);
    size_t i = 0;
    for (const auto& entry : *forums) {
        auto forum = entry.objectAs<ZQCNewUserGuideForumCardItem>();
        // An entry of another type is skipped before the index advances, so it leaves no hole in
        // the grid.
        if (!forum)
            continue;
        // With side 92 the fifth tile (i = 4) is in column 1 of row 1, so x and y are both 103 +
        // 11 = 114.
        const double x = (side + kGridGap) * static_cast<double>(i % 3) + kGridGap;
        const double y = (side + kGridGap) * static_cast<double>(i / 3) + kGridGap;
        ++i;
        auto item = ZQCInterestCardImageItemView::create(ui::Rect(x, y, side, side));
        item->setUserInteractionEnabled(true);
        item->setContentMode(ui::ContentMode::Center);
        item->setCardItem(forum);
        item->layoutUI();
        // The tile sits in the card's own view tree, so its callback holds the card weakly. The
        // value is added with its sign, so a negative one lowers the count.
        item->setInterestCardImageItemViewBlock([weak = base::weakFrom(*this)](int32_t value) {
            if (auto self = weak.lock())
                self->followingForumCount_ += value;
        });
        bottomView_->addSubview(item);
    }
}

int32_t ZQCNewUserGuideInterestCard::getFollowingForumCount() const {
    return interestCardTableViewController_->followingForumCount() + followingForumCount_;
}

void ZQCNewUserGuideInterestCard::dismissCard() {
    // Removal may drop the last other reference; this one keeps the card, and the button whose
    // action is running, alive until the method returns.
    auto keep = sharedView();
    removeFromSuperview();
    base::NotificationCenter::defaultCenter().post(kCloseNotification);
}
