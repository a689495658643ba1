// The composer's screen: opening, its views, the title and text rules, the
// prefix row and wheel, and its forum draft.
#include "app/sendthread/ZQCSendThreadViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/EditorDraftData.h"
#include "app/database/ZQCDBService.h"
#include "app/messageconfig/ZQCSendThreadMessageDataConfig.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/cells/ZQCRichMediaTipView.h"
#include "app/reply/ZQCLocationTableViewController.h"
#include "app/reply/ZQCReplyText.h"
#include "app/reply/ZQCRichMediaPanel.h"
#include "app/sendthread/ZQCSendThreadDrafts.h"
#include "app/sendthread/ZQCSendThreadSeparateLinePrefixView.h"
#include "app/sendthread/ZQCSendThreadText.h"
#include "app/sendthread/ZQCSendThreadVoiceCache.h"
#include "app/sendthread/ZQCThreadPrefixWheel.h"
#include "app/sendthread/ZQCThreadPrefixes.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/mvc/MXPServerAPI.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Window.h"

namespace {

constexpr double kComposerPanelHeight = 216;
constexpr double kComposerSideInset = 15;

// An absent number counts as false, like 0; any other value, negative ones included, is true.
bool numberIsTrue(const std::optional<base::Number>& number) {
    return number && number->int64Value() != 0;
}

} // namespace

std::shared_ptr<ZQCSendThreadViewController> ZQCSendThreadViewController::create() {
    return std::shared_ptr<ZQCSendThreadViewController>(new ZQCSendThreadViewController());
}

ZQCSendThreadViewController::ZQCSendThreadViewController() = default;

// Running uploads and the posting request are stopped here because their results would have no
// composer to go to. The sending view is taken off its superview explicitly, so it does not stay
// on screen when that superview outlives the composer.
ZQCSendThreadViewController::~ZQCSendThreadViewController() {
    if (imageUpload_)
        imageUpload_->cancel();
    if (voiceUploader_)
        voiceUploader_->cancelUploading();
    // The call outlives nobody: its answer has no one to reach.
    if (auto api = std::move(sendThreadAPI_))
        api->cancel();
    if (sendingWin_)
        sendingWin_->removeFromSuperview();
}

// Makes kOpenCommand open a composer: the handler builds one from the message's config and pushes
// it. It answers null in each case, since the effect is the push and not a response.
void ZQCSendThreadViewController::registerTasks(MXPMessageManager& bus) {
    bus.registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
        kOpenCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            auto config = message->dataConfig.objectAs<ZQCSendThreadMessageDataConfig>();
            if (!config)
                return nullptr;
            auto composer = create();
            // The parameters have to be in place before the push, because viewDidLoad and
            // setupSubViews read the forum, the prefix settings and the voice switch while
            // building the screen.
            composer->takeParameters(*config);
            ZQCNewStatisticLogService::sharedInstance()->logStat("frs_send_text", 2);
            // The config holds the navigation controller weakly. If it is gone by now, nothing is
            // pushed.
            if (auto navigation = config->navigationController.lock())
                navigation->pushViewController(composer, true);
            return nullptr;
        }));
}

void ZQCSendThreadViewController::takeParameters(const ZQCSendThreadMessageDataConfig& config) {
    fatherViewController_ = config.fatherViewController;
    setFid(config.fID, config.fName, config.ZQSStr);
    setPostPrefix(config.isHasPrefix, config.prefixMode, config.prefixType, config.prefixText);
    enabledSendVoiceThread_ = config.enabledSendVoiceThread;
    canSendVoiceThreadTips_ = config.canSendVoiceThreadTips;
    isUsingTail_ = config.isUsingTail;
    takeBubbleParameters(config);
}

void ZQCSendThreadViewController::setFid(std::optional<std::string> fid, std::optional<std::string> fname,
                                         std::optional<std::string> zqs) {
    fID_ = std::move(fid);
    fName_ = std::move(fname);
    ZQSStr_ = std::move(zqs);
}

// The two numbers are reduced to flags at once, while type and text are kept as they came until
// setupPrefixArray builds the list from them.
void ZQCSendThreadViewController::setPostPrefix(std::optional<base::Number> hasPrefix, std::optional<base::Number> mode,
                                                std::optional<std::string> type, std::optional<std::string> text) {
    isHasPrefix_ = numberIsTrue(hasPrefix);
    prefixMode_ = numberIsTrue(mode);
    prefixType_ = std::move(type);
    prefixText_ = std::move(text);
}

// The order matters: setupSubViews creates the fields, the location tip and the voice panel that
// the later steps use, and loadDraft then fills them. The voice switch and the clip's file name
// come after that, and the observers last.
void ZQCSendThreadViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    setupToolbar();
    setupSubViews();
    setupSendingView();
    layoutTitle();
    handleUserReq();
    // These are reset before loadDraft, because loadVoiceCache may set them again from a clip that
    // was uploaded earlier. Resetting them afterwards would lose that result.
    voiceHasUploaded_ = false;
    voiceUploadedMD5Backup_.reset();
    voiceDurationBackup_.reset();
    if (isNeedDraft_)
        loadDraft();
    if (voiceView_) {
        voiceView_->setHidden(!enabledSendVoiceThread_);
        // Without a forum (or with one whose id is not a number) nothing is
        // recorded. A screen without drafts records under a name of its own,
        // so it never overwrites the clip of the forum's draft.
        if (!isNeedDraft_)
            voiceView_->setRecordFileName(ZQCSendThreadVoiceCache::kUndraftedClip, ZQCSendThreadVoiceCache::kFolder);
        else if (const auto name = ZQCSendThreadVoiceCache::clipName(fID_))
            voiceView_->setRecordFileName(*name, ZQCSendThreadVoiceCache::kFolder);
    }

    auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    // The observers capture the composer weakly, so a registration does not keep it alive, and a
    // notification arriving after its end does nothing.
    std::weak_ptr<ZQCSendThreadViewController> weak = self;
    // The feedback forums take no attachments and no place.
    if (isFeedbackForum()) {
        locationTip_->setHidden(true);
    } else {
        ZQCRichMediaManager::sharedInstance()->autoLocate();
    }
    auto& center = base::NotificationCenter::defaultCenter();
    locationObservers_.push_back(
        center.addObserver(ZQCRichMediaManager::kSuccessNotification, nullptr, [weak](const base::Notification&) {
            if (auto composer = weak.lock())
                composer->locationTip_->finishLocating();
        }));
    locationObservers_.push_back(
        center.addObserver(ZQCRichMediaManager::kFailNotification, nullptr, [weak](const base::Notification&) {
            if (auto composer = weak.lock())
                composer->locationTip_->failLocating();
        }));
    vcodeObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kVcodeShowNotification, nullptr, [weak](const base::Notification&) {
            if (auto composer = weak.lock())
                composer->setBackRightButtonEnabled();
        });
    finishToolBarSetup();
}

void ZQCSendThreadViewController::layoutTitle() {
    setTitle("发表主题");
    ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "发表主题", ZQCNavigationItemTypeTitle);
}

// Stacks the rows from the top with a running offset. With a prefix row the title starts at
// kRowHeight, without one at 0, and the text follows below the title. These inputs go into the
// scrolling content area, while the location tip and the bottom panels are added to the screen's
// own view and do not scroll with the text.
void ZQCSendThreadViewController::setupSubViews() {
    auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    const double width = view()->bounds().width();
    setupContentArea();
    setupContentTouches();
    double top = 0;
    if (isHasPrefix_) {
        // setupPrefixArray fills the list even when it answers false. The list is then cleared, so
        // that showPrefixPicker and finishPickPrefix, which test for an empty list, do nothing,
        // and prefixView_ stays unset.
        if (setupPrefixArray()) {
            setupPrefixRow();
            top += kRowHeight;
        } else {
            prefixArray_.clear();
        }
    }
    titleField_ = ui::TextField::create({kComposerSideInset, top, width - 2 * kComposerSideInset, kRowHeight});
    titleField_->setTag(kTitleFieldTag);
    titleField_->setPlaceholder("标题（可选）");
    titleField_->setPlaceholderColor(ZQCResColor::contColorForKey("E"));
    titleField_->setFont(ZQCResFont::boldFontForKey("C"));
    titleField_->setTextColor(ZQCResColor::contColorForKey("B"));
    titleField_->setDelegate(self);
    contentArea().addSubview(titleField_);
    top += kRowHeight;

    // The line takes the last point of the title's row, so it adds no height and the text starts
    // right below it.
    lineView_ = ui::View::create({0, top - 1, width, 1});
    lineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    contentArea().addSubview(lineView_);

    // The text view reaches 5 points further out on both sides than the title: on a screen 320
    // wide the title spans 15 to 305 and the text view 10 to 310.
    contentView_ =
        ZQCPlaceHolderTextView::create({kComposerSideInset - 5, top, width - 2 * (kComposerSideInset - 5), 160});
    contentView_->setTag(kTextViewTag);
    contentView_->setPlaceholder("内容");
    contentView_->setFont(ZQCResFont::boldFontForKey("C"));
    contentView_->setTextColor(ZQCResColor::contColorForKey("B"));
    contentView_->setBackgroundColor(ui::Color::clear());
    // The scroll area scrolls the text; the text itself does not.
    contentView_->setScrollEnabled(false);
    // Text that runs past the view's own frame is still drawn, as the view neither scrolls nor
    // clips.
    contentView_->setClipsToBounds(false);
    contentView_->setDelegate(self);
    contentArea().addSubview(contentView_);

    locationTip_ = ZQCRichMediaTipView::create(
        {kComposerSideInset, contentView_->frame().maxY() + 5, width - 2 * kComposerSideInset, 24},
        ZQCRichMediaTipView::kComposerPill);
    // The composer owns the tip and the tip keeps this block, so a strong capture would tie them
    // in a cycle and neither would be freed.
    locationTip_->setLocationBlock([weak = std::weak_ptr(self)] {
        if (auto composer = weak.lock())
            composer->handleLocationTip();
    });
    view()->addSubview(locationTip_);

    const double panelTop = view()->bounds().height() - kComposerPanelHeight;
    // The photo and hug panels wait hidden at their final place. The voice panel instead starts
    // just below the bottom edge, and showAudioView moves it up, so for that panel being unhidden
    // does not yet mean being visible.
    multiImageView_ = ZQCMultiImageView::create({0, panelTop, width, kComposerPanelHeight});
    multiImageView_->setHidden(true);
    view()->addSubview(multiImageView_);
    voiceView_ = ZQCAudioRecordView::create({0, view()->bounds().height(), width, kComposerPanelHeight});
    view()->addSubview(voiceView_);
    setupVoiceCallbacks();
    roravaView_ = ZQCRoravaPicDisplayView::create({0, panelTop, width, kComposerPanelHeight});
    roravaView_->setHidden(true);
    view()->addSubview(roravaView_);
    setupAttachmentViews();
    setupRichMediaPanel();

    sendButton_ = ui::BarButtonItem::create("发贴");
    sendButton_->setAction(self, [weak = std::weak_ptr(self)](ui::BarButtonItem&) {
        if (auto composer = weak.lock())
            composer->NavigationRightButtHandler();
    });
    navigationItem()->setRightBarButtonItem(sendButton_);
    backButton_ = ui::BarButtonItem::createWithImage(ZQCSkinImage::imageForKey("icon_back_bar"));
    backButton_->setAction(self, [weak = std::weak_ptr(self)](ui::BarButtonItem&) {
        if (auto composer = weak.lock())
            composer->NavigationLeftButtHandler();
    });
    navigationItem()->setLeftBarButtonItem(backButton_);
}

// front() needs at least one entry, so setupSubViews calls this only after setupPrefixArray has
// answered true. The row starts with the first prefix of the list.
void ZQCSendThreadViewController::setupPrefixRow() {
    const double width = view()->bounds().width();
    prefixView_ = ZQCSendThreadSeparateLinePrefixView::create({0, 0, width, kRowHeight});
    prefixLabel_ = prefixView_->label();
    prefixView_->setPrefixText(prefixArray_.front());
    // A button with no title or picture covers the whole row and is added last, above the label
    // and the arrow, so a tap anywhere on the row opens the wheel. It uses the row's bounds
    // because it is placed inside the row.
    auto tap = ui::Button::create(ui::ButtonType::Custom, prefixView_->bounds());
    auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    tap->addTarget(
        self,
        [weak = std::weak_ptr(self)](ui::Control&, const ui::Event&) {
            if (auto composer = weak.lock())
                composer->showPrefixPicker();
        },
        ui::ControlEvent::TouchUpInside);
    prefixView_->addSubview(tap);
    contentArea().addSubview(prefixView_);
}

bool ZQCSendThreadViewController::setupPrefixArray() {
    prefixArray_ = ZQCThreadPrefixes::prefixList(prefixMode_, prefixType_, prefixText_);
    return ZQCThreadPrefixes::offersPrefixes(prefixArray_);
}

// Built at the first request and kept from then on. Hiding is done by hidePrefixPicker, so
// showPrefixPicker has to unhide the wheel on each showing.
const std::shared_ptr<ui::PickerView>& ZQCSendThreadViewController::getPrefixPicker() {
    if (!prefixPicker_) {
        const double width = view()->bounds().width();
        const double height = view()->bounds().height();
        auto wheel = std::make_shared<ZQCThreadPrefixWheel>(prefixArray_);
        prefixPicker_ = ui::PickerView::create({0, height - kComposerPanelHeight, width, kComposerPanelHeight});
        prefixPicker_->setDataSource(wheel);
        prefixPicker_->setDelegate(wheel);
        // The wheel keeps its rows' source alive only weakly.
        wheelSource_ = wheel;
    }
    return prefixPicker_;
}

// Opens the wheel in the place of the keyboard. Both inputs give up the focus first, as the
// keyboard would otherwise compete for the bottom of the screen, and the row is coloured while the
// wheel is open; hidePrefixPicker undoes that.
void ZQCSendThreadViewController::showPrefixPicker() {
    if (prefixArray_.empty())
        return;
    titleField_->resignFirstResponder();
    contentView_->resignFirstResponder();
    prefixView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    getPrefixPicker()->setHidden(false);
    // Wheel rows and list entries are numbered separately. wheelStartRow goes from prefixIndex_ to
    // a row and entryOfRow goes back in finishPickPrefix, so one number must not be used in place
    // of the other.
    prefixPicker_->selectRow(static_cast<long>(ZQCThreadPrefixes::wheelStartRow(prefixArray_.size(), prefixIndex_)), 0,
                             true);
    prefixPicker_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    if (!prefixPickerBar_) {
        // The bar sits directly on top of the wheel: in a view 568 high the wheel starts at 568 -
        // 216 = 352 and the bar covers 314 to 352.
        prefixPickerBar_ = ui::View::create({0, height - kComposerPanelHeight - 38, width, 38});
        prefixPickerBar_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
        auto done = ui::Button::create(ui::ButtonType::Custom, {width - 50, 10, 50, 20});
        done->setTitle(std::string("完成"));
        done->setTitleColor(ui::Color::hex(0x007aff));
        auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
        done->addTarget(
            self,
            [weak = std::weak_ptr(self)](ui::Control&, const ui::Event&) {
                if (auto composer = weak.lock())
                    composer->finishPickPrefix();
            },
            ui::ControlEvent::TouchUpInside);
        prefixPickerBar_->addSubview(done);
    }
    // The bar is added on each showing because hidePrefixPicker takes it off its superview,
    // whereas the wheel is merely hidden there.
    view()->addSubview(prefixPickerBar_);
    view()->addSubview(prefixPicker_);
}

void ZQCSendThreadViewController::finishPickPrefix() {
    if (!prefixPicker_ || prefixArray_.empty())
        return;
    // When the row stands for no entry, prefixIndex_ keeps its earlier value and the label shows
    // the previous choice again.
    if (const auto entry = ZQCThreadPrefixes::entryOfRow(prefixArray_.size(), prefixPicker_->selectedRowInComponent(0)))
        prefixIndex_ = *entry;
    prefixLabel_->setText(prefixArray_[prefixIndex_]);
    // The wheel goes away before the title takes the focus, so that the keyboard comes up in a
    // free place.
    hidePrefixPicker();
    titleField_->becomeFirstResponder();
}

// Can be called at any time: a composer without prefixes has none of these views, and one whose
// wheel was never opened has only the row. The chosen entry is left untouched.
void ZQCSendThreadViewController::hidePrefixPicker() {
    if (prefixView_)
        prefixView_->setBackgroundColor(ui::Color::clear());
    if (prefixPicker_)
        prefixPicker_->setHidden(true);
    if (prefixPickerBar_)
        prefixPickerBar_->removeFromSuperview();
}

// A refused edit leaves the title as it was and shows the limit. The selected part is not
// subtracted, so with 31 units in the title even replacing five of them by one is refused, as 31 +
// 1 exceeds 31.
bool ZQCSendThreadViewController::shouldChangeCharacters(ui::TextField&, base::Utf16Range,
                                                         const std::string& replacement) {
    fadeOutBubbleTip();
    if (ZQCSendThreadText::titleAccepts(titleField_->text(), replacement))
        return true;
    ZQCProgressHUD::showAttentionWithStatus(base::format(kTitleTooLongText, ZQCSendThreadText::kTitleLimit));
    return false;
}

bool ZQCSendThreadViewController::shouldBeginEditing(ui::TextField&) {
    // Remembered so that restoreTheKeyboardState can give the focus back to the same input when
    // the screen appears again.
    firstResponder_ = titleField_;
    hidePrefixPicker();
    showAudioView(false);
    switchToKeyboard(false);
    return true;
}

// Takes the same steps as the title's version, but remembers the text view and passes true to
// switchToKeyboard.
bool ZQCSendThreadViewController::shouldBeginEditing(ui::TextView&) {
    firstResponder_ = contentView_;
    hidePrefixPicker();
    showAudioView(false);
    switchToKeyboard(true);
    return true;
}

bool ZQCSendThreadViewController::shouldChangeText(ui::TextView& view, base::Utf16Range range,
                                                   const std::string& replacement) {
    // Stored for every proposed edit, including the ones that are then handled here and refused.
    currentRange_ = range;
    // A backspace on an emoticon's ")" takes the whole emoticon.
    const auto start = ZQCReplyText::emoticonUnitStart(view.text(), range, replacement);
    if (!start)
        return true;
    // If the emoticon starts at 2 and its ")" is at 6, units 2 to 6 are removed and the caret
    // lands at 2. The method then answers false because the deletion is already done; answering
    // true would let the view apply its own one on top.
    view.setText(ZQCReplyText::removeRange(view.text(), *start, range.location + 1));
    view.setSelectedRange({*start, 0});
    return false;
}

// The skin is applied at each appearance and not once at loading, because the screens of one
// navigation stack share the bar and another may have changed it meanwhile.
void ZQCSendThreadViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    onRemoveBubbleImageView();
    // The bar's title is white: it stands on the skin's dark top.
    if (auto navigation = navigationController(); navigation && navigation->navigationBar())
        ZQCNavigationBarSkin::applyTo(*navigation->navigationBar());
}

void ZQCSendThreadViewController::viewDidAppear(bool animated) {
    ZQCSlideBackViewController::viewDidAppear(animated);
    // Observing starts before the focus is restored, so that the keyboard this brings up is
    // already noticed.
    observeKeyboard(true);
    restoreTheKeyboardState();
}

// Brings the keyboard back to the last used input, unless a panel, the prefix wheel or a
// verification code had its place. With no remembered input, as at the first opening, the title
// gets the focus.
void ZQCSendThreadViewController::restoreTheKeyboardState() {
    if (!firstResponder_.lock())
        firstResponder_ = titleField_;
    // A panel or another screen has the keyboard's place.
    bool voicePanelShown = false;
    // Not being hidden is not enough, since the voice panel can be unhidden below the screen's
    // edge. Its top is therefore measured in the window: in one 568 high, a raised panel of 216
    // starts at 352 and leaves 216, which counts as shown; a lowered one starts at 568 and leaves
    // 0.
    if (auto window = view()->window(); window && voiceView_ && !voiceView_->isHidden()) {
        const double top = voiceView_->convertPointToView({0, 0}, nullptr).y;
        voicePanelShown = window->bounds().height() - top >= voiceView_->frame().height();
    }
    if (voicePanelShown || (prefixPicker_ && !prefixPicker_->isHidden()))
        return;
    if (toolPanelType_ == kToolPanelEmoji || toolPanelType_ == kToolPanelPhoto || toolPanelType_ == kToolPanelRorava ||
        toolPanelType_ == kToolPanelXiaoYing)
        return;
    if (!vcodeShowedUp_) {
        // After the current event, to the input that had the focus.
        std::weak_ptr<ZQCSendThreadViewController> weak =
            std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
        base::RunLoop::main().dispatch([weak] {
            auto composer = weak.lock();
            if (!composer)
                return;
            // The input is looked up when the block runs, not when it is queued, so a change of
            // focus in between is respected.
            auto input = composer->firstResponder_.lock();
            if (input == composer->titleField_)
                composer->titleField_->becomeFirstResponder();
            else if (input == composer->contentView_)
                composer->contentView_->becomeFirstResponder();
        });
    }
    // The flag holds the keyboard back for a single return to this screen and is then used up.
    vcodeShowedUp_ = false;
}

// This also runs when another screen is pushed on top, so a send still in progress is cancelled
// then too, and recording or playback stops. The keyboard is no longer observed by the time the
// inputs give up the focus, so its closing does not move anything here.
void ZQCSendThreadViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
    observeKeyboard(false);
    titleField_->resignFirstResponder();
    contentView_->resignFirstResponder();
    if (auto call = sendThreadAPI_)
        call->cancel();
    if (voiceView_)
        voiceView_->stopRecordingAndPlaying();
}

void ZQCSendThreadViewController::viewDidDisappear(bool animated) {
    ZQCSlideBackViewController::viewDidDisappear(animated);
    // Popped, not covered by a screen pushed over it.
    if ((isMovingFromParentViewController() || !navigationController()) && isNeedDraft_)
        handleForumDraft();
}

void ZQCSendThreadViewController::selectAudio() {
    // A non-empty tip is the reason why voice is not available, so it is shown in place of the
    // panel and everything else stays as it was.
    if (canSendVoiceThreadTips_ && !canSendVoiceThreadTips_->empty()) {
        ZQCProgressHUD::showAttentionWithStatus(*canSendVoiceThreadTips_);
        return;
    }
    removeAllViews();
    hidePrefixPicker();
    view()->endEditing(true);
    showAudioView(true);
}

// Moves the panel between its two places: in a view 568 high its top goes to 352 when shown and to
// 568 when not. The audio button's selected state follows, so the panel and the button cannot
// disagree after a call.
void ZQCSendThreadViewController::showAudioView(bool show) {
    if (!voiceView_)
        return;
    auto frame = voiceView_->frame();
    frame.origin.y = view()->bounds().height() - (show ? frame.height() : 0);
    voiceView_->setFrame(frame);
    voiceView_->setHidden(!show);
    if (richMediaPanel_ && richMediaPanel_->audioButton())
        richMediaPanel_->audioButton()->setSelected(show);
    // The inputs keep the focus when the panel is put away, because both shouldBeginEditing
    // methods call this just as an input is about to take it.
    if (!show)
        return;
    titleField_->resignFirstResponder();
    contentView_->resignFirstResponder();
    view()->bringSubviewToFront(voiceView_);
}

// Matched by the exact forum name, not by its id. A forum opened without a name matches neither.
bool ZQCSendThreadViewController::isFeedbackForum() const {
    return fName_ == "Zequa客户端反馈" || fName_ == "ipad客户端意见反馈";
}

void ZQCSendThreadViewController::handleLocationTip() {
    auto navigation = navigationController();
    if (!navigation)
        return;
    ZQCRichMediaManager::sharedInstance()->checkLocationStatus();
    // The picker's answer needs just the tip, so the block holds that weakly. An answer that comes
    // after the composer has gone changes nothing.
    std::weak_ptr<ZQCRichMediaTipView> tip = locationTip_;
    ZQCLocationTableViewController::pushLocationViewController(
        navigation,
        [tip](bool show, const std::shared_ptr<ZQCLocationItem>& place) {
            if (auto line = tip.lock())
                line->resetTipWithType(show ? ZQCRichMediaTipView::kShown : ZQCRichMediaTipView::kNotShown, place);
        },
        nullptr);
}

// Index 1 is the alert's second button; any other index does nothing here.
void ZQCSendThreadViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long buttonIndex) {
    if (buttonIndex == 1)
        pushAccountPage();
}

void ZQCSendThreadViewController::pushAccountPage() {
    if (auto navigation = navigationController())
        ZQCWebViewController::pushWebViewController(navigation, "https://" + ZQCWebConfig::webHost() + kAccountPagePath,
                                                    false);
}

// Nothing is saved here. The pop leads to viewDidDisappear, which takes care of the draft, so
// leaving the screen by another way than this button keeps it as well.
void ZQCSendThreadViewController::NavigationLeftButtHandler() {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

// Needs the views of setupSubViews, as it writes straight into them. The list is the shared one,
// read from the database at its first use, so a draft saved by an earlier composer is found
// without reading again.
void ZQCSendThreadViewController::loadDraft() {
    const auto& list = ZQCForumDraftList::loadOnce(*ZQCDBService::sharedInstance());
    const auto draft = ZQCSendThreadDrafts::draftOfForum(*list, fID_);
    // Called even without a record, which it is told by the flag, while the text, the hug text and
    // the voice clip are restored only when there is one.
    loadAttachmentDrafts(draft != nullptr);
    if (!draft)
        return;
    contentView_->setText(draft->content.value_or(""));
    titleField_->setText(draft->title.value_or(""));
    if (roravaView_)
        roravaView_->setRoravaString(draft->roravaContent);
    loadVoiceCache();
}

void ZQCSendThreadViewController::saveVoiceCache() {
    if (voiceView_)
        ZQCSendThreadVoiceCache::save(*voiceView_, fID_);
}

// load comes first in the condition because the checks after it read what it has put into the
// voice view. A clip that was never uploaded is still restored; just the backup values stay unset.
void ZQCSendThreadViewController::loadVoiceCache() {
    if (voiceView_ && ZQCSendThreadVoiceCache::load(*voiceView_, fID_) && voiceView_->voiceHasUploaded() &&
        !voiceView_->voiceUploadedMD5().empty() && voiceView_->voiceDuration() > 0) {
        // Kept as the upload reports it, whole seconds, so a send that falls
        // back on it posts the same length.
        voiceHasUploaded_ = true;
        voiceUploadedMD5Backup_ = voiceView_->voiceUploadedMD5();
        // The cast drops the fraction, so a length of 12.7 is kept as "12".
        voiceDurationBackup_ = std::to_string(static_cast<unsigned long>(voiceView_->voiceDuration()));
    }
}

void ZQCSendThreadViewController::cleanVoiceCache() {
    if (voiceView_)
        ZQCSendThreadVoiceCache::remove(*voiceView_, fID_);
}

// Decides what becomes of the forum's draft when the composer is left. After a successful post it
// is deleted, and so it is when nothing is left in the composer, which means that clearing all of
// it discards an older draft too. Otherwise the present content replaces what was kept.
void ZQCSendThreadViewController::handleForumDraft() {
    if (posted_) {
        deleteDraftData();
        return;
    }
    ZQCSendThreadDraftContents contents;
    contents.title = titleField_ ? titleField_->text() : "";
    contents.content = contentView_ ? contentView_->text() : "";
    contents.hasPhotos = photoCount() > 0;
    contents.hasHugPicture = hasHugPicture();
    contents.hasVoiceClip = voiceView_ && voiceView_->amrFileUrl().has_value();
    contents.hasVideo = xiaoYingItem_ != nullptr;
    // Without an attached picture hugText stays unset, and merge then clears the one kept earlier.
    if (contents.hasHugPicture)
        contents.hugText = roravaView_->roravaString();
    if (contents.isEmpty()) {
        deleteDraftData();
        return;
    }
    // A visitor gets no message, but the draft is kept all the same.
    if (!ZQCAccountSettings::sharedSettings()->isVisitorMode())
        ZQCProgressHUD::showSuccessWithStatus(kSavedText);
    auto& list = *ZQCForumDraftList::loadOnce(*ZQCDBService::sharedInstance());
    // With just a video left, merge marks an existing record as deleted. The attachments are still
    // saved below, so the video is not lost with the text.
    ZQCSendThreadDrafts::merge(*ZQCDBService::sharedInstance(), list, fID_, contents);
    saveVoiceCache();
    saveAttachmentDrafts();
}

// The record, the voice clip and the other attachments are stored separately, so each is cleared
// by a call of its own. Leaving one out would let an old attachment turn up in the forum's next
// draft.
void ZQCSendThreadViewController::deleteDraftData() {
    // The append page keeps no draft: the forum's thread draft is not its own.
    if (!isNeedDraft_)
        return;
    auto& list = *ZQCForumDraftList::loadOnce(*ZQCDBService::sharedInstance());
    ZQCSendThreadDrafts::remove(*ZQCDBService::sharedInstance(), list, fID_);
    cleanVoiceCache();
    deleteAttachmentDrafts();
}
