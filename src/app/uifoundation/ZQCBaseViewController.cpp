/*
 * Gives a screen its title, two overlay views made on demand and a tagged way onto the shared
 * message bus. The constructor draws the tag, sending and adding stamp it on untagged objects, and
 * the destructor uses it to drop listeners and pending requests in one go. The tip and the hint
 * call back to the screen as their delegate. The tip is made by the calls that need it, whereas
 * the hint has to be created before it can be shown.
 */
#include "app/uifoundation/ZQCBaseViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/services/ZQCUILog.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCGestureRecognizerMark.h"
#include "app/uifoundation/ZQCInternetSetupViewController.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/message/MXPMessageManager.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/GestureRecognizer.h"

namespace {

MXPMessageManager& messageBus() {
    return *MXPMessageManager::sharedInstance();
}

// Zero counts as "no tag". An object that already carries 7 keeps 7, so the clean-up by this
// screen's tag passes it over.
template <class T> void stampTag(T& object, int64_t tag) {
    if (object.tag == 0)
        object.tag = tag;
}

// Depth-first walk that begins with the children, so the targets of the view passed in stay as
// they are too. Marked recognisers are switched off for everyone, while controls lose only the
// targets belonging to the owner.
void removeTargetsBelow(const ui::View& view, const void* owner) {
    for (const auto& subview : view.subviews()) {
        for (const auto& recognizer : subview->gestureRecognizers()) {
            if (ZQCGestureRecognizerMark::isIdentifiedGestureRecognizer(*recognizer))
                recognizer->setEnabled(false);
        }
        if (auto* control = dynamic_cast<ui::Control*>(subview.get()))
            control->removeTarget(owner, ui::ControlEvent::AllEvents);
        removeTargetsBelow(*subview, owner);
    }
}

} // namespace

std::shared_ptr<ZQCBaseViewController> ZQCBaseViewController::create() {
    // The constructor is protected, which std::make_shared cannot reach, so the object is made
    // with new here.
    return std::shared_ptr<ZQCBaseViewController>(new ZQCBaseViewController());
}

ZQCBaseViewController::ZQCBaseViewController() : messageTag_(MXPMessageManager::genUniqueTag()) {
}

ZQCBaseViewController::~ZQCBaseViewController() {
    // Going by tag means the screen needs no list of what it sent or added. Anything given a
    // different tag by its caller is left alone.
    messageBus().removeListenerByTag(messageTag_);
    messageBus().cancelRequestMessagesByTag(messageTag_);
    // viewIfLoaded() is asked because a screen that was never displayed may have no view to clean.
    if (const auto& view = viewIfLoaded(); view && view->window())
        removeActionTarget(*view);
    // The tip and the hint are shared objects that others may still hold after the screen is gone,
    // so both lose their delegate here.
    if (tip_)
        tip_->setDelegate({});
    if (emotionPromptView_)
        emotionPromptView_->setDelegate({});
}

void ZQCBaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Content begins below the status and navigation bars: nothing to do on
    // this platform, where a screen's view never extends under the bars.
}

void ZQCBaseViewController::showContentBackground() {
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
}

void ZQCBaseViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    ZQCUILog::sharedInstance().viewDidAppear(*this);
}

ui::InterfaceOrientationMask ZQCBaseViewController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientations::Portrait;
}

void ZQCBaseViewController::removeActionTarget(ui::View& view) const {
    removeTargetsBelow(view, static_cast<const void*>(this));
}

void ZQCBaseViewController::setTitle(const std::string& title) {
    auto parent = parentViewController();
    if (std::dynamic_pointer_cast<ui::TabBarController>(parent)) {
        // Leaves 70 points free on each side: on a screen 320 points wide the label is 180 wide.
        auto label = ui::Label::create({70, 7, static_cast<double>(ZQCScreenWidth()) - 140, 30});
        label->setFont(ui::Font::boldSystemFont(18));
        label->setText(title);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(ui::Color::opaqueWhite());
        label->setBackgroundColor(ui::Color::clear());
        label->layer().setShadowOffset({0, -1});
        label->layer().setShadowColor(ui::Color::black().withAlpha(0.5));
        // The label goes to the tab bar controller, and the return keeps this screen's own
        // navigation item untouched.
        ZQCCategory::setTitleView(*parent, label);
        return;
    }
    ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), title, ZQCNavigationItemTypeTitle);
}

void ZQCBaseViewController::setTabNavTitle(const std::string& title) {
    if (!std::dynamic_pointer_cast<ui::TabBarController>(parentViewController())) {
        setTitle(title);
        return;
    }
    bool visitor = ZQCAccountSettings::sharedSettings()->isVisitorMode();
    // The label centres its text, so leading spaces push the visible words to the right. A
    // visitor's title gets no padding.
    setTitle(visitor ? title : "         " + title);
}

void ZQCBaseViewController::createCannotAccessInternetTip() {
    if (tip_)
        return;
    tip_ = ZQCCannotAccessInternetTip::create();
    tip_->setDelegate(std::static_pointer_cast<ZQCCannotAccessInternetTipDelegate>(base::sharedFrom(*this)));
}

void ZQCBaseViewController::showAccessInternetTipInEmptyView(bool inEmptyView) {
    // Passing 0 also clears an offset left by an earlier call, because the same tip is used again
    // each time.
    if (ZQCCannotAccessInternetTip::internetNotAccessible())
        showAccessInternetTipInEmptyView(inEmptyView, 0);
}

void ZQCBaseViewController::showAccessInternetTipInEmptyView(bool inEmptyView, double offsetY) {
    if (!ZQCCannotAccessInternetTip::internetNotAccessible())
        return;
    createCannotAccessInternetTip();
    // Either form changes only the size of the tip's frame and keeps its origin, so an offset set
    // before showing survives.
    tip_->setOffsetY(offsetY);
    if (inEmptyView)
        tip_->showInEmptyView(view());
    else
        tip_->showInView(view());
}

void ZQCBaseViewController::clearAccessInternetTip() {
    // Makes sure tip_ is not null for the next line, even when no tip was ever needed.
    createCannotAccessInternetTip();
    tip_->dismiss(true);
}

void ZQCBaseViewController::detailBtnClickInAccessInternetTip() {
    ZQCInternetSetupViewController::pushInternetSetupViewController(navigationController());
}

void ZQCBaseViewController::createEmotionPromptView() {
    // A second call stops here, so an epDelegate_ that was pointed elsewhere after the first call
    // is kept.
    if (emotionPromptView_)
        return;
    emotionPromptView_ = ZQCEmotionPromptView::create();
    emotionPromptView_->setHidden(true);
    auto self = std::static_pointer_cast<ZQCEmotionPromptViewDelegate>(base::sharedFrom(*this));
    emotionPromptView_->setDelegate(self);
    // Replaces any epDelegate_ set earlier. To take the hint's contents from another object, call
    // setEpDelegate() after this method.
    epDelegate_ = self;
    view()->addSubview(emotionPromptView_);
}

void ZQCBaseViewController::showEmotionPromptView() {
    if (!emotionPromptView_)
        return;
    // The contents are read anew on each showing, so the delegate may answer differently over
    // time. If it has gone, the hint falls back to style 0 with no image and no texts.
    auto delegate = epDelegate_.lock();
    emotionPromptView_->setEmotionPromptStyle(delegate ? delegate->emotionPromptStyle().value_or(0) : 0);
    auto image = delegate ? delegate->emotionPromptImage() : nullptr;
    emotionPromptView_->hintImageView()->setImage(image);
    emotionPromptView_->setHintTitleText(delegate ? delegate->hintTitleText() : std::nullopt);
    emotionPromptView_->setHintButtonTitleText(delegate ? delegate->hintButtonTitleText() : std::nullopt);
    auto screenView = view();
    // Order matters: the hint is raised first and the tip after it, so a visible no-network tip in
    // the same view stays on top.
    screenView->bringSubviewToFront(emotionPromptView_);
    if (tip_ && tip_->showed() && tip_->superview() == screenView)
        screenView->bringSubviewToFront(tip_);
    // Unhidden last, when the contents and the stacking are already in place.
    emotionPromptView_->setHidden(false);
}

void ZQCBaseViewController::clearEmotionPromptView() {
    // Hidden but not removed, so the next showEmotionPromptView() can use the same view.
    if (emotionPromptView_)
        emotionPromptView_->setHidden(true);
}

void ZQCBaseViewController::sendRequestMessage(const std::shared_ptr<MXPRequestMessage>& message) const {
    if (!message)
        return;
    // Stamped before sending, so that the destructor can cancel the request if it is still
    // pending.
    stampTag(*message, messageTag_);
    messageBus().sendRequestMessage(message);
}

std::shared_ptr<MXPResponsedMessage>
ZQCBaseViewController::runTask(const std::shared_ptr<MXPRequestMessage>& message) const {
    if (!message)
        return nullptr;
    stampTag(*message, messageTag_);
    // Unlike sendRequestMessage(), this hands the bus's answer straight back to the caller. A null
    // message gives a null answer.
    return messageBus().runTask(message);
}

void ZQCBaseViewController::addListener(const std::shared_ptr<MXPMessageListener>& listener) const {
    if (!listener)
        return;
    // The tag has to be on the listener before the bus gets it, since removal on destruction goes
    // by tag alone.
    stampTag(*listener, messageTag_);
    messageBus().addListener(listener);
}

void ZQCBaseViewController::removeListener(const std::shared_ptr<MXPMessageListener>& listener) const {
    if (listener)
        messageBus().removeListener(listener);
}

void ZQCBaseViewController::cancelRequestMessage(const std::shared_ptr<MXPRequestMessage>& message) const {
    if (message)
        messageBus().cancelRequestMessage(message);
}

void ZQCBaseViewController::cancelRequestMessagesByCmd(int64_t cmd) const {
    // No screen tag is passed along, so the call is not narrowed to requests sent by this screen.
    messageBus().cancelRequestMessagesByCmd(cmd);
}

void ZQCBaseViewController::cancelRequestMessagesByTag(int64_t tag) const {
    // Uses the caller's tag; pass messageTag() to cancel this screen's own requests.
    messageBus().cancelRequestMessagesByTag(tag);
}

// Rules and task configurations get no stamp, and the destructor does not withdraw them. A screen
// that wants one only for its own lifetime must pair the adding call with the matching removal.
void ZQCBaseViewController::addRule(const std::shared_ptr<MXPMessageRule>& rule) const {
    if (rule)
        messageBus().addRule(rule);
}

void ZQCBaseViewController::removeRule(const std::shared_ptr<MXPMessageRule>& rule) const {
    if (rule)
        messageBus().removeRule(rule);
}

void ZQCBaseViewController::registerTaskConfig(const std::shared_ptr<MXPMessageTaskConfig>& config) const {
    if (config)
        messageBus().registerTaskConfig(config);
}

void ZQCBaseViewController::unregisterTaskConfig(const std::shared_ptr<MXPMessageTaskConfig>& config) const {
    if (config)
        messageBus().unregisterTaskConfig(config);
}

void ZQCBaseViewController::unregisterTaskConfigByCmd(int64_t cmd) const {
    messageBus().unregisterTaskConfigByCmd(cmd);
}

void ZQCBaseViewController::forceLogin() const {
    ZQCAccountSettings::sharedSettings()->showLogin();
}

void ZQCBaseViewController::checkAndForceLogin(bool allowVisitor) const {
    // An allowed visitor leaves before the login check. With allowVisitor false, a visitor goes
    // through checkLogin() like anyone else.
    if (allowVisitor && ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return;
    if (!ZQCAccountSettings::checkLogin())
        forceLogin();
}
