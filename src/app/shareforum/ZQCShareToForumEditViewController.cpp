/*
 * Runs the page on which a share from another application is edited and posted to a forum. The
 * share parameters fill the card, the forum label and the default title, and the send button opens
 * once the card reports usable content and the title is not empty. Sending gathers the written
 * text, prefix, card and picture data into a ShareForm, turns it into request parameters and ends
 * in handleServerAPI, which chooses the alert to show. Keyboard height, the scroll view and the
 * send view's tag work together to keep the edited text in view. The views must exist before the
 * card is bound and before the prefixes load, since both answers use them.
 */
#include "app/shareforum/ZQCShareToForumEditViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCPostPrefixItem.h"
#include "app/models/ZQCPostPrefixModel.h"
#include "app/request/ZQCModelErrors.h"
#include "app/request/ZQCServerAPI.h"
#include "app/shareforum/ZQCSendThreadPrefixView.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/share/ZQCDesModel.h"
#include "app/shareforum/ZQCShareCardView.h"
#include "app/shareforum/ZQCShareSourceApp.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/mvc/MXPServerAPIError.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

#include <cmath>

namespace {

constexpr double kCardTop = 15;
// The card ends at 15 + 93 = 108, the forum label fills the next 18 points and the send view
// starts at 126.
constexpr double kCardHeight = 93;
constexpr double kSendGap = 18;
constexpr double kSendHeight = 100;
constexpr double kBottomMargin = 15;
// The index of the button that returns to the source application in the result alert.
constexpr long kCancelButton = 0;

bool isBlank(const std::string& text) {
    return base::trim(text).empty();
}

} // namespace

// What one share request carries; absent values are not sent.
struct ZQCShareToForumEditViewController::ShareForm {
    std::optional<std::string> content;
    std::optional<std::string> fname;
    std::optional<std::string> title;
    std::optional<std::string> summaryTitle;
    std::optional<std::string> summaryContent;
    std::optional<std::string> summaryImg;
    std::optional<std::string> summaryImgWidth;
    std::optional<std::string> summaryImgHeight;
    std::optional<std::string> summaryImgType;
    std::optional<std::string> referURL;
    std::optional<std::string> apiKey;
    // Plain strings, unlike the fields above, so these three go into the request even when empty.
    std::string scrKey;
    std::string scrT;
    std::string zqs;
};

std::shared_ptr<ZQCShareToForumEditViewController> ZQCShareToForumEditViewController::create() {
    return std::shared_ptr<ZQCShareToForumEditViewController>(new ZQCShareToForumEditViewController());
}

ZQCShareToForumEditViewController::~ZQCShareToForumEditViewController() {
    // Stops both requests and takes down a result alert still on screen, since its buttons are
    // answered by this page.
    if (postPrefixModel_)
        postPrefixModel_->cancel();
    if (serverAPI_)
        serverAPI_->cancel();
    if (resultAlert_)
        resultAlert_->dismissWithClickedButtonIndex(kCancelButton, false);
}

// Missing parameters, a missing key and a value that is not a string all come back as absent, so
// callers need no checks of their own.
std::optional<std::string> ZQCShareToForumEditViewController::paramText(const char* key) const {
    const std::string* value = param ? param->lookup(key).string() : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

void ZQCShareToForumEditViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    layoutUI();
    // Comes after layoutUI because the answer fills the send view and the prefix panel.
    loadPostPrefixModel();
}

void ZQCShareToForumEditViewController::layoutUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    const ui::Rect bounds = view()->bounds();
    std::weak_ptr<ZQCShareToForumEditViewController> weak = base::sharedFrom(*this);

    view()->setBackgroundColor(ui::Color::opaqueWhite());
    pullUpScrollView_ = ui::ScrollView::create(bounds);
    pullUpScrollView_->setBackgroundColor(ui::Color::opaqueWhite());
    pullUpScrollView_->setShowsVerticalScrollIndicator(false);
    pullUpScrollView_->setShowsHorizontalScrollIndicator(false);
    // One point more than the visible height keeps the page draggable when everything fits, and a
    // drag is what puts the keyboard away.
    pullUpScrollView_->setContentSize({bounds.size.width, bounds.size.height + 1});
    pullUpScrollView_->setDelegate(weak);
    view()->addSubview(pullUpScrollView_);

    setTitle(kTitle);
    auto cancel = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "取消", ZQCNavigationItemTypeLeft);
    cancel->contentBarItem()->addTarget(
        weak, [this](ui::Control&, const ui::Event&) { disMissButtonPressed(); }, ui::ControlEvent::TouchUpInside);
    auto send = ZQCNavigationCustomItem::itemWithTitle("发贴", ZQCNavigationItemTypeRight);
    send->customItemWithType(ZQCNavigationItemTypeRight, {40, 44});
    rightButton_ = send->contentBarItem();
    rightButton_->setTitle(std::string("发贴"));
    rightButton_->setTitleColor(ZQCResColor::contColorForKey("C"), ui::ControlState::Disabled);
    rightButton_->addTarget(
        weak, [this](ui::Control&, const ui::Event&) { sendButtonPressed(); }, ui::ControlEvent::TouchUpInside);
    // Stays off until the card has reported; from then on the title and the card's state decide
    // together.
    rightButton_->setEnabled(false);
    send->setItemWithNavigationItem(*navigationItem());

    shareCardView_ = ZQCShareCardView::create({15, kCardTop, width - 30, kCardHeight});
    pullUpScrollView_->addSubview(shareCardView_);
    // The forum the share goes to, always in view: the request came from
    // another application.
    forumLabel_ = ui::Label::create({15, shareCardView_->frame().maxY(), width - 30, kSendGap});
    forumLabel_->setFont(ui::Font::systemFont(12));
    forumLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    forumLabel_->setBackgroundColor(ui::Color::clear());
    forumLabel_->setText("发到：" + paramText("fname").value_or("") + "吧");
    pullUpScrollView_->addSubview(forumLabel_);

    shareSendView_ = ZQCShareSendView::create({15, shareCardView_->frame().maxY() + kSendGap, width - 30, kSendHeight});
    shareSendView_->setBackgroundColor(ui::Color::clear());
    shareSendView_->setDelegate(weak);
    // The fixed beginning makes the title non-empty from the start, so at first the button waits
    // for the card alone.
    shareSendView_->setDefaultTitle("转贴：" + paramText("summary_title").value_or(""));
    pullUpScrollView_->addSubview(shareSendView_);

    // Only created here, not added to the page; prefixViewTouch shows it when the tag is tapped.
    prefixSelectionView_ =
        ZQCPrefixSelectionView::create({0, bounds.size.height - kPrefixPanelHeight, width, kPrefixPanelHeight});
    prefixSelectionView_->setDelegate(weak);

    // Bound last on purpose: a share without a picture, or with an address the card refuses, runs
    // this block before the call returns, and the block uses the button and the send view.
    shareCardView_->bindShareCardObject(ZQCShareCardObject::createShareCardObject(param), [weak](bool usable) {
        auto self = weak.lock();
        if (!self)
            return;
        // Remembered because later title changes have to test it again when they set the button.
        self->isCardEffective_ = usable;
        self->rightButton_->setEnabled(usable && !self->shareSendView_->getTitle().empty());
        if (!usable)
            MXPAlertView::create("", "分享图片加载失败！", nullptr, "确定")->show();
    });
}

void ZQCShareToForumEditViewController::viewWillAppear(bool animated) {
    ZQCBaseViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) {
        // Its white title and buttons stand on the skin's top bar.
        navigation->setNavigationBarHidden(false);
        ZQCNavigationBarSkin::applyTo(*navigation->navigationBar());
    }
    // The height is read again at each appearance, as it may differ from the one the layout
    // started with. In a view 800 points high the send view gets 800 - 126 - 15 = 659.
    const double height = view()->bounds().size.height;
    auto panel = prefixSelectionView_->frame();
    panel.origin.y = height - kPrefixPanelHeight;
    prefixSelectionView_->setFrame(panel);
    auto send = shareSendView_->frame();
    send.size.height = height - send.origin.y - kBottomMargin;
    shareSendView_->setFrame(send);
    observeKeyboard();
}

void ZQCShareToForumEditViewController::viewWillDisappear(bool animated) {
    ZQCBaseViewController::viewWillDisappear(animated);
    // While the page is off screen, keyboards raised elsewhere must not move its views; the next
    // appearance registers again.
    base::NotificationCenter::defaultCenter().removeObserver(keyboardObserver_);
    keyboardObserver_.reset();
}

void ZQCShareToForumEditViewController::observeKeyboard() {
    keyboardObserver_ = std::make_shared<int>(0);
    std::weak_ptr<ZQCShareToForumEditViewController> weak = base::sharedFrom(*this);
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(
        keyboardObserver_, ui::Keyboard::kWillShowNotification, nullptr, [weak](const base::Notification& note) {
            auto self = weak.lock();
            if (!self)
                return;
            self->isKeyboardShowing_ = true;
            // The prefix panel and the keyboard both take the bottom of the page, so the panel
            // gives way.
            self->prefixSelectionView_->hide();
            self->setKeyboardHeight(ui::Keyboard::frameIn(note, ui::Keyboard::kFrameEndUserInfoKey).size.height);
        });
    // Clears only the flag that lets moveScrollViewBack work; keyboardHeight_ keeps its last
    // value.
    center.addObserver(keyboardObserver_, ui::Keyboard::kWillHideNotification, nullptr, [weak](const auto&) {
        if (auto self = weak.lock())
            self->isKeyboardShowing_ = false;
    });
    center.addObserver(
        keyboardObserver_, ui::Keyboard::kWillChangeFrameNotification, nullptr, [weak](const base::Notification& note) {
            auto self = weak.lock();
            // A height already in force is skipped, as applying it again would also scroll the
            // page again.
            const double height = ui::Keyboard::frameIn(note, ui::Keyboard::kFrameEndUserInfoKey).size.height;
            if (self && height != self->keyboardHeight_)
                self->setKeyboardHeight(height);
        });
}

void ZQCShareToForumEditViewController::setKeyboardHeight(double height) {
    keyboardHeight_ = height;
    // Tag 1 marks a send view that long text has made taller than the visible part; its height is
    // kept. Otherwise it takes what the keyboard leaves, for example 800 - 300 = 500. The call
    // below then decides the tag anew for the new keyboard height.
    if (shareSendView_->tag() != 1) {
        auto frame = shareSendView_->frame();
        frame.size.height = view()->bounds().size.height - keyboardHeight_;
        shareSendView_->setFrame(frame);
    }
    sendViewShouldBeHeight(shareSendView_->frame().size.height);
}

// Decides between a page that fits and one that scrolls. With a page and scroll view of 800 and a
// keyboard of 300, 500 points are visible: a wish of 480 fits, while one of 620 gives a content
// height of 800 - 500 + 620 = 920 and an offset of 120, which brings the end of the text into
// view.
void ZQCShareToForumEditViewController::sendViewShouldBeHeight(double height) {
    const double visible = view()->bounds().size.height - keyboardHeight_;
    const ui::Size size = pullUpScrollView_->bounds().size;
    if (height <= visible) {
        pullUpScrollView_->setShowsVerticalScrollIndicator(false);
        pullUpScrollView_->setContentSize({size.width, size.height + 1});
        pullUpScrollView_->setContentOffset({0, 0}, true);
        // Gives the height back to the keyboard: the next change of its height sizes the send view
        // again.
        shareSendView_->setTag(0);
        return;
    }
    pullUpScrollView_->setShowsVerticalScrollIndicator(true);
    const double contentHeight = size.height - visible + height;
    pullUpScrollView_->setContentSize({size.width, contentHeight});
    pullUpScrollView_->setContentOffset({0, std::max(0.0, contentHeight - size.height)}, true);
    auto frame = shareSendView_->frame();
    frame.size.height = height;
    shareSendView_->setFrame(frame);
    // Set together with the new height, so that setKeyboardHeight does not shrink the view below
    // its text.
    shareSendView_->setTag(1);
}

void ZQCShareToForumEditViewController::moveScrollViewUp(bool toEnd) {
    auto scroll = pullUpScrollView_;
    // The whole scroll view moves up by the send view's top, 126 points, which pushes the card and
    // the forum label off the page and puts the title at its upper edge.
    const double top = shareSendView_->frame().origin.y;
    // The animation holds the scroll view itself and not the page, so it stays valid if the page
    // goes away meanwhile.
    ui::ViewAnimation::animate(kScrollDuration, [scroll, top, toEnd] {
        const double end = std::max(0.0, scroll->contentSize().height - scroll->bounds().size.height);
        scroll->setContentOffset({0, toEnd ? end : 0});
        auto frame = scroll->frame();
        frame.origin.y = -top;
        scroll->setFrame(frame);
    });
}

void ZQCShareToForumEditViewController::moveScrollViewBack() {
    // With the keyboard up the user is still writing, and moving back would take the text out of
    // its place.
    if (isKeyboardShowing_)
        return;
    auto scroll = pullUpScrollView_;
    ui::ViewAnimation::animate(kScrollDuration, [scroll] {
        auto frame = scroll->frame();
        frame.origin = {0, 0};
        scroll->setFrame(frame);
    });
}

void ZQCShareToForumEditViewController::titleFieldStartEdit(ui::TextField&) {
    moveScrollViewUp(false);
}

void ZQCShareToForumEditViewController::contentTextViewStartEdit(ui::TextView&) {
    moveScrollViewUp(true);
}

void ZQCShareToForumEditViewController::titleFieldTextChange(ui::TextField& field) {
    // The same rule as in the card's block; the two must stay alike, or the button's state would
    // depend on which event came last.
    rightButton_->setEnabled(!field.text().empty() && isCardEffective_);
}

void ZQCShareToForumEditViewController::willBeginDragging(ui::ScrollView&) {
    // Putting the keyboard away at the start of a drag lets didEndDragging move the page back,
    // which is refused while the keyboard shows.
    view()->endEditing(true);
}

void ZQCShareToForumEditViewController::didEndDragging(ui::ScrollView&, bool) {
    moveScrollViewBack();
}

void ZQCShareToForumEditViewController::loadPostPrefixModel() {
    postPrefixModel_ = ZQCPostPrefixModel::create();
    std::weak_ptr<ZQCShareToForumEditViewController> weak = base::sharedFrom(*this);
    // Set before the load starts, so that even an immediate answer finds it.
    postPrefixModel_->setCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->onPrefixLoaded();
    });
    postPrefixModel_->loadSendThreadPrefix(paramText("fname"));
}

void ZQCShareToForumEditViewController::onPrefixLoaded() {
    const auto& model = *postPrefixModel_;
    const auto& item = model.postPrefixItem();
    // A failed or empty answer leaves the title without a tag; the share can still be sent.
    if (model.procState() != MXPServerAPI::kSucceeded || model.error() || !item)
        return;
    // An absent count is read as "0" and so means a forum without prefixes.
    if (base::longLongValue(item->hasPostpre.value_or("0")) == 0) {
        shareSendView_->showPrefix(false);
        return;
    }
    shareSendView_->showPrefix(true);
    // The panel needs its data first, as the text for the tag is read from its current selection.
    prefixSelectionView_->bindData(item);
    shareSendView_->setPrefix(prefixSelectionView_->currentSelectText().value_or(""));
}

void ZQCShareToForumEditViewController::prefixViewTouch(ZQCSendThreadPrefixView&) {
    prefixSelectionView_->showInView(view());
    view()->endEditing(true);
    // Asked after the editing has ended, because the keyboard's hide notification is what clears
    // the flag.
    if (!isKeyboardShowing_)
        pullUpScrollView_->setContentOffset({0, 0}, true);
}

void ZQCShareToForumEditViewController::prefixSelectionViewSelectedText(ZQCPrefixSelectionView&,
                                                                        const std::string& text) {
    // Changes only what the tag shows; the prefix that is sent is read from the panel's own
    // selection in sendButtonPressed.
    shareSendView_->setPrefix(text);
    shareSendView_->finishSelectPrefix();
}

// Gathers everything afresh on each run, because the result alert calls it again for another
// attempt.
void ZQCShareToForumEditViewController::sendButtonPressed() {
    // Has to come before moveScrollViewBack, which does nothing until the hide notification has
    // cleared isKeyboardShowing_.
    view()->endEditing(true);
    moveScrollViewBack();

    const ZQCShareSendObject written = shareSendView_->getShareSendObject();
    std::string title = written.titleStr;
    // The prefix is joined after the title was limited, so the title sent may be longer than the
    // 31 units the field allows.
    if (prefixSelectionView_->isEffect() && prefixSelectionView_->isHasData()) {
        if (const auto prefix = prefixSelectionView_->currentSelectText())
            title = *prefix + title;
    }
    // Only stops when both are blank; one of them is enough. The user's own title is tested, so a
    // prefix alone does not count as content.
    if (isBlank(written.contentStr) && isBlank(written.titleStr)) {
        ZQCProgressHUD::showAttentionWithStatus("请输入分享内容");
        return;
    }

    const ZQCShareCardObject& card = shareCardView_->shareCardObj();
    ShareForm form;
    if (card.remoteImageURL) {
        std::string width, height, type;
        // Without a loaded picture the three values stay absent and are left out of the request,
        // while its address is still sent.
        if (shareCardView_->uploadImageWidth(width, height, type)) {
            form.summaryImgWidth = width;
            form.summaryImgHeight = height;
            form.summaryImgType = type;
        }
    }
    form.scrT = std::to_string(static_cast<long long>(std::llround(base::Date::now().unixSeconds())));
    // Made from the very string that is sent as scrT; taking the time a second time could give a
    // key that does not belong to it.
    form.scrKey = ZQCDesModel::scrKey(ZQCServerConfig::string(kShareKeySettingKey).value_or(""), form.scrT);
    form.zqs = ZQCAccountSettings::sharedSettings()->getUserZQS().value_or("");

    auto empty = [](const std::optional<std::string>& text) {
        return !text || text->empty();
    };
    // A card without title, text and picture address ends the attempt silently, before the
    // progress display appears.
    if (empty(card.shareTitle) && empty(card.shareContent) && empty(card.remoteImageURL))
        return;

    form.content = written.contentStr;
    form.fname = paramText("fname");
    form.title = title;
    form.summaryTitle = card.shareTitle;
    form.summaryContent = card.shareContent;
    form.summaryImg = card.remoteImageURL;
    form.referURL = paramText("referUrl");
    form.apiKey = paramText("apiKey");
    sendShareContent(form);
}

void ZQCShareToForumEditViewController::sendShareContent(const ShareForm& form) {
    auto params = base::Dictionary::create();
    // Leaves out an absent value altogether, whereas an empty string is sent as an empty value.
    auto put = [&params](const char* key, const std::optional<std::string>& value) {
        if (value)
            params->set(key, base::Value(*value));
    };
    put("content", form.content);
    put("fname", form.fname);
    put("title", form.title);
    put("summary_title", form.summaryTitle);
    put("summary_content", form.summaryContent);
    put("summary_img", form.summaryImg);
    put("summary_img_width", form.summaryImgWidth);
    put("summary_img_height", form.summaryImgHeight);
    put("summary_img_type", form.summaryImgType);
    put("referUrl", form.referURL);
    put("apiKey", form.apiKey);
    put("scrT", form.scrT);
    put("scrKey", form.scrKey);
    put("zqs", form.zqs);
    params->set("tag", base::Value("11"));
    params->set("new_vcode", base::Value("1"));

    // Stays up until handleServerAPI takes it down.
    ZQCProgressHUD::show();
    // Only one share request is kept at a time; a new attempt gives up the one before it.
    if (serverAPI_)
        serverAPI_->cancel();
    serverAPI_ = ZQCServerAPI::create();
    std::weak_ptr<ZQCShareToForumEditViewController> weak = base::sharedFrom(*this);
    serverAPI_->accessAPI(kApiPath, params, [weak](MXPServerAPI& api) {
        if (auto self = weak.lock())
            self->handleServerAPI(api);
    });
}

void ZQCShareToForumEditViewController::handleServerAPI(MXPServerAPI& api) {
    std::weak_ptr<ZQCShareToForumEditViewController> weak = base::sharedFrom(*this);
    // The alert appears kAlertDelay after the answer, and only if the page still exists. The two
    // texts are kept as bare pointers until then, so pass string literals and not the contents of
    // a temporary string.
    auto later = [weak](const char* title, const char* again) {
        base::RunLoop::main().performAfter(kAlertDelay, [weak, title, again] {
            if (auto self = weak.lock())
                self->showResultAlert(title, again);
        });
    };
    const auto state = api.state();
    if (state == MXPServerAPI::kFailed) {
        const auto& error = api.error();
        // The server gave no verdict here, so the alert has a single button and offers no repeat
        // from within it.
        if (!error || error->code() != MXPServerAPIError::kServerError) {
            ZQCProgressHUD::dismiss();
            later("你的网络有些问题，请重新再试试!", nullptr);
            return;
        }
        // A server error without a number counts as 0 and so ends in the failure alert with its
        // offer to send again.
        const int64_t errorNumber = errorNumberOf(error).value_or(0);
        // A code is asked for over this page, and the same call sent again.
        if (errorNumber == 5 || errorNumber == 6)
            return;
        ZQCProgressHUD::dismiss();
        // Number 1 only closes the progress display and raises no alert from here.
        if (errorNumber != 1)
            later("分享失败", "继续发送");
        return;
    }
    ZQCProgressHUD::dismiss();
    // Must stand before the lines below, which treat every remaining state as success.
    if (state == MXPServerAPI::kCancelled)
        return;
    base::NotificationCenter::defaultCenter().post(kSendReplayFinishNotification);
    later("分享成功", "留在Zequa");
}

// Without a second button text the alert only informs and has no delegate; with one, the click
// comes back to alertViewClickedButtonAtIndex.
void ZQCShareToForumEditViewController::showResultAlert(const char* title, const char* again) {
    if (!again) {
        MXPAlertView::create(title, "", nullptr, "确定")->show();
        return;
    }
    // Success is recognised by the button's text, so this literal and the one in handleServerAPI
    // have to change together.
    resultWasSuccess_ = std::string(again) == "留在Zequa";
    auto alert =
        MXPAlertView::create(title, "", std::static_pointer_cast<ui::AlertViewDelegate>(base::sharedFrom(*this)),
                             "返回应用", {base::Value(again)});
    // Stored before the alert is shown, because the click handler accepts only the alert it finds
    // here.
    resultAlert_ = alert;
    alert->show();
}

void ZQCShareToForumEditViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (&alert != resultAlert_.get())
        return;
    // Dropped before the choice is carried out, since sending again can lead to a new result alert
    // that takes this place.
    resultAlert_.reset();
    if (buttonIndex == kCancelButton) {
        backToSourceApp();
        return;
    }
    if (resultWasSuccess_) {
        // Carries the forum's name as a shared string, empty when the parameters named none.
        base::NotificationCenter::defaultCenter().post(kShareSuccessNotification,
                                                       std::make_shared<std::string>(paramText("fname").value_or("")));
        return;
    }
    // Runs the whole send again with the fields as they are now, including a new scrT and scrKey.
    sendButtonPressed();
}

void ZQCShareToForumEditViewController::disMissButtonPressed() {
    backToSourceApp();
}

bool ZQCShareToForumEditViewController::backToSourceApp() {
    // Of the parameters only "apiKey" decides where this leads; the cancel button and the result
    // alert both come through here.
    return ZQCShareSourceApp::backToSourceApp(param);
}
