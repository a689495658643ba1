// What the panels feed back into the reply box: something to send, the
// badges, mentions, emoticons, the hug picture, the voice recorder's start
// and end, the location tip.
#include "app/reply/ZQCPbReplyView.h"

#include "app/cells/ZQCRichMediaTipView.h"
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCEmoticonShopMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonMultiAtMessageDataConfig.h"
#include "app/reply/ZQCEmoticonBubbleView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCLocationTableViewController.h"
#include "app/reply/ZQCPbReplayViewDelegate.h"
#include "app/reply/ZQCPostInputBar.h"
#include "app/richtext/ZQCXiaoYingDisplayView.h"
#include "app/reply/ZQCReplyText.h"
#include "app/reply/ZQCTailPanel.h"
#include "app/media/ZQCGifImageView.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/services/ZQCClassName.h"
#include "app/themes/ZQCBubbleTipView.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "app/items/ZQCUserItem.h"
#include "app/widgets/ZQCPeopleListItem.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

// The person search screen and the friend picker answer the box through
// this; the box owns it.
class ZQCPbReplyPickerAnswer : public ZQCPersonSearchViewControllerDelegate {
public:
    // Holds the box weakly because the box holds this object in pickerAnswer_. A picker may still
    // be open when the box is gone; its answer is then dropped.
    explicit ZQCPbReplyPickerAnswer(std::weak_ptr<ZQCPbReplyView> view) : view_(std::move(view)) {}
    void selectedPerson(const std::shared_ptr<ZQCUserItem>& person) override {
        auto view = view_.lock();
        if (!view)
            return;
        // One person becomes a list of one, so single and multiple choices share a path. A missing
        // person, or one without a display name, has nothing to write as a mention and counts as a
        // cancel.
        if (person && person->uNameShow)
            view->selectedPersons(std::vector<ZQCChosenPerson>{*person->uNameShow}, {});
        else
            view->cancelSelectedPersons();
    }
    void selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& chosen,
                         const std::vector<std::shared_ptr<ZQCUserItem>>& listed) override {
        if (auto view = view_.lock())
            view->selectedPersons(chosen, listed);
    }
    void cancelSelectedPersons() override {
        if (auto view = view_.lock())
            view->cancelSelectedPersons();
    }

private:
    std::weak_ptr<ZQCPbReplyView> view_;
};

namespace {

// Accepts null, so callers can pass parts that were never made, and leaves an already hidden view
// untouched.
void hideIfShowing(const std::shared_ptr<ui::View>& view) {
    if (view && !view->isHidden())
        view->setHidden(true);
}

} // namespace

int32_t ZQCPbReplyView::photoCount() const {
    if (!inputPanel_ || !inputPanel_->multiImageView())
        return 0;
    return inputPanel_->multiImageView()->numOfPhotos();
}

// Asks whether a picture is attached, not whether its view is visible; isShowingRorAvaImage()
// answers the second question.
bool ZQCPbReplyView::hasHugPicture() const {
    return inputPanel_ && inputPanel_->roravaImageView() && inputPanel_->roravaImageView()->roravaImage();
}

bool ZQCPbReplyView::hasVoiceClip() const {
    if (!inputPanel_ || !inputPanel_->audioRecordView())
        return false;
    const auto& recorder = *inputPanel_->audioRecordView();
    // Both the ready flag and a file are required, so a recorder that says ready but has no file
    // address counts as having no clip.
    return recorder.voiceFileReady() && recorder.amrFileUrl().has_value();
}

// Once the tool panel exists its answer is final and the text is not looked at here. Without it,
// only the bar's text counts, and blanks do not: "  " trims to an empty string, so the answer is
// false.
bool ZQCPbReplyView::isReadyToSend() const {
    if (inputPanel_)
        return inputPanel_->isReadyToSend();
    return inputBar_ && !MXPExtension::trimWhitespace(inputBar_->contentString()).empty();
}

void ZQCPbReplyView::setInputBarSendButtonState() {
    if (inputBar_)
        inputBar_->setActive(isReadyToSend());
}

// Ignores its argument and counts again from the current state, which lets roravaImageDidChange()
// reuse it. With 3 pictures and a hug picture the bar's badge says 4, while the panel's two badges
// say 3 and 1.
void ZQCPbReplyView::multiImageViewDataDidChange(ZQCMultiImageView&) {
    const int32_t pictures = photoCount();
    const bool hug = hasHugPicture();
    const int32_t count = pictures + (hug ? 1 : 0);
    // The panel's badges may be missing one by one, so null is skipped. The bar's own badge, used
    // directly below, has to exist.
    auto setShown = [](const std::shared_ptr<ui::View>& view, bool shown) {
        if (view)
            view->setHidden(!shown);
    };
    if (count < 1) {
        photoCountIconView_->setAlpha(0);
        if (inputPanel_) {
            setShown(inputPanel_->photoCountIconView(), false);
            setShown(inputPanel_->photoCountIconLabel(), false);
            setShown(inputPanel_->roravaCountIconView(), false);
            setShown(inputPanel_->roravaCountIconLabel(), false);
        }
    } else {
        photoCountIconView_->setAlpha(1);
        photoCountIconLabel_->setText(std::to_string(count));
        if (inputPanel_) {
            // Tested apart from the total: with just a hug picture the total is 1, yet the panel's
            // picture badge stays hidden because pictures is 0.
            setShown(inputPanel_->photoCountIconView(), pictures > 0);
            setShown(inputPanel_->photoCountIconLabel(), pictures > 0);
            if (inputPanel_->photoCountIconLabel())
                inputPanel_->photoCountIconLabel()->setText(std::to_string(pictures));
            setShown(inputPanel_->roravaCountIconView(), hug);
            setShown(inputPanel_->roravaCountIconLabel(), hug);
            if (inputPanel_->roravaCountIconLabel())
                inputPanel_->roravaCountIconLabel()->setText("1");
        }
    }
    setInputBarSendButtonState();
}

// Runs both when a clip becomes ready and when it goes away. The button is recomputed last, after
// the badge and the remembered clip match the new state.
void ZQCPbReplyView::recordedVoiceFileReady(bool ready) {
    voiceReadyIconView_->setAlpha(ready ? 1 : 0);
    // A new clip (or none) is not the one a kept upload belongs to.
    rememberVoiceClip();
    setInputBarSendButtonState();
}

void ZQCPbReplyView::onRecordViewBeginRecording() {
    if (auto owner = delegate())
        owner->hasRecording();
}

void ZQCPbReplyView::onRecordViewEndRecording() {
    if (auto owner = delegate())
        owner->hasRecorded();
}

// Without an owner to object, the voice tool is allowed; an owner that is present has the final
// say.
bool ZQCPbReplyView::zqcInputPanelShouldRespondVoice(ZQCInputPanel&) {
    auto owner = delegate();
    return !owner || owner->zqcPbReplyViewShouldRespondVoice(*this);
}

void ZQCPbReplyView::zqcInputPanelLeavesWithInput() {
    if (auto owner = delegate())
        owner->leaveWithInput();
}

// The functions capture no box, so the panel can keep them without prolonging the box's life. The
// tail panel is returned as a plain view, so the receiver need not know its type.
ZQCInputPanelScreens ZQCPbReplyView::inputPanelScreens() {
    ZQCInputPanelScreens screens;
    screens.makeTailPanel = [](const ui::Rect& frame, const std::shared_ptr<ui::ViewController>& father,
                               std::function<void(bool)> inUse) -> std::shared_ptr<ui::View> {
        auto tails = ZQCTailPanel::create(frame);
        tails->setParentViewController(father);
        tails->setTailPanelBlock(std::move(inUse));
        return tails;
    };
    // The panel hands back a plain view, so the cast finds the tail panel again; a view of another
    // type is ignored.
    screens.showTailView = [](ui::View& view) {
        if (auto* tails = dynamic_cast<ZQCTailPanel*>(&view))
            tails->showTailView();
    };
    screens.pushLocationViewController = &ZQCLocationTableViewController::pushLocationViewController;
    return screens;
}

// The same path serves a choice made in the tool panel and one made through the tip itself. Before
// setupLocationTip() has run there is no tip, and the news is dropped.
void ZQCPbReplyView::needShowLocation(bool show, const std::shared_ptr<ZQCLocationItem>& place) {
    if (locationTipView_)
        locationTipView_->resetTipWithType(show ? ZQCRichMediaTipView::kShownInReply : ZQCRichMediaTipView::kClosed,
                                           place);
}

// Opens the friend picker. Open panels are put away and the owner is told before the request goes
// out, so the picker does not appear over an open panel.
void ZQCPbReplyView::zqcPostInputBarShouldShowAtViewController(ZQCPostInputBar&, bool show) {
    if (!show)
        return;
    // The sub-panels are hidden one by one as well as the panel around them. Hiding just the
    // container would leave them marked as visible, and they would show again with it.
    if (inputPanel_) {
        hideIfShowing(inputPanel_->audioRecordView());
        hideIfShowing(inputPanel_->xiaoYingDisplayView());
        hideIfShowing(inputPanel_->multiImageView());
    }
    hideIfShowing(emoticonPanel_);
    hideIfShowing(inputPanel_);
    if (inputPanel_)
        hideIfShowing(inputPanel_->roravaImageView());
    if (auto owner = delegate())
        owner->leaveWithInput();
    // The text goes along only if it holds an '@': "@Ann hi" is passed to the picker, while "hi"
    // becomes an absent value.
    const std::string text = inputBar_->contentString();
    auto config = ZQCPersonMultiAtMessageDataConfig::buildWithFatherViewController(
        fatherViewController(), "选择联系人",
        text.find('@') != std::string::npos ? std::optional<std::string>(text) : std::nullopt, pickerAnswer(), 2);
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCPersonMultiAtMessageDataConfig::kOpenCommand, base::Value(config)));
}

void ZQCPbReplyView::linkEmoticonPanel() {
    // The shop knows the reply box as source 1.
    constexpr int64_t kShopSource = 1;
    // The blocks are stored in the emoticon panel, which the box owns; a strong reference to the
    // box would keep both alive for good.
    auto weak = base::weakFrom(*this);
    // Looked up at each tap rather than once, so a change of the owner's screen is followed. It
    // yields null when the box, the screen or its navigation controller is gone.
    const auto navigation = [weak]() -> std::shared_ptr<ui::NavigationController> {
        auto self = weak.lock();
        auto owner = self ? self->fatherViewController() : nullptr;
        return owner ? owner->navigationController() : nullptr;
    };
    emoticonPanel_->setEmoticonStoreTapBlock([navigation] {
        MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCEmoticonShopMessageDataConfig::kOpenCommand,
            base::Value(ZQCEmoticonShopMessageDataConfig::buildWithNavigationController(navigation(), kShopSource))));
    });
    emoticonPanel_->setEmoticonDetailBlock([navigation](const std::string& packId) {
        MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCEmojiDetailMessageDataConfig::kOpenCommand,
            base::Value(ZQCEmojiDetailMessageDataConfig::buildWithNavigationController(navigation(), packId))));
    });
}

// Made on first use and then reused, so repeated pickers answer through the same object.
std::shared_ptr<ZQCPersonSearchViewControllerDelegate> ZQCPbReplyView::pickerAnswer() {
    if (!pickerAnswer_)
        pickerAnswer_ =
            std::make_shared<ZQCPbReplyPickerAnswer>(std::static_pointer_cast<ZQCPbReplyView>(sharedView()));
    return pickerAnswer_;
}

void ZQCPbReplyView::selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& chosen,
                                     const std::vector<std::shared_ptr<ZQCUserItem>>& listed) {
    if (!chosen || chosen->empty()) {
        cancelSelectedPersons();
        return;
    }
    // The names go into the text first. Editing, the draft update and the button state come after,
    // so they work with the text that already has the mentions.
    inputBar_->atFriends(ZQCChosenPersonNames(*chosen), ZQCListedPersonNames(listed));
    inputBar_->beginEditting();
    onUpdateReplyCache();
    setInputBarSendButtonState();
}

void ZQCPbReplyView::cancelSelectedPersons() {
    inputBar_->fitNuvexInput();
    inputBar_->cancelAtFriend();
    setInputBarSendButtonState();
}

void ZQCPbReplyView::selectEmoticonWithSymbol(const std::string& symbol) {
    inputBar_->addExpressionFlag(symbol);
}

// An emoticon with details enters the text by its title, through the same call as a plain symbol.
void ZQCPbReplyView::selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) {
    if (info)
        inputBar_->addExpressionFlag(info->emotionTitle);
}

void ZQCPbReplyView::showBubbleViewAtPoint(ui::Point point, const std::string& imagePath) {
    // Clears the previous bubble first, so moving over the emoticons leaves one preview on screen
    // at a time.
    removeBubbleImageView();
    auto father = fatherViewController();
    if (!father)
        return;
    // The point is the bubble's top left corner in the coordinates of the owner's view, to which
    // it is added. The 90 wide preview at x = 10 leaves 10 on the right as well: 110 - 10 - 90. If
    // no preview can be made, the bubble appears empty.
    auto bubble = ZQCEmoticonBubbleView::create({point.x, point.y, 110, 120});
    if (auto preview = ZQCGifImageView::getZQCGifImageViewWithContentPath(imagePath, {10, 5, 90, 90}))
        bubble->addSubview(preview);
    father->view()->addSubview(bubble);
}

void ZQCPbReplyView::removeBubbleImageView() {
    auto father = fatherViewController();
    if (!father)
        return;
    // A copy of the list, because removing a view changes the parent's own list while the loop
    // runs. Bubbles are found by type, as no pointer to them is kept.
    const auto subviews = father->view()->subviews();
    for (const auto& view : subviews) {
        if (std::dynamic_pointer_cast<ZQCEmoticonBubbleView>(view))
            view->removeFromSuperview();
    }
}

void ZQCPbReplyView::deleteEmoticon() {
    // No value means there was nothing to delete; text and caret then stay as they are.
    const auto changed = ZQCReplyText::deleteLastUnit(inputBar_->contentString());
    if (!changed)
        return;
    inputBar_->setContent(*changed);
    auto text = inputBar_->growingTextView();
    // The caret goes to the end, counted in UTF-16 units and not in bytes: for "a" and an emoji
    // outside the basic plane that is 1 + 2 = 3. The bar keeps a selection of its own, so it is
    // given the new one too.
    text->setSelectedRange({base::utf16Length(*changed), 0});
    inputBar_->setCurSelectedRange(text->selectedRange());
    setInputBarSendButtonState();
}

// Picture and text are both required; with either missing nothing is attached. The kit's screen is
// closed in both cases, which is why the cancel path runs at the end.
void ZQCPbReplyView::postKitControllerDidReturn(const std::shared_ptr<const ui::Image>& image,
                                                const std::string& content) {
    if (image && !content.empty()) {
        makeInputPanel();
        auto& hug = inputPanel_->loadRoravaImageView();
        hug->setRoravaString(content);
        hug->setRoravaImage(image);
        inputPanel_->loadRoravaDisplayView();
    }
    postKitControllerDidCancel();
}

void ZQCPbReplyView::postKitControllerDidCancel() {
    auto father = fatherViewController();
    if (auto navigation = father ? father->navigationController() : nullptr)
        navigation->popViewController(true);
}

// With a picture tray the full recount covers both kinds. Without one, the hug picture is the only
// thing to count, so the bar's badge is 1 or gone.
void ZQCPbReplyView::roravaImageDidChange(bool shown) {
    if (inputPanel_ && inputPanel_->multiImageView())
        multiImageViewDataDidChange(*inputPanel_->multiImageView());
    else {
        const bool hug = hasHugPicture();
        photoCountIconView_->setAlpha(hug ? 1 : 0);
        photoCountIconLabel_->setText(hug ? "1" : "");
        setInputBarSendButtonState();
    }
    if (inputPanel_ && inputPanel_->roravaImageView())
        inputPanel_->roravaImageView()->setHidden(!shown);
}

bool ZQCPbReplyView::isShowingRorAvaImage() const {
    return inputPanel_ && inputPanel_->roravaImageView() && !inputPanel_->roravaImageView()->isHidden();
}

void ZQCPbReplyView::showPromptWithString(const std::string& text) {
    ZQCProgressHUD::showSuccessWithStatus(text);
}

void ZQCPbReplyView::zqcPostInputBarDidBeginEditing(ZQCPostInputBar&) {
    isEditing_ = true;
    auto father = fatherViewController();
    // Pages are told apart by class name, so renaming one of these classes would change where the
    // tip shows. A missing screen gives an empty name, which matches neither, and the tip is still
    // scheduled.
    const std::string owner = father ? ZQCClassName(*father) : std::string();
    if (owner == "FloorViewController" || owner == "ZQCPersonMessageViewController" || bubbleTipView_)
        return;
    auto weak = base::weakFrom(*this);
    base::RunLoop::main().performAfter(kBubbleTipDelay, [weak] {
        // Editing may have begun again within the delay: one tip only.
        if (auto self = weak.lock(); self && !self->bubbleTipView_)
            self->setupBubbleTipView();
    });
}

void ZQCPbReplyView::setupBubbleTipView() {
    auto father = fatherViewController();
    const double width = ZQCScreenWidth();
    const double height = ZQCScreenHeight();
    // Stored before the tip is asked whether it wants to show, so a refusal is remembered as well
    // and later edits do not try again.
    bubbleTipView_ = ZQCBubbleTipView::create({0, 0, width, height});
    bubbleTipView_->setFatherController(father);
    bubbleEndTime_ = base::UserDefaults::standard().string(ZQCBubbleTipView::kExpireDateKey);
    if (!bubbleTipView_->showTipViewWithType(ZQCBubbleTipView::kReplyView, bubbleEndTime_))
        return;

    // On a screen 667 high the triangle's bottom is at 667 - 260 - 20 = 387, or at 343 on the page
    // that takes off another 44.
    double bottom = height - 260 - 20;
    if (father && ZQCClassName(*father) == "ZQCPBViewController")
        bottom -= 44;
    // A visible emoticon button moves the triangle from 12 to 46 from the left.
    const auto& emoticon = inputBar_ ? inputBar_->emoticonButton() : nullptr;
    const double left = emoticon && !emoticon->isHidden() ? 46 : 12;
    // The triangle is placed first because the bubble's bottom edge is set to the triangle's top.
    auto& triangle = *bubbleTipView_->tipViewTriangle();
    FMExtension::setBottom(triangle, bottom);
    FMExtension::setLeft(triangle, left);
    auto& body = *bubbleTipView_->tipViewBubble();
    FMExtension::setLeft(body, 7);
    FMExtension::setBottom(body, triangle.frame().y());

    // Starts clear and 10 points low. The animation fades it in and takes the 10 back, so it ends
    // where it was laid out.
    bubbleTipView_->setAlpha(0);
    FMExtension::setTop(*bubbleTipView_, bubbleTipView_->frame().y() + 10);
    if (father)
        father->view()->addSubview(bubbleTipView_);
    auto tip = bubbleTipView_;
    ui::ViewAnimation::animate(0.3, [tip] {
        tip->setAlpha(1);
        FMExtension::setTop(*tip, tip->frame().y() - 10);
    });
}

void ZQCPbReplyView::zqcPostInputBarTextViewDidChange(ZQCPostInputBar&) {
    setInputBarSendButtonState();
    // Typing fades the tip once: after that its alpha is 0 and further changes skip this. The tip
    // stays in the view tree and in the member.
    if (bubbleTipView_ && bubbleTipView_->superview() && !bubbleTipView_->isHidden() && bubbleTipView_->alpha() > 0) {
        auto tip = bubbleTipView_;
        ui::ViewAnimation::animate(0.5, [tip] { tip->setAlpha(0); });
    }
}

void ZQCPbReplyView::setupLocationTip() {
    auto father = fatherViewController();
    if (!locationTipView_) {
        // The strip ends where the box begins: with the box at y = 600 it covers 570 to 600. It is
        // built once, hidden, and keeps this place until something moves it.
        locationTipView_ = ZQCRichMediaTipView::create({0, frame().y() - 30, static_cast<double>(ZQCScreenWidth()), 30},
                                                       ZQCRichMediaTipView::kReplyStrip);
        locationTipView_->setHidden(true);
        auto weak = base::weakFrom(*this);
        locationTipView_->setLocationBlock([weak] {
            if (auto self = weak.lock())
                self->onTipTapped();
        });
    }
    // Outside the test above, so calling this again puts the existing strip back on the owner's
    // current screen.
    if (father)
        father->view()->addSubview(locationTipView_);
}

void ZQCPbReplyView::onTipTapped() {
    ZQCRichMediaManager::sharedInstance()->checkLocationStatus();
    auto father = fatherViewController();
    auto weak = base::weakFrom(*this);
    ZQCLocationTableViewController::pushLocationViewController(
        father ? father->navigationController() : nullptr,
        [weak](bool show, const std::shared_ptr<ZQCLocationItem>& place) {
            // The picker can outlast the box, so both answers lock it first and do nothing once it
            // is gone.
            if (auto self = weak.lock())
                self->needShowLocation(show, place);
        },
        [weak] {
            auto self = weak.lock();
            if (auto owner = self ? self->delegate() : nullptr)
                owner->leaveWithInput();
        });
}
