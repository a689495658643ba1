// The composer's member features behind the privilege button: the member
// panel, the shared bubble list with the bubble previewed behind the text,
// the membership detour for a refused bubble, and the tail panel.
#include "app/sendthread/ZQCSendThreadViewController.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/messageconfig/ZQCSendThreadMessageDataConfig.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/reply/ZQCTailPanel.h"
#include "app/sendthread/ZQCSendThreadBubbleFormat.h"
#include "app/sendthread/ZQCSendThreadListeners.h"
#include "app/services/ZQCClassName.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/themes/ZQCBubbleTipView.h"
#include "app/themes/ZQCPbBubbleBgView.h"
#include "app/uifoundation/ZQCBaseViewController.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/TextField.h"

#include <algorithm>

namespace {

constexpr int32_t kConsumeStatType = 2;
constexpr double kComposerBubbleMargin = 14;
constexpr double kBubbleTextLeastHeight = 30;
constexpr double kTextLayoutAnimation = 0.2;
constexpr const char* kComposerForumPage = "ZQCBaOrgViewController";
// The end time the forum page keeps once the user chose a bubble here.
constexpr const char* kChosenBubbleEnd = "-1";

void logConsumeStat(const char* key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, kConsumeStatType);
}

// A missing string and an empty one both mean no bubble. doPreviewBubble needs this test because
// it sets both fields to empty when the bubble has been taken off.
bool bubbleFieldPresent(const std::optional<std::string>& text) {
    return text && !text->empty();
}

void setDotShown(const std::shared_ptr<ui::ImageView>& dot, bool shown) {
    if (dot)
        dot->setHidden(!shown);
}

} // namespace

// Only stores the opening parameters. They are used later, when finishToolBarSetup hands the
// address and format to doPreviewBubble, which may replace them.
void ZQCSendThreadViewController::takeBubbleParameters(const ZQCSendThreadMessageDataConfig& config) {
    fatherViewController_ = config.fatherViewController;
    bubbleUrl_ = config.bubbleUrl;
    bubbleFormat_ = config.bubbleFormat;
    bubbleEndTime_ = config.bubbleEndTime;
}

void ZQCSendThreadViewController::finishToolBarSetup() {
    setUPOrangeView();
    // The top area is one row high, or two when there is a prefix row. The bubble is placed below
    // this height, so it must be set before the first doPreviewBubble further down.
    heightForBubbleView_ = kRowHeight + (prefixView_ ? kRowHeight : 0);
    applyTextPlacement();
    adjustToolBarPositionWithKeyboardHeight(0, false);
    // The feedback forum offers none of these features. All seven views must exist by now, as each
    // is used without a check. The hidden privilege button also matters later: doPreviewBubble
    // lights the bubble dots only while that button is visible.
    if (isFeedbackForum()) {
        for (const auto& hidden :
             {std::static_pointer_cast<ui::View>(attButton_), std::static_pointer_cast<ui::View>(privilegeButton_),
              std::static_pointer_cast<ui::View>(dotImageViewForBubble_),
              std::static_pointer_cast<ui::View>(dotImageViewForTail_),
              std::static_pointer_cast<ui::View>(dotImageViewForAudio_),
              std::static_pointer_cast<ui::View>(xiaoYingDotImageView_),
              std::static_pointer_cast<ui::View>(roravaCountIconView_)})
            hidden->setHidden(true);
    }
    // The notification center keeps this callback, so it holds the composer weakly; a notification
    // that arrives after the composer is gone does nothing.
    std::weak_ptr<ZQCSendThreadViewController> weak =
        std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    bubbleObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCBubbleListView::kSetBubbleNotification, nullptr, [weak](const base::Notification& note) {
            if (auto composer = weak.lock())
                composer->bubbleHasBeenSet(note);
        });
    resetBubbleListView();
    // Must come before the next test, which uses bubbleTipView_ directly. When the tip is going to
    // preview a bubble itself, the opening one is not drawn here.
    setupBubbleTip();
    if (!bubbleTipView_->willPreviewBubble())
        doPreviewBubble(bubbleUrl_, bubbleFormat_, false);
}

// Lays the text view out from textPlacement_, below the line view. The right value is an offset
// added to the width, so a margin is negative: with a width of 320, left 24 and right -26, the
// text is 270 wide. Returns quietly while either view is missing, so it can be called early.
void ZQCSendThreadViewController::applyTextPlacement() {
    if (!contentView_ || !lineView_)
        return;
    const double width = view()->bounds().width();
    contentView_->setFrame({textPlacement_.left, lineView_->frame().maxY() + textPlacement_.top,
                            width - textPlacement_.left + textPlacement_.right, textPlacement_.height});
}

void ZQCSendThreadViewController::selectPrivilege() {
    logConsumeStat("consume_17");
    removeAllViews();
    // The panel is built on first use and kept. Its callbacks hold the composer weakly, since the
    // composer owns the panel and a strong reference would keep both alive.
    if (!memberPanel_) {
        memberPanel_ = ZQCMemberPanel::create(
            {0, toolbar_->frame().maxY(), view()->bounds().width(), ZQCMemberPanel::kPanelHeight});
        std::weak_ptr<ZQCSendThreadViewController> weak =
            std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
        memberPanel_->setSelectBubbleBlock([weak] {
            if (auto composer = weak.lock())
                composer->selectBubble();
        });
        memberPanel_->setSelectTailBlock([weak] {
            if (auto composer = weak.lock())
                composer->selectTail();
        });
        view()->addSubview(memberPanel_);
        // While the panel did not exist, setBubbleDotsShown and setTailDotsShown could not reach
        // its dots, so a new panel has to take their state from the list and from isUsingTail_.
        setDotShown(memberPanel_->dotImageForBubble(), ZQCBubbleListView::sharedInstance()->isUsingBubble());
        setDotShown(memberPanel_->dotImageForTail(), isUsingTail_);
    }
    resetToolbarFrame();
    adjustToolBarPositionWithKeyboardHeight(kPanelHeight, false);
    privilegeButton_->setSelected(true);
    showPanelInKeyboardPlace(memberPanel_);
}

// There is one shared bubble list, so it is bound to this composer here: its delegate, father
// controller and superview are all set anew. It starts hidden at the bottom edge, and selectBubble
// reveals it.
void ZQCSendThreadViewController::resetBubbleListView() {
    const auto bounds = view()->bounds();
    bubbleListView_ = ZQCBubbleListView::sharedInstance();
    bubbleListView_->setFrame({0, bounds.height() - kPanelHeight, bounds.width(), kPanelHeight});
    bubbleListView_->setDelegate(listeners());
    bubbleListView_->setHidden(true);
    bubbleListView_->setFatherController(std::static_pointer_cast<ui::ViewController>(base::sharedFrom(*this)));
    view()->addSubview(bubbleListView_);
}

void ZQCSendThreadViewController::selectBubble() {
    logConsumeStat("consume_18");
    removeAllViews();
    // The list is shared, and another composer's setup may have added it to its own view since.
    // Adding it again brings it back here before it is raised.
    if (bubbleListView_) {
        view()->addSubview(bubbleListView_);
        view()->bringSubviewToFront(bubbleListView_);
    } else {
        resetBubbleListView();
    }
    view()->endEditing(true);
    const auto bounds = view()->bounds();
    bubbleListView_->setFrame({0, bounds.height() - kPanelHeight, bounds.width(), kPanelHeight});
    resetToolbarFrame();
    privilegeButton_->setSelected(true);
    bubbleListView_->setHidden(false);
    bubbleListView_->refresh();
}

// Handles a choice made in the bubble list. A notification carrying some other object is ignored.
// The true asks for a scroll to the caret, unlike the first preview made during setup.
void ZQCSendThreadViewController::bubbleHasBeenSet(const base::Notification& notification) {
    if (auto chosen = notification.objectAs<ZQCBubbleItemSetData>())
        doPreviewBubble(chosen->bubbleUrl, chosen->bubbleFormat, true);
}

bool ZQCSendThreadViewController::isUsingBubble() const {
    return ZQCSendThreadBubbleFormat::isUsingBubble(bubbleUrl_, bubbleFormat_);
}

// The three getters here read the stored fields, not arguments, so bubbleUrl_ and bubbleFormat_
// must be up to date before anything is measured with them.
ui::EdgeInsets ZQCSendThreadViewController::getBubbleEdgeInsets() const {
    return ZQCSendThreadBubbleFormat::textInsets(bubbleFormat_);
}

int64_t ZQCSendThreadViewController::getBubbleImgMinHeight() const {
    return ZQCSendThreadBubbleFormat::minimumHeight(bubbleFormat_);
}

// The same state has two dots, one on the toolbar and one in the member panel. The panel is built
// lazily, so its dot is skipped until then and set by selectPrivilege. The tail dots work the same
// way.
void ZQCSendThreadViewController::setBubbleDotsShown(bool shown) {
    setDotShown(dotImageViewForBubble_, shown);
    if (memberPanel_)
        setDotShown(memberPanel_->dotImageForBubble(), shown);
}

void ZQCSendThreadViewController::setTailDotsShown(bool shown) {
    setDotShown(dotImageViewForTail_, shown);
    if (memberPanel_)
        setDotShown(memberPanel_->dotImageForTail(), shown);
}

// Makes the given bubble the current one: it settles which bubble counts, stores it, tells the
// forum page, drops the old preview and then either clears the bubble state or builds a new
// preview behind the text. Setup, the list's notification and a removed bubble all pass through
// here, so the dots and the list's flag are kept in step in one place.
void ZQCSendThreadViewController::doPreviewBubble(const std::optional<std::string>& url,
                                                  const std::optional<std::string>& format, bool scrollToCaret) {
    auto list = ZQCBubbleListView::sharedInstance();
    std::optional<std::string> u = url;
    std::optional<std::string> f = format;
    // Taken off in the list: the opening parameters' bubble is stale.
    if (base::UserDefaults::standard().string(ZQCBubbleTipView::kExpireDateKey) == kChosenBubbleEnd &&
        !list->isUsingBubble()) {
        u = std::string();
        f = std::string();
    }
    // Stored before any layout, because getBubbleEdgeInsets, getBubbleImgMinHeight and
    // isUsingBubble all read these members.
    bubbleUrl_ = u;
    bubbleFormat_ = f;

    // Only a forum page that opened the composer is told, so that it holds the same bubble. The
    // page is named by its message tag, and a field without a value is left out, whereas a bubble
    // taken off is sent as empty strings.
    auto father = fatherViewController_.lock();
    if (father && ZQCClassName(*father) == kComposerForumPage) {
        auto info = base::Dictionary::create();
        if (auto page = std::dynamic_pointer_cast<ZQCBaseViewController>(father))
            info->set("fatherViewController", page->messageTag());
        if (u)
            info->set("bubbleUrl", *u);
        if (f)
            info->set("bubbleFormat", *f);
        info->set("bubbleEndtime", kChosenBubbleEnd);
        MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            kBubbleCommand, base::Value(ZQCBaseMessageDataConfig::buildWithDataInfo(info))));
    }

    // The old background may still be loading, so its load is cancelled before the view goes. The
    // move also leaves the member null, which is the correct state if the branch below finds no
    // bubble.
    if (auto old = std::move(previewBubbleBgView_)) {
        old->cancelLoadBubbleBgImage();
        old->removeFromSuperview();
    }
    // Address and format are needed together: the image cannot be loaded without the one, nor the
    // text placed without the other. If either is absent, the dots go out and the list's flag is
    // cleared.
    if (!bubbleFieldPresent(u) || !bubbleFieldPresent(f)) {
        setBubbleDotsShown(false);
        list->setIsUsingBubble(false);
        layoutScrollViewShouldSetContentOffset(scrollToCaret);
        return;
    }
    if (privilegeButton_ && !privilegeButton_->isHidden())
        setBubbleDotsShown(true);
    list->setIsUsingBubble(true);
    const auto insets = getBubbleEdgeInsets();
    const auto stretch = ZQCPBCellItem::getBubbleImgLeftAndBottomInset(f, isUsingBubble());
    // The text view is placed first because adjustBubblePreview sizes the background from the text
    // view's height. The frame given at creation is only a start and is replaced two steps later.
    adjustTextViewForBubble(insets);
    const double width = view()->bounds().width();
    previewBubbleBgView_ = ZQCPbBubbleBgView::create(
        {kComposerBubbleMargin, heightForBubbleView_, width - 30, static_cast<double>(getBubbleImgMinHeight())});
    adjustBubblePreview(insets);
    previewBubbleBgView_->loadBubbleBgImage(*u, static_cast<int64_t>(width - 30), static_cast<int64_t>(stretch.bottom),
                                            static_cast<int64_t>(stretch.left));
    layoutScrollViewShouldSetContentOffset(scrollToCaret);
    // Inserted below the text view so that the bubble is drawn behind the words and does not cover
    // them.
    contentArea().insertSubviewBelow(previewBubbleBgView_, contentView_);
}

// Turns the bubble's insets into text margins, adding the fixed margin around the bubble. With
// insets of 10 on the left and 12 on the right, left becomes 24 and right becomes -26. The right
// value is negative because applyTextPlacement adds it to the width.
void ZQCSendThreadViewController::adjustTextViewForBubble(const ui::EdgeInsets& insets) {
    textPlacement_.top = insets.top + kComposerBubbleMargin;
    textPlacement_.left = insets.left + kComposerBubbleMargin;
    textPlacement_.right = -(insets.right + kComposerBubbleMargin);
    // The text gets the bubble's minimum height less its insets, but at least 30. A minimum of 60
    // with insets 10 and 12 gives 38; a minimum of 40 would give 18 and is raised to 30.
    textPlacement_.height =
        std::max(static_cast<double>(getBubbleImgMinHeight()) - insets.top - insets.bottom, kBubbleTextLeastHeight);
    ui::ViewAnimation::animate(kTextLayoutAnimation, [this] { applyTextPlacement(); });
}

// Wraps the background around the text: the outer margin on both sides, and the text's height plus
// the top and bottom insets. For a text 38 high with insets 10 and 12, the bubble is 60 high. Call
// it again whenever the text view's height changes, as nothing here follows it.
void ZQCSendThreadViewController::adjustBubblePreview(const ui::EdgeInsets& insets) {
    if (!previewBubbleBgView_)
        return;
    previewBubbleBgView_->setFrame({kComposerBubbleMargin, heightForBubbleView_ + kComposerBubbleMargin,
                                    view()->bounds().width() - 2 * kComposerBubbleMargin,
                                    contentView_->frame().height() + insets.top + insets.bottom});
}

// Offers membership when a bubble is refused. Either answer ends with the list going back to the
// previous bubble, since asking for the store does not mean that the refused one may now be used.
void ZQCSendThreadViewController::goToMemberStore() {
    std::weak_ptr<ZQCSendThreadViewController> weak =
        std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    auto after = [weak](bool purchase) {
        auto composer = weak.lock();
        if (!composer)
            return;
        if (purchase) {
            auto config = ZQCMemberStoreMessageDataConfig::buildWithNavigationController(
                composer->navigationController(), std::nullopt, std::nullopt, 0);
            MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
                ZQCMemberStoreMessageDataConfig::kOpenCommand, base::Value(config)));
        }
        if (composer->bubbleListView_)
            composer->bubbleListView_->restorePreBubble();
    };
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
        kMemberAlertTitle, kMemberAlertText, "取消",
        {std::string("立即开通"),
         MXPDelegateFree::OnDismiss([after](ui::AlertView&, int64_t index) { after(index != 0); })});
}

// The panel is created once, starting just under the toolbar, and reports through its block
// whether a tail is in use. The weak reference avoids a cycle, since the composer owns the panel.
void ZQCSendThreadViewController::selectTail() {
    logConsumeStat("consume_23");
    removeAllViews();
    if (!tailPanel_) {
        tailPanel_ =
            ZQCTailPanel::create({0, toolbar_->frame().maxY(), view()->bounds().width(), ZQCTailPanel::kPanelHeight});
        tailPanel_->setParentViewController(std::static_pointer_cast<ui::ViewController>(base::sharedFrom(*this)));
        std::weak_ptr<ZQCSendThreadViewController> weak =
            std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
        tailPanel_->setTailPanelBlock([weak](bool inUse) {
            if (auto composer = weak.lock())
                composer->setTailDotsShown(inUse);
        });
        view()->addSubview(tailPanel_);
    }
    resetToolbarFrame();
    privilegeButton_->setSelected(true);
    tailPanel_->setHidden(false);
    tailPanel_->showTailView();
    showPanelInKeyboardPlace(tailPanel_);
}

// Moves an existing tail panel in or out and never creates one; before selectTail has run, the
// call does nothing.
void ZQCSendThreadViewController::showTailPanel(bool show) {
    if (!tailPanel_)
        return;
    if (!show) {
        tailPanel_->setHidden(true);
        // Hidden, the panel is parked with its top at the view's full height, just below the
        // visible area. Shown, it rests on the bottom edge: a panel 216 high in a view of 568 gets
        // its top at 352.
        FMExtension::setTop(*tailPanel_, view()->bounds().height());
        return;
    }
    tailPanel_->setHidden(false);
    tailPanel_->showTailView();
    // Both text fields give up focus so that the keyboard does not cover the panel at the bottom
    // edge.
    contentView_->resignFirstResponder();
    titleField_->resignFirstResponder();
    FMExtension::setTop(*tailPanel_, view()->bounds().height() - tailPanel_->frame().height());
}
