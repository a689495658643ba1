// The tool panel's build: the entry grid, the marks, the switching between
// the panel and its sub-panels and the send-readiness rule.
#include "app/composer/ZQCInputPanel.h"

#include "app/composer/ZQCInputPanelInputBar.h"
#include "app/composer/ZQCPanelButtons.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/models/ZQCPictureModel.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kEntrySide = 68;
// Centres the icon across the entry: 18 + 32 + 18 = 68.
constexpr ui::Rect kIconFrame{18, 11, 32, 32};
constexpr double kCaptionTop = 45;
constexpr double kCaptionHeight = 11;
constexpr double kMarkWidth = 11;
constexpr double kMarkHeight = 12;
constexpr double kBadgeSide = 18;

// A full-width caption starts at the entry's left edge; a narrower one starts at 18, level with
// the icon, so a width of 35 covers 18 to 53.
ui::Rect captionFrame(double width) {
    return width >= kEntrySide ? ui::Rect{0, kCaptionTop, kEntrySide, kCaptionHeight}
                               : ui::Rect{18, kCaptionTop, width, kCaptionHeight};
}

bool settingsOpenRorAva() {
    // Settings that are not there yet count as switched off.
    auto sync = ZQCSyncSettings::getInstance()->syncData;
    return sync && sync->isOpenRorAva;
}

// Marks may not exist on either the panel or the bar, so a null view is passed over.
void setShown(const std::shared_ptr<ui::ImageView>& view, bool shown) {
    if (view)
        view->setHidden(!shown);
}

} // namespace

// Where the entries go: the left edge, the step from one column to the next
// and the tops of the two rows.
struct ZQCInputPanel::Grid {
    double left;
    double step;
    double row1;
    double row2;
    bool wide;
};

ZQCInputPanel::Grid ZQCInputPanel::grid() {
    // Kept as an integer, so the halving below drops the fraction and entries start on whole
    // points: with a width of 375, (375 - 308) / 2 gives 33, not 33.5.
    const int64_t width = ZQCScreenWidth();
    // Held by constraints on a 6 Plus at standard zoom: 13 points apart.
    if (Hardware::isIphone6PlusNormal())
        return {static_cast<double>((width - 311) / 2), kEntrySide + 13, 21, 102, true};
    // The number taken from the width is what four columns span, here 3 * 80 + 68 = 308, which
    // centres the row. A changed step needs a new span: 3 * 81 + 68 = 311 above, 3 * 75 + 68 = 293
    // below.
    if (Hardware::isIpad() || Hardware::isIphone6Normal() || Hardware::isIphone6Plus())
        return {static_cast<double>((width - 308) / 2), 80, 25, 105, true};
    // At a width of 320 the left edge is 13 and the columns start at 13, 88, 163 and 238; the last
    // one ends at 306.
    return {static_cast<double>((width - 293) / 2), 75, 16, 96, false};
}

std::shared_ptr<ZQCInputPanel> ZQCInputPanel::create(const ui::Rect& frame) {
    // The constructor is protected, so std::make_shared cannot reach it.
    return std::shared_ptr<ZQCInputPanel>(new ZQCInputPanel(frame));
}

// Entries are not built here: their actions need self(), and so a panel that a shared_ptr already
// owns.
ZQCInputPanel::ZQCInputPanel(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
}

ZQCInputPanel::~ZQCInputPanel() {
    // The recorder, the display view and the kit can outlive the panel through other owners, so
    // each is cut off from it here.
    if (audioRecordView_) {
        audioRecordView_->setFileReadyCallBack(nullptr);
        audioRecordView_->setStateChangedCallBack(nullptr);
    }
    // Cleared only while this panel is still the delegate; one set by somebody else since then
    // stays.
    if (bubbleListView_ && bubbleListView_->delegate().get() == static_cast<ZQCBubbleListViewDelegate*>(this))
        bubbleListView_->setDelegate({});
    if (xiaoYingDisplayView_)
        xiaoYingDisplayView_->setDelegate({});
    if (const auto& kit = ZQCXiaoYingManager::sharedInstance()->kit())
        kit->setShareDelegate({});
    if (pictureModel_) {
        // The block goes before the cancel, so a completion reported by cancelling cannot reach a
        // panel that is being destroyed.
        pictureModel_->setCompletionBlock(nullptr);
        pictureModel_->cancel();
    }
}

std::shared_ptr<ZQCInputPanel> ZQCInputPanel::self() {
    return std::static_pointer_cast<ZQCInputPanel>(sharedView());
}

void ZQCInputPanel::setupUI() {
    // Walks a copy, since each removal changes the panel's own list of subviews.
    const auto built = subviews();
    for (const auto& view : built)
        view->removeFromSuperview();
    // Entries and badges are forgotten along with their removed views. A badge pointer left set
    // would make makeBadge() return early, and the badge would not come back. The dots are kept,
    // because the build reuses and re-adds them. Sub-panels live in the superview and survive a
    // rebuild with what they hold.
    photoButton_ = audioButton_ = atButton_ = locationButton_ = nullptr;
    vipButton_ = tailButton_ = roravaButton_ = xiaoYingButton_ = nullptr;
    photoCountIconView_ = roravaCountIconView_ = nullptr;
    photoCountIconLabel_ = roravaCountIconLabel_ = nullptr;
    // Read at build time, so setIsFromPB() has to come before setupUI(); a later change shows only
    // after another build.
    if (isFromPB_) {
        addThreadPageEntries();
        return;
    }
    addShortFormEntries();
    // The short form offers neither bubbles nor tails.
    for (const auto& dot : {dotImageForBubble_, dotImageForTail_})
        if (dot)
            dot->removeFromSuperview();
    if (auto bar = inputBar()) {
        for (const auto& dot : {bar->dotImageForBubble(), bar->dotImageForTail()})
            if (dot)
                dot->removeFromSuperview();
    }
}

std::shared_ptr<ui::Button> ZQCInputPanel::addEntry(const ui::Rect& frame, const char* icon, const char* label,
                                                    void (ZQCInputPanel::*action)()) {
    // The caption spans the button for the longer names.
    const std::string name(label);
    // Widths are matched on the caption text itself, so a renamed or new entry falls to 32 points
    // unless it is listed here.
    const double width = name == "定位" || name == "抱抱配图"                    ? kEntrySide
                         : name == "@好友" || name == "气泡" || name == "小尾巴" ? 35
                                                                                 : 32;
    // The panel owns the button and the button owns its action; a strong reference in the action
    // would close the circle and keep the panel alive.
    std::weak_ptr<ZQCInputPanel> weak = self();
    auto button = ZQCPanelButtons::make({frame, kIconFrame, icon, captionFrame(width), label, "F"}, [weak, action] {
        if (auto panel = weak.lock())
            ((*panel).*action)();
    });
    addSubview(button);
    return button;
}

// Row 0 is the upper one and any other value the lower. At a width of 320, column 2 of row 1 lands
// at x = 13 + 2 * 75 = 163, y = 96.
ui::Rect ZQCInputPanel::entryFrame(int column, int row) {
    const Grid layout = grid();
    return {layout.left + column * layout.step, row == 0 ? layout.row1 : layout.row2, kEntrySide, kEntrySide};
}

// The 74 is half of the pair's span, (68 + 12 + 68) / 2. On a tablet 768 wide the buttons cover
// 310 to 378 and 390 to 458, around the middle at 384. Elsewhere the pair takes the first two
// columns of the normal grid.
ui::Rect ZQCInputPanel::shortFormFrame(int column) {
    const Grid layout = grid();
    // On a tablet the pair is centred, 12 points apart.
    const double left = Hardware::isIpad() ? static_cast<double>(ZQCScreenWidth() / 2 - 74) : layout.left;
    return {left + column * layout.step, layout.row1, kEntrySide, kEntrySide};
}

void ZQCInputPanel::addPhotoButton() {
    photoButton_ = addEntry(entryFrame(0, 0), "btn_pb_add_photo", "图片", &ZQCInputPanel::selectPhotos);
}

void ZQCInputPanel::addAudioButton() {
    audioButton_ = addEntry(isFromPB_ ? entryFrame(1, 0) : shortFormFrame(0), "btn_pb_add_microphone", "语音",
                            &ZQCInputPanel::showAudio);
}

void ZQCInputPanel::addAtButton() {
    atButton_ =
        addEntry(isFromPB_ ? entryFrame(2, 0) : shortFormFrame(1), "btn_pb_add_a", "@好友", &ZQCInputPanel::atFriends);
}

void ZQCInputPanel::addLocationButton() {
    locationButton_ = addEntry(entryFrame(3, 0), "btn_pb_add_pin", "定位", &ZQCInputPanel::locate);
}

void ZQCInputPanel::addVipButton() {
    vipButton_ = addEntry(entryFrame(0, 1), "btn_pb_add_pao", "气泡", &ZQCInputPanel::loadBubblePanel);
}

void ZQCInputPanel::addTailButton() {
    tailButton_ = addEntry(entryFrame(1, 1), "btn_pb_add_tail", "小尾巴", &ZQCInputPanel::showTailPanel);
}

void ZQCInputPanel::addRoravaButton() {
    roravaButton_ = addEntry(entryFrame(2, 1), "btn_pb_add_rorava", "抱抱配图", &ZQCInputPanel::loadRoravaDisplayView);
}

// Looks at roravaButton_ to choose its column, so within a build it must run after the step that
// may add that entry.
void ZQCInputPanel::addXiaoYingButton() {
    // Right of the hug picture's entry, or of the tail's without one.
    xiaoYingButton_ =
        addEntry(entryFrame(roravaButton_ ? 3 : 2, 1), "btn_icon_video", "视频", &ZQCInputPanel::handleTapXiaoYing);
    if (!dotImageForXiaoYing_)
        dotImageForXiaoYing_ = ZQCPanelButtons::makeDot();
    dotImageForXiaoYing_->setFrame({0, 0, kMarkWidth, kMarkHeight});
    // Puts the dot's middle on the button's top-right corner. It is a child of the button, so
    // these are the button's coordinates, unlike the other dots, which lie on the panel.
    dotImageForXiaoYing_->setCenter({kEntrySide, 0});
    dotImageForXiaoYing_->setHidden(true);
    xiaoYingButton_->addSubview(dotImageForXiaoYing_);
}

void ZQCInputPanel::addThreadPageEntries() {
    addPhotoButton();
    addAudioButton();
    addAtButton();
    addLocationButton();
    observeBubbles();
    addVipButton();
    addTailButton();
    // Needs the audio, bubble and tail buttons, which it dereferences unchecked, so it has to
    // follow the calls that make them. It also hides the dots, which is why their real states are
    // set only afterwards.
    placeMarks();
    mark(dotImageForBubble_, &ZQCInputPanelInputBar::dotImageForBubble,
         ZQCBubbleListView::sharedInstance()->isUsingBubble());
    mark(dotImageForTail_, &ZQCInputPanelInputBar::dotImageForTail, isUsingTail_);
    if (settingsOpenRorAva() && Hardware::isIOS6())
        addRoravaButton();
    // Each of the three conditions alone leaves the video entry out: a tablet, a manager that
    // cannot send videos, or the owner's switch being off.
    if (Hardware::isIpad() || !ZQCXiaoYingManager::sharedInstance()->canSendXiaoYing() || !showXiaoYing_)
        return;
    addXiaoYingButton();
}

void ZQCInputPanel::addShortFormEntries() {
    addAudioButton();
    addAtButton();
}

void ZQCInputPanel::placeMarks() {
    auto place = [this](std::shared_ptr<ui::ImageView>& dot, const ui::Button& button) {
        if (!dot)
            dot = ZQCPanelButtons::makeDot();
        // The dot sticks out 3 points to the right of and above its button. For a button at x =
        // 13, y = 16 the right edge is 81, so the dot covers 73 to 84 and starts at y = 13.
        dot->setFrame({button.frame().maxX() + 3 - kMarkWidth, button.frame().y() - 3, kMarkWidth, kMarkHeight});
        dot->setHidden(true);
        // Added after the buttons and so drawn over them; after a rebuild this also brings a kept
        // dot back into the panel.
        addSubview(dot);
    };
    place(dotImageForAudio_, *audioButton_);
    place(dotImageForBubble_, *vipButton_);
    place(dotImageForTail_, *tailButton_);
}

void ZQCInputPanel::observeBubbles() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<ZQCInputPanel> weak = self();
    // setupUI() can run again on the same panel; without removing the old observers first, each
    // notification would be handled once more per build.
    center.removeObserver(weak, ZQCBubbleListView::kSetBubbleNotification, nullptr);
    center.removeObserver(weak, ZQCBubbleListView::kGetBubbleNotification, nullptr);
    center.addObserver(weak, ZQCBubbleListView::kSetBubbleNotification, nullptr,
                       [weak](const base::Notification& notification) {
                           if (auto panel = weak.lock())
                               panel->bubbleHasBeenSet(notification);
                       });
    center.addObserver(weak, ZQCBubbleListView::kGetBubbleNotification, nullptr, [weak](const base::Notification&) {
        if (auto panel = weak.lock())
            panel->updateDotForBubble();
    });
}

// `theirs` names the bar's getter for the matching dot, so one call keeps both copies equal. The
// bar is held weakly and looked up on each call; when it is gone, only the panel's dot changes.
void ZQCInputPanel::mark(const std::shared_ptr<ui::ImageView>& ours,
                         const std::shared_ptr<ui::ImageView>& (ZQCInputPanelInputBar::*theirs)() const, bool shown) {
    setShown(ours, shown);
    if (auto bar = inputBar())
        setShown(((*bar).*theirs)(), shown);
}

void ZQCInputPanel::updateDotForBubble() {
    mark(dotImageForBubble_, &ZQCInputPanelInputBar::dotImageForBubble,
         ZQCBubbleListView::sharedInstance()->isUsingBubble());
}

void ZQCInputPanel::recordedVoiceFileReady(bool ready) {
    mark(dotImageForAudio_, &ZQCInputPanelInputBar::dotImageForAudio, ready);
    // The send button is brought up to date before the owner hears of the recording, so the owner
    // finds it already in step.
    setInputBarSendButtonState();
    if (auto owner = eventDelegate())
        owner->recordedVoiceFileReady(ready);
}

void ZQCInputPanel::handleXiaoYingDot(bool shown) {
    mark(dotImageForXiaoYing_, &ZQCInputPanelInputBar::dotImageForXiaoYing, shown);
}

// One kind of content is enough. Text of nothing but whitespace does not count, and neither does a
// bubble or a tail, which only decorate a reply.
bool ZQCInputPanel::isReadyToSend() const {
    if (auto bar = inputBar(); bar && !MXPExtension::trimWhitespace(bar->contentString()).empty())
        return true;
    if (multiImageView_ && multiImageView_->numOfPhotos() > 0)
        return true;
    if (roravaImageView_ && roravaImageView_->roravaImage())
        return true;
    // A recording counts only with both its ready flag and its file URL.
    if (audioRecordView_ && audioRecordView_->voiceFileReady() && audioRecordView_->amrFileUrl())
        return true;
    return xiaoYingInfo_.has_value();
}

void ZQCInputPanel::setInputBarSendButtonState() {
    if (auto bar = inputBar())
        bar->setActive(isReadyToSend());
    // The owner is told that the state may have changed but not the result; it can ask
    // isReadyToSend().
    if (auto owner = eventDelegate())
        owner->setInputBarSendButtonState();
}

namespace {

// The count badge over an entry's top-right corner, hidden: the owner shows
// it with a count. Nothing without the entry.
void makeBadge(std::shared_ptr<ui::ImageView>& badge, const std::shared_ptr<ui::Button>& entry, ui::View& panel) {
    // An existing badge is kept, so repeated reads give the same view; without the entry the
    // pointer stays null.
    if (badge || !entry)
        return;
    badge = ui::ImageView::create(ZQCSkinImage::imageForKey("news_remind_orange"));
    // Half of the 18 points hangs over the entry's right edge: an edge at 81 puts the badge at 72
    // to 90, starting 5 points above the entry.
    badge->setFrame({entry->frame().maxX() - 9, entry->frame().y() - 5, kBadgeSide, kBadgeSide});
    badge->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    badge->setHidden(true);
    panel.addSubview(badge);
}

} // namespace

// The reference is to the member itself, which setupUI() resets, so read it again after a rebuild
// instead of keeping the old view.
const std::shared_ptr<ui::ImageView>& ZQCInputPanel::photoCountIconView() {
    makeBadge(photoCountIconView_, photoButton_, *this);
    return photoCountIconView_;
}

const std::shared_ptr<ui::ImageView>& ZQCInputPanel::roravaCountIconView() {
    makeBadge(roravaCountIconView_, roravaButton_, *this);
    return roravaCountIconView_;
}

namespace {

std::shared_ptr<ui::Label> makeBadgeLabel(ui::View& badge) {
    // As large as the badge, so the centred text sits in its middle.
    auto label = ui::Label::create({0, 0, kBadgeSide, kBadgeSide});
    label->setFont(ui::Font::boldSystemFont(10));
    label->setTextColor(ui::Color::opaqueWhite());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    badge.addSubview(label);
    return label;
}

} // namespace

const std::shared_ptr<ui::Label>& ZQCInputPanel::photoCountIconLabel() {
    // Asking for the badge also makes it, so the label can be read first; the member is then known
    // to be set. Without the entry both stay null.
    if (!photoCountIconLabel_ && photoCountIconView())
        photoCountIconLabel_ = makeBadgeLabel(*photoCountIconView_);
    return photoCountIconLabel_;
}

const std::shared_ptr<ui::Label>& ZQCInputPanel::roravaCountIconLabel() {
    if (!roravaCountIconLabel_ && roravaCountIconView())
        roravaCountIconLabel_ = makeBadgeLabel(*roravaCountIconView_);
    return roravaCountIconLabel_;
}

void ZQCInputPanel::placeAtScreenBottom(const std::shared_ptr<ui::View>& view) {
    // The top edge lies at the screen's full height, just below the visible area; showSubPanel()
    // later moves the view up. Without a superview it is only placed, and showSubPanel() adds it
    // when it is shown.
    view->setFrame({0, static_cast<double>(ZQCScreenHeight()), static_cast<double>(ZQCScreenWidth()), kPanelHeight});
    if (auto parent = superview())
        parent->addSubview(view);
}

void ZQCInputPanel::showSubPanel(const std::shared_ptr<ui::View>& view, bool hidePanel) {
    if (!view->superview())
        if (auto parent = superview())
            parent->addSubview(view);
    view->setHidden(false);
    if (auto parent = view->superview()) {
        auto frame = view->frame();
        // Lines the view up with the parent's bottom edge by its own height: 216 points in a
        // parent 568 high gives y = 352.
        frame.origin.y = parent->bounds().height() - frame.height();
        view->setFrame(frame);
        parent->bringSubviewToFront(view);
    }
    // Hidden only after the sub-panel is in place. With `hidePanel` false the panel stays visible
    // behind it.
    if (hidePanel)
        setHidden(true);
}

// Brings the panel back even when showSubPanel() had left it visible, so the two calls need not
// match.
void ZQCInputPanel::hideSubPanel(const std::shared_ptr<ui::View>& view) {
    view->setHidden(true);
    setHidden(false);
}

void ZQCInputPanel::handleXiaoYingShow(bool shown) {
    // The display view may not have been made yet; then there is nothing to switch and the panel
    // stays as it is.
    if (!xiaoYingDisplayView_)
        return;
    if (shown)
        showSubPanel(xiaoYingDisplayView_, true);
    else
        hideSubPanel(xiaoYingDisplayView_);
}

void ZQCInputPanel::setMultiImageViewDelegate(std::weak_ptr<ZQCMultiImageViewDelegate> delegate) {
    // Stored even while there is no photo strip, so the delegate can be set before the strip is
    // made; an existing strip gets it at once.
    multiImageViewDelegate_ = std::move(delegate);
    if (multiImageView_)
        multiImageView_->setDelegate(multiImageViewDelegate_);
}

void ZQCInputPanel::setRoravaImageDisplayViewDelegate(std::weak_ptr<ZQCRoravaPicDisplayViewDelegate> delegate) {
    // Works like the photo strip's delegate: remembered first, then handed to the view if there is
    // one.
    roravaImageDisplayViewDelegate_ = std::move(delegate);
    if (roravaImageView_)
        roravaImageView_->setDelegate(roravaImageDisplayViewDelegate_);
}
