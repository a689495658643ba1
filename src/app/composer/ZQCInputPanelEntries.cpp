// What each entry of the tool panel does, and how the panel takes the
// answers of what it opens: the photo strip, the recorder, the friend
// picker, the place picker, the bubble list, the tail list and the
// hug-picture kit (the video entry has a file of its own).
#include "app/composer/ZQCInputPanel.h"

#include "app/composer/ZQCInputPanelInputBar.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonMultiAtMessageDataConfig.h"
#include "app/photos/MHPostKitController.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/services/ZQCClassName.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/uifoundation/ZQCBaseViewController.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"

namespace {

// The recorder's state while it records; every other state ends a recording.
constexpr int32_t kRecordingState = 2;
// These names are compared as exact text with what ZQCClassName returns, so a page class renamed
// elsewhere must be renamed here too, or bubble messages stop reaching it without any error.
constexpr const char* kForumPage = "ZQCBaOrgViewController";
constexpr const char* kThreadPage = "ZQCPBViewController";
constexpr const char* kForumContainer = "ZQCSideViewController";

// A null screen gives an empty string, which equals none of the page names, so callers can compare
// the result without a null check of their own.
std::string classOf(const std::shared_ptr<ui::ViewController>& screen) {
    return screen ? ZQCClassName(*screen) : std::string();
}

// The forum page a container shows, found among its children; the
// container itself when none is.
std::shared_ptr<ui::ViewController> forumPageIn(const std::shared_ptr<ui::ViewController>& screen) {
    if (classOf(screen) == kForumPage)
        return screen;
    // Depth first, and the first match wins. The recursive call hands back the child itself when
    // it finds nothing, so a non-null result proves little and its class has to be checked again.
    for (const auto& child : screen->childViewControllers())
        if (auto page = forumPageIn(child); page && classOf(page) == kForumPage)
            return page;
    return screen;
}

// The bus names a page by its message tag.
int64_t busTagOf(const std::shared_ptr<ui::ViewController>& screen) {
    // Null screens and pages not derived from ZQCBaseViewController both fail the cast and get tag
    // 0.
    auto page = std::dynamic_pointer_cast<ZQCBaseViewController>(screen);
    return page ? page->messageTag() : 0;
}

} // namespace

// Null both when the father is gone and when it stands in no navigation stack; callers have to
// cope with either.
std::shared_ptr<ui::NavigationController> ZQCInputPanel::fatherNavigation() const {
    auto father = fatherViewController();
    return father ? father->navigationController() : nullptr;
}

void ZQCInputPanel::tellFatherLeaving() {
    // The owner's page learns it through the reply box's own listener.
    if (auto owner = eventDelegate())
        owner->zqcInputPanelLeavesWithInput();
}

// Built on first use and then kept, so the navigation controller and the delegate are those known
// at that moment. It starts hidden, and showing it is left to showSubPanel.
const std::shared_ptr<ZQCMultiImageView>& ZQCInputPanel::loadMultiImageView() {
    if (!multiImageView_) {
        multiImageView_ = ZQCMultiImageView::create({});
        multiImageView_->setNavigationController(fatherNavigation());
        multiImageView_->setDelegate(multiImageViewDelegate_);
        multiImageView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
        multiImageView_->setHidden(true);
        placeAtScreenBottom(multiImageView_);
    }
    return multiImageView_;
}

void ZQCInputPanel::showMultiImageView() {
    showSubPanel(loadMultiImageView(), false);
}

// Opens the picker at once only while the strip is empty; with photos already in it, the strip
// alone is shown. The strip must be shown first, as that call is what guarantees multiImageView_
// exists.
void ZQCInputPanel::selectPhotos() {
    showMultiImageView();
    if (multiImageView_->numOfPhotos() == 0)
        multiImageView_->selectPhoto();
}

void ZQCInputPanel::takePhoto() {
    showMultiImageView();
    multiImageView_->takePhoto();
}

const std::shared_ptr<ZQCAudioRecordView>& ZQCInputPanel::loadAudioRecordView() {
    if (!audioRecordView_) {
        audioRecordView_ = ZQCAudioRecordView::create({});
        audioRecordView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
        audioRecordView_->setRecordFileName(kVoiceFileName, isFromPB_ ? kThreadVoiceNameSpace : kFloorVoiceNameSpace);
        placeAtScreenBottom(audioRecordView_);
        // The panel holds the recorder and the recorder holds these callbacks, so a strong pointer
        // to the panel would form a cycle that keeps both alive.
        std::weak_ptr<ZQCInputPanel> weak = self();
        audioRecordView_->setFileReadyCallBack([weak](bool ready) {
            if (auto panel = weak.lock())
                panel->recordedVoiceFileReady(ready);
        });
        audioRecordView_->setStateChangedCallBack([weak](int32_t state) {
            auto panel = weak.lock();
            if (!panel)
                return;
            // The split is by state alone, with no memory of the one before: 2 runs the begin
            // handler, while 0 or 3 runs the end handler even if no recording was under way. The
            // end handler must therefore bear being called repeatedly.
            if (state == kRecordingState)
                panel->onRecordViewBeginRecording();
            else
                panel->onRecordViewEndRecording();
        });
        audioRecordView_->setHidden(true);
    }
    return audioRecordView_;
}

void ZQCInputPanel::showAudio() {
    // The owner can veto the recorder, and the veto comes before the view is built. With no owner,
    // the entry goes ahead.
    if (auto owner = eventDelegate(); owner && !owner->zqcInputPanelShouldRespondVoice(*this))
        return;
    const auto& recorder = loadAudioRecordView();
    // The entry works as a toggle. A recorder just built is hidden, so the first tap shows it and
    // the next one hides it.
    if (recorder->isHidden())
        showSubPanel(recorder, true);
    else
        hideSubPanel(recorder);
}

// Locks the input bar and takes away the page's slide gesture for as long as the recording runs.
// Each step here has its opposite in onRecordViewEndRecording, so a step added to one needs its
// counterpart in the other.
void ZQCInputPanel::onRecordViewBeginRecording() {
    if (auto bar = inputBar())
        bar->setInputEnable(false);
    if (auto page = std::dynamic_pointer_cast<ZQCSlideBackViewController>(fatherViewController()))
        page->removeSliderGesture();
    if (auto owner = eventDelegate())
        owner->onRecordViewBeginRecording();
}

// Undoes the begin handler step by step. Pages that are not a ZQCSlideBackViewController have no
// gesture to give back and are skipped, but the bar and the owner are still told.
void ZQCInputPanel::onRecordViewEndRecording() {
    if (auto bar = inputBar())
        bar->setInputEnable(true);
    if (auto page = std::dynamic_pointer_cast<ZQCSlideBackViewController>(fatherViewController()))
        page->reAddSliderGesture();
    if (auto owner = eventDelegate())
        owner->onRecordViewEndRecording();
}

// Opens the friend picker by a message on the bus, not by a push of its own. The panel goes along
// as the delegate, and the choice comes back through selectedPersons or cancelSelectedPersons.
void ZQCInputPanel::atFriends() {
    tellFatherLeaving();
    auto bar = inputBar();
    const std::string text = bar ? bar->contentString() : std::string();
    // The current text is passed only if it holds an "@" somewhere; text without one, or a missing
    // input bar, gives the picker no text at all.
    auto config = ZQCPersonMultiAtMessageDataConfig::buildWithFatherViewController(
        father_, kPickerTitle, text.find('@') != std::string::npos ? std::optional<std::string>(text) : std::nullopt,
        std::static_pointer_cast<ZQCPersonSearchViewControllerDelegate>(self()), kPickerListType);
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCPersonMultiAtMessageDataConfig::kOpenCommand, base::Value(config)));
}

void ZQCInputPanel::selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& chosen,
                                    const std::vector<std::shared_ptr<ZQCUserItem>>& listed) {
    auto bar = inputBar();
    if (!bar)
        return;
    // No list and an empty list count alike as nobody chosen: the bar gets its plain "@" and
    // neither the editing nor the notification below follows.
    if (!chosen || chosen->empty()) {
        bar->cancelAtFriend();
        return;
    }
    // Both lists are needed to settle the mentions. With A and B listed and only A chosen, A's
    // mention goes in and B's is taken out.
    bar->atFriends(ZQCChosenPersonNames(*chosen), ZQCListedPersonNames(listed));
    bar->beginEditting();
    // Posted after the bar has its new text, so that a listener reading the bar finds the mentions
    // already in place.
    base::NotificationCenter::defaultCenter().post(kReplyCacheNotification);
}

void ZQCInputPanel::cancelSelectedPersons() {
    if (auto bar = inputBar()) {
        // The order matters: first the text returns to what it was before the typed "@", then one
        // "@" is appended. Text "hi@" goes to "hi" and back to "hi@"; appending first would let
        // the restore drop the new "@".
        bar->fitNuvexInput();
        bar->cancelAtFriend();
    }
}

// The location status is checked even when no place picker has been supplied, in which case
// nothing is opened.
void ZQCInputPanel::locate() {
    ZQCRichMediaManager::sharedInstance()->checkLocationStatus();
    if (!screens_.pushLocationViewController)
        return;
    std::weak_ptr<ZQCInputPanel> weak = self();
    screens_.pushLocationViewController(
        fatherNavigation(),
        [weak](bool show, const std::shared_ptr<ZQCLocationItem>& place) {
            auto panel = weak.lock();
            // A panel that is gone and a panel without an owner both end up as a null owner here,
            // and the chosen place is then dropped.
            if (auto owner = panel ? panel->eventDelegate() : nullptr)
                owner->needShowLocation(show, place);
        },
        [weak] {
            // The leaving notice is tied to this callback, whereas atFriends gives it before it
            // opens anything.
            if (auto panel = weak.lock())
                panel->tellFatherLeaving();
        });
}

void ZQCInputPanel::loadBubblePanel() {
    if (!bubbleListView_)
        bubbleListView_ = ZQCBubbleListView::sharedInstance();
    // The list is one shared instance, so its delegate, father and frame are set again on each
    // opening rather than once at creation; otherwise it could still answer to another panel that
    // used it before.
    bubbleListView_->setDelegate(std::static_pointer_cast<ZQCBubbleListViewDelegate>(self()));
    bubbleListView_->setFatherController(father_);
    bubbleListView_->setHidden(true);
    // The top edge sits at the screen's height, which puts the hidden list just below the visible
    // area before showSubPanel takes over.
    bubbleListView_->setFrame(
        {0, static_cast<double>(ZQCScreenHeight()), static_cast<double>(ZQCScreenWidth()), kPanelHeight});
    if (auto parent = superview()) {
        parent->addSubview(bubbleListView_);
        parent->bringSubviewToFront(bubbleListView_);
    }
    showSubPanel(bubbleListView_, true);
    bubbleListView_->refresh();
}

void ZQCInputPanel::bubbleHasBeenSet(const base::Notification& notification) {
    if (auto set = notification.objectAs<ZQCBubbleItemSetData>())
        doPreviewBubble(set->bubbleUrl, set->bubbleFormat);
}

void ZQCInputPanel::doPreviewBubble(const std::optional<std::string>& url, const std::optional<std::string>& format) {
    // The mark is lit only by a url with text in it. An absent url or format leaves its key out of
    // the message altogether.
    mark(dotImageForBubble_, &ZQCInputPanelInputBar::dotImageForBubble, url && !url->empty());
    auto info = base::Dictionary::create();
    if (url)
        info->set("bubbleUrl", *url);
    if (format)
        info->set("bubbleFormat", *format);
    info->set("bubbleEndtime", "-1");
    sendBubbleMessages(info);
}

// Chooses who hears of the bubble by the page the panel stands on: a forum page gets one message,
// a thread page sends one for each forum container in its navigation stack, and other pages send
// none.
void ZQCInputPanel::sendBubbleMessages(const std::shared_ptr<base::Dictionary>& info) {
    auto send = [&info](const std::shared_ptr<ui::ViewController>& page) {
        // Each forum page gets its own copy, named by its bus tag.
        auto copy = info->copy();
        copy->set("fatherViewController", busTagOf(page));
        MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            kBubbleCommand, base::Value(ZQCBaseMessageDataConfig::buildWithDataInfo(copy))));
    };
    auto father = fatherViewController();
    const std::string kind = classOf(father);
    if (kind == kForumPage) {
        send(father);
        return;
    }
    if (kind != kThreadPage)
        return;
    auto navigation = father->navigationController();
    if (!navigation)
        return;
    const auto stack = navigation->viewControllers();
    for (const auto& screen : stack)
        if (classOf(screen) == kForumContainer)
            send(forumPageIn(screen));
}

void ZQCInputPanel::goToMemberStore() {
    showMemberAlert("提示", "开通会员即可使用", true);
}

void ZQCInputPanel::showMemberAlert(const std::string& title, const std::string& message, bool restoreBubble) {
    std::weak_ptr<ZQCInputPanel> weak = self();
    // Runs for both answers. A purchase first opens the member store, and the earlier bubble is
    // then restored either way if asked for, provided the bubble list was ever loaded.
    auto after = [weak, restoreBubble](bool purchase) {
        auto panel = weak.lock();
        if (!panel)
            return;
        if (purchase) {
            auto config = ZQCMemberStoreMessageDataConfig::buildWithNavigationController(panel->fatherNavigation(),
                                                                                         std::nullopt, std::nullopt, 0);
            MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
                ZQCMemberStoreMessageDataConfig::kOpenCommand, base::Value(config)));
        }
        if (restoreBubble && panel->bubbleListView_)
            panel->bubbleListView_->restorePreBubble();
    };
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
        title, message, "取消",
        {std::string("立即开通"),
         MXPDelegateFree::OnDismiss([after](ui::AlertView&, int64_t index) { after(index != 0); })});
}

void ZQCInputPanel::showTailPanel() {
    // The factory is optional and may also return null. Nothing is kept then, so the next tap
    // tries again.
    if (!tailPanel_ && screens_.makeTailPanel) {
        std::weak_ptr<ZQCInputPanel> weak = self();
        tailPanel_ = screens_.makeTailPanel(
            {0, static_cast<double>(ZQCScreenHeight()), static_cast<double>(ZQCScreenWidth()), kPanelHeight},
            fatherViewController(), [weak](bool inUse) {
                if (auto panel = weak.lock())
                    panel->mark(panel->dotImageForTail_, &ZQCInputPanelInputBar::dotImageForTail, inUse);
            });
        if (tailPanel_) {
            if (auto parent = superview())
                parent->addSubview(tailPanel_);
            // Hidden on creation so that the test below takes the showing branch on the very first
            // tap.
            tailPanel_->setHidden(true);
        }
    }
    if (tailPanel_) {
        if (tailPanel_->isHidden()) {
            tailPanel_->setHidden(false);
            if (screens_.showTailView)
                screens_.showTailView(*tailPanel_);
            showSubPanel(tailPanel_, true);
        } else {
            hideSubPanel(tailPanel_);
        }
    }
    // Reached on each path, even without a tail panel, so the mark is brought in line with
    // isUsingTail_ on each tap.
    mark(dotImageForTail_, &ZQCInputPanelInputBar::dotImageForTail, isUsingTail_);
}

const std::shared_ptr<ZQCRoravaPicDisplayView>& ZQCInputPanel::loadRoravaImageView() {
    if (!roravaImageView_) {
        roravaImageView_ = ZQCRoravaPicDisplayView::create({});
        roravaImageView_->setDelegate(roravaImageDisplayViewDelegate_);
        placeAtScreenBottom(roravaImageView_);
        if (auto parent = superview())
            parent->bringSubviewToFront(roravaImageView_);
        roravaImageView_->setHidden(true);
    }
    return roravaImageView_;
}

void ZQCInputPanel::loadRoravaDisplayView() {
    // The limit is tested before anything is built or pushed. The alert is told not to restore a
    // bubble, since none was being tried on.
    if (!ZQCRoravaPicDisplayView::canSendRorava()) {
        showMemberAlert("非会员每天只能使用3次抱抱配图", "开通Zequa会员使用无限制", false);
        return;
    }
    const auto& preview = loadRoravaImageView();
    // A picture already made is shown again for preview; the kit is pushed only when there is
    // none, and only then is the owner told of leaving.
    if (preview->roravaImage()) {
        showSubPanel(preview, false);
        return;
    }
    tellFatherLeaving();
    if (auto navigation = fatherNavigation())
        navigation->pushViewController(MHPostKitController::create(roravaImageViewDelegate_), true);
}
