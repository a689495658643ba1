/*
 * Lays out a three by three grid of interest tiles with a title and a next button, and fills the
 * tiles when the tag request succeeds. A tapped tile opens its card over a dimming view; the
 * card's close notification removes both and replays the entrance, while a tap on the dimming view
 * just removes them. The next button decides from selectedTipCount_ whether to ask once for likes
 * or to tell the delegate to end the guide. That count comes from the tag answer until a card has
 * been opened, and from the latest card afterwards.
 */
#include "app/login/ZQCInterestSelectView.h"

#include "app/items/ZQCNewUserGuideItem.h"
#include "app/login/ZQCInterestCardLike.h"
#include "app/login/ZQCNewUserGuideInterestCard.h"
#include "app/login/ZQCNewUserGuideModel.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/LayerTransition.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

constexpr double kSelectTitleHeight = 18;
constexpr double kSelectTitleFontSize = 17;
constexpr double kTileWidth = 90;
constexpr double kTileHeight = 100;
constexpr double kTileColumnGap = 12;
constexpr double kTileRowGap = 15;
constexpr double kTilesTopGap = 16;
constexpr double kTallScreenExtra = 30;
constexpr double kNextWidth = 280;
constexpr double kNextHeight = 42;
constexpr double kNextBottomGap = 32;
constexpr double kCardDimAlpha = 0.6;
constexpr double kCardInDuration = 0.25;
constexpr int32_t kSelectStatType = 2;
// Screens at most this high lay the step out tighter.
constexpr double kSelectShortScreenHeight = 480;

bool selectShortScreen() {
    return ui::Screen::main().bounds().size.height <= kSelectShortScreenHeight;
}

} // namespace

std::shared_ptr<ZQCInterestSelectView> ZQCInterestSelectView::create(const ui::Rect& frame, bool isNewUser) {
    std::shared_ptr<ZQCInterestSelectView> view(new ZQCInterestSelectView(frame, isNewUser));
    // setUp hands out shared and weak handles to the view, so the shared_ptr has to exist first.
    view->setUp();
    return view;
}

ZQCInterestSelectView::~ZQCInterestSelectView() {
    if (userGuideModel_) {
        // The block is cleared before cancelling, so a completion raised by the cancel finds
        // nothing to call.
        userGuideModel_->setCompletionBlock({});
        userGuideModel_->cancel();
    }
}

void ZQCInterestSelectView::setUp() {
    tipImageViewArr_.reserve(10);
    initSubviews();
    userGuideModel_ = ZQCNewUserGuideModel::create();
    userGuideModel_->getNewUserGuideLable(isNewUser_);
    setNewUserGuidModelBlock();
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), ZQCNewUserGuideInterestCard::kCloseNotification, nullptr,
        [this](const base::Notification&) { disMissCardView(); });
    // A count of 1 means there is nothing to ask for: until tags arrive, the next button goes
    // straight to the delegate.
    selectedTipCount_ = 1;
}

double ZQCInterestSelectView::titleTop() const {
    return selectShortScreen() ? 20 : 45;
}

void ZQCInterestSelectView::initSubviews() {
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    auto title = ui::Label::create(ui::Rect(0, titleTop(), width, kSelectTitleHeight));
    title->setFont(ui::Font::boldSystemFont(kSelectTitleFontSize));
    title->setTextColor(ui::Color::white(1));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clear());
    title->setText(kTitle);
    title->setTag(kTitleTag);
    // Title, tiles and next button all start transparent and stay so until doAnimation runs.
    title->setAlpha(0);
    addSubview(title);
    titleLabel_ = title;

    // 294 is the grid's width: three tiles of 90 and two gaps of 12. The cast makes the halving
    // whole, so the grid starts on a whole point: a width of 375 gives 81 / 2 = 40.
    const double left = static_cast<double>(static_cast<int64_t>(width - 294) / 2);
    // On a tall screen the title ends at 45 + 18 = 63, so the rows start at 63 + 16 + 30 = 109,
    // then 224 and 339. On a short one they start at 54, 169 and 284.
    double top = title->frame().maxY() + kTilesTopGap + (selectShortScreen() ? 0 : kTallScreenExtra);
    for (int row = 0; row < 3; ++row) {
        double x = left;
        for (int column = 0; column < 3; ++column) {
            auto tile = ZQCInterestCardVeiw::create(ui::Rect(x, top, kTileWidth, kTileHeight));
            // This pointer shares ownership with the view but points at its delegate base. The
            // tile stores it weakly, so view and tiles don't keep each other alive.
            tile->setDelegate(std::shared_ptr<ZQCInterestCardVeiwDelegate>(
                base::sharedFrom(*this), static_cast<ZQCInterestCardVeiwDelegate*>(this)));
            tile->setBackgroundColor(ui::Color::clear());
            tile->setAlpha(0);
            // Relies on the tile not being in the list yet: sizes 0 to 8 give tags -2 to -10, just
            // short of the next button's -11.
            tile->setTag(kFirstTileTag - static_cast<long>(tipImageViewArr_.size()));
            addSubview(tile);
            tipImageViewArr_.push_back(tile);
            x = tile->frame().maxX() + kTileColumnGap;
        }
        top += kTileHeight + kTileRowGap;
    }

    // Placed with its top at the view's bottom edge, from where doAnimation slides it up.
    auto next = ui::Button::create(
        ui::ButtonType::Custom,
        ui::Rect(static_cast<double>(static_cast<int64_t>(width - kNextWidth) / 2), height, kNextWidth, kNextHeight));
    const ui::EdgeInsets caps{5, 5, 5, 5};
    next->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_startpage2_next_n"), caps));
    next->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_startpage2_next_s"), caps),
        ui::ControlState::Highlighted);
    next->setTitle(std::string(kNextTitle));
    next->setTitleColor(ui::Color::white(1));
    next->titleLabel()->setFont(ui::Font::systemFont(14));
    next->setAlpha(0);
    next->setTag(kNextButtonTag);
    next->addTarget(
        base::weakFrom(*this), [this](auto&&...) { clickNextButton(); }, ui::ControlEvent::TouchUpInside);
    addSubview(next);
    nextButton_ = next;

    // Only built here; ClickInterestItem adds it to the view when a card opens.
    backgroundView_ = ui::View::create(bounds());
    backgroundView_->setBackgroundColor(ui::Color::black().withAlpha(kCardDimAlpha));
    backgroundView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
        base::weakFrom(*this), [this](auto&) { interestSelectViewBackgroundHandleTap(); }));
}

void ZQCInterestSelectView::openErrorTip(bool open) {
    userGuideModel_->setShowToastOnError(open);
    userGuideModel_->setShowToastOnInternetNotAccessible(open);
}

void ZQCInterestSelectView::setNewUserGuidModelBlock() {
    // The view owns the model and the model holds this block, so a strong handle here would form a
    // cycle that keeps both alive.
    userGuideModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->onTagsAnswered();
    });
}

void ZQCInterestSelectView::onTagsAnswered() {
    if (userGuideModel_->procState() != MXPServerAPI::kSucceeded || userGuideModel_->error()) {
        // After a failed request there is nothing to choose from, so the count of 1 lets the user
        // go on without being asked.
        selectedTipCount_ = 1;
        return;
    }
    const auto& guide = userGuideModel_->userGuidItem();
    const auto tags = guide ? guide->interestLabelArr : nullptr;
    bindDataWith(tags);
    // With tags on show the count starts at 0, which makes the next button ask; a missing or empty
    // list gives 1. A new user's count stays there, while for others the loop below adds the
    // forums already liked.
    selectedTipCount_ = tags && tags->count() > 0 ? 0 : 1;
    if (isNewUser_ || !tags)
        return;
    for (const auto& entry : *tags) {
        auto tag = entry.objectAs<ZQCNewUserGuideTipItem>();
        if (!tag || !tag->cardList)
            continue;
        for (const auto& card : *tag->cardList) {
            auto forum = card.objectAs<ZQCNewUserGuideForumCardItem>();
            // Counts per card entry: a liked forum listed under two tags adds 2, which doesn't
            // matter to a test for less than 1.
            if (forum && ZQCInterestCardLike::intValue(forum->isLike) != 0)
                ++selectedTipCount_;
        }
    }
}

void ZQCInterestSelectView::bindDataWith(const std::shared_ptr<base::Array>& tags) {
    if (!tags)
        return;
    // Stops at the shorter of the two lists: twelve tags fill the nine tiles, four leave the last
    // five as they were. An entry that isn't a tag leaves its own tile unchanged and doesn't shift
    // the others.
    for (size_t i = 0; i < tags->count() && i < tipImageViewArr_.size(); ++i) {
        if (auto tag = (*tags)[i].objectAs<ZQCNewUserGuideTipItem>())
            tipImageViewArr_[i]->bindItem(tag);
    }
}

// Puts everything back to its hidden start, so that doAnimation can also be replayed after a card
// closes.
void ZQCInterestSelectView::setAnimationBeginState() {
    titleLabel_->setFrame(
        ui::Rect(titleLabel_->frame().origin.x, 0, titleLabel_->frame().size.width, kSelectTitleHeight));
    titleLabel_->setAlpha(0);
    auto nextFrame = nextButton_->frame();
    nextFrame.origin.y = bounds().size.height;
    nextButton_->setFrame(nextFrame);
    nextButton_->setAlpha(0);
    for (const auto& tile : tipImageViewArr_) {
        tile->setAlpha(0);
        tile->setTransform(ui::AffineTransform::scale(0, 0));
    }
}

void ZQCInterestSelectView::doAnimation() {
    setAnimationBeginState();
    // The strong handle is copied into each step, so the view lives until the chain ends.
    auto self = std::static_pointer_cast<ZQCInterestSelectView>(sharedView());
    auto showRow = [self](int row) {
        for (int column = 0; column < 3; ++column) {
            // The tile list is filled row by row, so row 1 takes indices 3 to 5. All nine tiles
            // must exist.
            const auto& tile = self->tipImageViewArr_[static_cast<size_t>(row * 3 + column)];
            tile->setAlpha(1);
            tile->setTransform(ui::AffineTransform::identity());
        }
    };
    // Each step starts in the completion of the one before: title, three rows, then the next
    // button, about 0.3 + 0.25 + 0.2 + 0.15 + 0.3 = 1.2 seconds in all. The completion flag is
    // ignored, so the chain goes on whatever it says.
    ui::ViewAnimation::animate(
        0.3,
        [self] {
            auto frame = self->titleLabel_->frame();
            frame.origin.y = selectShortScreen() ? 30 : 45;
            self->titleLabel_->setFrame(frame);
            self->titleLabel_->setAlpha(1);
        },
        [self, showRow](bool) {
            ui::ViewAnimation::animate(
                0.25, [showRow] { showRow(0); },
                [self, showRow](bool) {
                    ui::ViewAnimation::animate(
                        0.2, [showRow] { showRow(1); },
                        [self, showRow](bool) {
                            ui::ViewAnimation::animate(
                                0.15, [showRow] { showRow(2); },
                                [self](bool) {
                                    ui::ViewAnimation::animate(0.3, [self] {
                                        auto frame = self->nextButton_->frame();
                                        // Leaves 32 below the button: in a view 568 high its top
                                        // ends at 568 - 32 - 42 = 494.
                                        frame.origin.y = self->bounds().size.height - kNextBottomGap - kNextHeight;
                                        self->nextButton_->setFrame(frame);
                                        self->nextButton_->setAlpha(1);
                                    });
                                });
                        });
                });
        });
}

void ZQCInterestSelectView::removeCards() {
    // Walks a list taken beforehand, since removing a card changes the view's children.
    // interestCard_ still holds the last card afterwards, and clickNextButton reads its count.
    const auto subviews = this->subviews();
    for (const auto& view : subviews) {
        if (std::dynamic_pointer_cast<ZQCNewUserGuideInterestCard>(view))
            view->removeFromSuperview();
    }
}

void ZQCInterestSelectView::ClickInterestItem(const std::shared_ptr<ZQCNewUserGuideTipItem>& item, ui::Point position) {
    // Any earlier card goes first, so one card at most is on show.
    removeCards();
    interestCard_ = ZQCNewUserGuideInterestCard::create(bounds());
    interestCard_->setCardType(ZQCNewUserGuideInterestCard::cardTypeForLabelType(item->labelType));
    // Added before the card, so that it dims the tiles but lies beneath the card.
    addSubview(backgroundView_);
    interestCard_->setDataItem(item);
    addSubview(interestCard_);
    bringSubviewToFront(interestCard_);
    doAnimationFromPoint(position);
}

void ZQCInterestSelectView::doAnimationFromPoint(ui::Point) {
    // Animates the card's layer, so the card must already be created and stored in interestCard_.
    auto transition = ui::LayerTransition::create(ui::LayerTransition::kMoveIn, ui::LayerTransition::kFromTop);
    transition->setDuration(kCardInDuration);
    transition->setRemovedOnCompletion(true);
    interestCard_->layer().addAnimation(transition, "animationID");
}

void ZQCInterestSelectView::disMissCardView() {
    backgroundView_->removeFromSuperview();
    removeCards();
    // Closing through the card's notification replays the whole entrance; a tap on the dimming
    // view does not.
    doAnimation();
}

void ZQCInterestSelectView::interestSelectViewBackgroundHandleTap() {
    backgroundView_->removeFromSuperview();
    removeCards();
}

void ZQCInterestSelectView::clickNextButton() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("newUserInterestSelect", kSelectStatType);
    // Once a card has been opened, its count replaces the one worked out from the tag answer, even
    // if the card is already closed.
    if (interestCard_)
        selectedTipCount_ = interestCard_->getFollowingForumCount();
    const bool reachable = ZQCReachabilityService::sharedInstance()->netStatus() != 0;
    // Asks at most once, and only when the network is reachable. With a count of 0 the first tap
    // shows the alert and raises clickNextButtonNum_ to 1; the second tap fails the last test and
    // ends the guide.
    if (selectedTipCount_ < 1 && reachable && clickNextButtonNum_ < 1) {
        auto alert = MXPAlertView::create(kAskForLikesTitle, "", nullptr, kAskForLikesButton);
        alert->show();
        ++clickNextButtonNum_;
        return;
    }
    if (auto target = delegate())
        target->disMissNewUserGuidView();
}
