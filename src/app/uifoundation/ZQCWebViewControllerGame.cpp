// The game half of the web page screen: the script bridge, the refresh
// spin, the floating button and menu, and the share contents.
#include "app/uifoundation/ZQCWebViewController.h"

#include "app/request/ZQCMessageData.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCDragButton.h"
#include "app/uifoundation/ZQCH5GameModel.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Timer.h"
#include "platform/base/Url.h"
#include "platform/base/Utf16.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/web/WebView.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Carries share data from a game page to the client and runs the floating menu shown over a game.
// The menu's share entry evaluates a script in the page; a bridge message from the page fills the
// shared ZQCH5GameModel and starts loading its picture, which ends in loadFinish(). The share
// content builders later read that model and gameImage_, so they reflect the latest accepted
// message, with defaults for absent fields. The floating button and the menu take turns:
// dragButtonClick() hides one and opens the other, and gameContinue() reverses it.
constexpr const char* kGameShareScript = "window.ZqJsBridge._gameShare()";
constexpr const char* kDefaultGameTitle = "Zequa游戏中心为吧友梦想而生";
constexpr const char* kDefaultGameContent = "游戏fans聚集地，等待你的加入";
constexpr const char* kGameCenterName = "Zequa游戏中心";
constexpr int32_t kEventStatType = 100;
constexpr double kMenuSize = 240;
constexpr double kMenuAnimation = 0.2;
constexpr size_t kCardContentLength = 50;

// Shown in this order by dragShow(), one per timer step; the last one stays on the button when the
// sequence ends.
constexpr std::array<const char*, 4> kDragShowImages{"gif_game_line_btn3", "gif_game_line_btn2",
                                                     "gif_game_line_btn1", "btn_game_dim"};

// Positions are in the coordinates of the fully opened 240-point menu. An entry's index is also
// the number buttonClicked() switches on, so reordering the table means changing that switch too.
struct FloatMenuItem {
    double x, y;
    const char* image;
    const char* text;
};
constexpr std::array<FloatMenuItem, 4> kFloatMenuItems{{
    {104, 28, "icon_game_float_refresh", "刷新"},
    {179, 93, "icon_game_float_share", "分享"},
    {104, 158, "icon_game_float_play", "收起"},
    {28, 93, "icon_game_float_quit", "退出"},
}};

// One step counter for the whole process: a timer stopped early leaves it
// where it was, and the next full-screen game continues from there.
size_t& dragShowStep() {
    static size_t step = 0;
    return step;
}

// Reads leading digits only: "12ab" gives 12, and text without a leading number gives 0, which
// callers treat as no id or type 0.
long long numberOf(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

// An absent value and an empty one both give the fallback, so a page that sends a blank field
// still gets the default.
std::string nonEmptyOr(const std::optional<std::string>& value, std::string fallback) {
    return value && !value->empty() ? *value : fallback;
}

void logGameEvent(const std::string& key, const std::string& devId, const std::string& shareType) {
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent(key, kEventStatType,
                                                              {{"dev_id", devId}, {"share_type", shareType}});
}

} // namespace

bool ZQCWebViewController::handleBridgeRequest(const ui::WebRequest& request) {
    auto parsed = base::Url::parse(request.url);
    if (!parsed || base::lowercase(parsed->host()) != ZQCH5GameModel::kBridgeMessageHost)
        return false; // other hosts of the scheme go to the web view, which refuses them
    // The bridge answers only game pages of the service: any other page could
    // otherwise replace the share data that later shares and statistics use.
    if (!isGameUrl_ || !ZQCWebConfig::isServiceUrl(currentAddress()))
        return true;
    // The model is one shared instance, so data from an earlier game page is cleared before this
    // message's data goes in.
    auto model = ZQCH5GameModel::sharedInstance();
    model->clearData();
    model->setH5GameShareData(ZQCH5GameModel::shareDataOfBridgeMessage(request.url));
    // The picture is fetched now so that it is at hand when share content is built; the result
    // arrives in loadFinish().
    if (auto image = model->stringOf("img"); image && !image->empty())
        ZQCWebImageManager::sharedInstance()->loadImageWithURL(*image, std::static_pointer_cast<ZQCWebImageManagerDelegate>(
                                                         base::sharedFrom(*this)));
    return true;
}

void ZQCWebViewController::loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) {
    // A failed load yields no image and falls back to the share icon, so gameImage_ is replaced on
    // either outcome. This also takes down the progress display that the menu's share entry put
    // up.
    auto image = ZQCImageLoadDescription::loadedImage(success, description);
    ZQCProgressHUD::dismiss();
    gameImage_ = image ? image : ZQCSkinImage::imageForKey("shareIcon");
}

void ZQCWebViewController::refreshGame() {
    if (webview_)
        webview_->reload();
    addRefreshAnimation();
}

void ZQCWebViewController::addRefreshAnimation() {
    if (!refreshGameButton_)
        return;
    auto spin = ui::BasicAnimation::create("transform.rotation");
    // One full turn takes 1.5 seconds, and 10000 turns last 15000 seconds, a little over four
    // hours. In practice the spin runs until removeRefreshAnimation() ends it.
    spin->setToValue(2 * M_PI);
    spin->setDuration(1.5);
    spin->setRepeatCount(10000);
    refreshGameButton_->layer().addAnimation(spin, "spinAnimation");
}

void ZQCWebViewController::removeRefreshAnimation() {
    if (refreshGameButton_)
        refreshGameButton_->layer().removeAllAnimations();
}

void ZQCWebViewController::showDragButton(bool show) {
    if (!show) {
        if (dragButton_)
            dragButton_->setHidden(true);
        return;
    }
    // Hiding takes effect at once, but showing waits half a second. The timer holds the screen
    // weakly, so a screen closed in the meantime is not kept alive.
    base::RunLoop::main().schedule(base::Timer::create(0.5, false, [weak = base::weakFrom(*this)](base::Timer&) {
        auto self = weak.lock();
        if (!self || !self->dragButton_ || !self->isViewLoaded())
            return;
        // The width is read when the timer fires, so the position follows the layout at that
        // moment: a view 320 wide puts the button at x 265, which leaves 5 points on its right.
        self->dragButton_->setFrame({self->view()->bounds().size.width - 55, 80, 50, 50});
        self->dragButton_->setHidden(false);
    }));
}

void ZQCWebViewController::startDragTimer() {
    // Ends a sequence still running, so two timers never advance the shared step counter for the
    // same screen.
    stopDragTimer();
    dragShowTimer_ = base::Timer::scheduled(2.5, true, [weak = base::weakFrom(*this)](base::Timer&) {
        if (auto self = weak.lock())
            self->dragShow();
    });
    // Held here: the first step may already end the sequence and drop it.
    auto timer = dragShowTimer_;
    // Shows the first picture immediately instead of after 2.5 seconds. Starting from step 0, the
    // four pictures appear at about 0, 2.5, 5 and 7.5 seconds.
    timer->fire();
}

void ZQCWebViewController::stopDragTimer() {
    // The timer is invalidated before the pointer is dropped, since another holder, such as the
    // local copy in startDragTimer(), could otherwise keep it going.
    if (dragShowTimer_)
        dragShowTimer_->invalidate();
    dragShowTimer_.reset();
}

void ZQCWebViewController::dragShow() {
    if (dragButton_)
        dragButton_->setImage(ZQCSkinImage::imageForKey(kDragShowImages[dragShowStep()]));
    // The counter wraps in the same call that reaches the end, so it is a valid index at each
    // entry: step 3 shows the last picture, becomes 4, returns to 0 and stops the timer. It
    // advances even when there is no button to draw on.
    if (++dragShowStep() == kDragShowImages.size()) {
        dragShowStep() = 0;
        stopDragTimer();
    }
}

void ZQCWebViewController::dragButtonClick() {
    // A hidden button means that the menu is already open or still closing, so a second tap cannot
    // stack another menu on top.
    if (!dragButton_ || dragButton_->isHidden() || !isViewLoaded())
        return;
    auto weak = base::weakFrom(*this);
    auto root = view();
    dragButton_->setHidden(true);

    mistyView_ = ui::View::create(root->frame());
    mistyView_->setBackgroundColor(ui::Color::black());
    mistyView_->setAlpha(0.4);
    auto dimButton = ui::Button::create(ui::ButtonType::Custom, mistyView_->bounds());
    // A tap on the dimmed area outside the menu closes it, just as the collapse entry does.
    dimButton->addTarget(weak, [this](ui::Control&, const ui::Event&) { gameContinue(); },
                         ui::ControlEvent::TouchUpInside);
    mistyView_->addSubview(dimButton);
    root->addSubview(mistyView_);

    // The menu starts at the floating button's frame and grows from there. Clipping hides the
    // entries, which are already placed for the full size, until the growing frame uncovers them.
    floatMenuView_ = ui::View::create(dragButton_->frame());
    floatMenuView_->setBackgroundColor(ZQCResColor::colorForKey("D", ZQCResColor::ColorType::Other, 0.95));
    floatMenuView_->setClipsToBounds(true);
    floatMenuView_->layer().setCornerRadius(50);
    auto closeButton = ui::Button::create(ui::ButtonType::Custom, floatMenuView_->bounds());
    closeButton->addTarget(weak, [this](ui::Control&, const ui::Event&) { gameContinue(); },
                           ui::ControlEvent::TouchUpInside);
    floatMenuView_->addSubview(closeButton);
    for (size_t i = 0; i < kFloatMenuItems.size(); ++i) {
        const auto& item = kFloatMenuItems[i];
        auto holder = ui::View::create({item.x, item.y, 66, 66});
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 32, 56});
        button->setImage(ZQCSkinImage::imageForKey(item.image));
        // The button is 56 high and its label covers the lower half from 28 down; the negative top
        // inset lifts the icon clear of the text.
        button->setImageEdgeInsets({-24, 0, 0, 0});
        button->setTag(static_cast<int64_t>(i));
        button->addTarget(weak, [this, i](ui::Control&, const ui::Event&) { buttonClicked(static_cast<int>(i)); },
                          ui::ControlEvent::TouchUpInside);
        auto label = ui::Label::create({0, 28, 32, 28});
        label->setFont(ui::Font::systemFont(14));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(ui::Color::white(1));
        label->setBackgroundColor(ui::Color::clear());
        label->setText(item.text);
        holder->addSubview(button);
        holder->addSubview(label);
        floatMenuView_->addSubview(holder);
    }
    root->addSubview(floatMenuView_);

    double width = static_cast<double>(ZQCScreenWidth());
    // The swap below treats the two sizes as portrait values. On a 375 by 667 screen the menu's
    // origin is (67, 213) in portrait and (213, 67) in landscape, with halves rounded down to
    // whole points.
    double height = static_cast<double>(ZQCScreenHeight());
    if (showScreenLandscape_)
        std::swap(width, height);
    ui::Rect target{std::floor((width - kMenuSize) / 2), std::floor((height - kMenuSize) / 2), kMenuSize, kMenuSize};
    // The block holds the menu by shared pointer and the target by value, so it does not depend on
    // the screen's members while it runs.
    ui::ViewAnimation::animate(kMenuAnimation, [menu = floatMenuView_, target] { menu->setFrame(target); });
}

// Takes an index into kFloatMenuItems; other numbers do nothing.
void ZQCWebViewController::buttonClicked(int item) {
    switch (item) {
    case 0:
        refreshGame();
        gameContinue();
        break;
    case 1:
        ZQCProgressHUD::show();
        // Asks the page for its share data; the page answers with a bridge message, which
        // handleBridgeRequest() stores.
        if (webview_)
            webview_->stringByEvaluatingJavaScript(kGameShareScript);
        gameContinue();
        // In landscape the client does not go on to shareGame(); only the page's script has been
        // run.
        if (!showScreenLandscape_)
            shareGame();
        break;
    case 2:
        gameContinue();
        break;
    case 3:
        returnLastView();
        break;
    default:
        break;
    }
}

void ZQCWebViewController::gameContinue() {
    if (!floatMenuView_ || !dragButton_)
        return;
    auto weak = base::weakFrom(*this);
    // The floating button keeps its frame while hidden, so the menu can shrink back onto it.
    // Visibility is switched only when the animation ends, so the button does not appear beneath a
    // menu that is still shrinking.
    ui::ViewAnimation::animate(
        kMenuAnimation, [menu = floatMenuView_, frame = dragButton_->frame()] { menu->setFrame(frame); },
        [weak](bool) {
            // The screen may be gone by the time the animation ends, so it is locked again and
            // each view is checked.
            auto self = weak.lock();
            if (!self)
                return;
            if (self->floatMenuView_)
                self->floatMenuView_->setHidden(true);
            if (self->dragButton_)
                self->dragButton_->setHidden(false);
            if (self->mistyView_)
                self->mistyView_->setHidden(true);
        });
}

void ZQCWebViewController::shareGame() {
    // The outside share sheet belongs to the share kit; what it will show
    // comes from contentForType().
}

ShareContent ZQCWebViewController::contentForType(int shareType) {
    if (!isGameUrl_)
        return plainContentForType();
    auto model = ZQCH5GameModel::sharedInstance();
    ShareContent content;
    content.title = nonEmptyOr(model->stringOf("title"), kDefaultGameTitle);
    content.linkUrl = nonEmptyOr(model->stringOf("link"), ZQCWebConfig::forumWebUrl());
    content.iconImagePath = nonEmptyOr(model->stringOf("img"), ZQCWebConfig::shareIconUrl());
    content.image = gameImage_ ? gameImage_ : ZQCSkinImage::imageForKey("shareIcon");
    // A title "A" gives "A 来自[@NuvexZequa]", used both as the shown text and as the shared text.
    content.displayText = base::format("%@ 来自[@NuvexZequa]", content.title);
    content.shareText = content.displayText;
    static constexpr std::array<std::pair<int, const char*>, 4> kShareEvents{
        {{2, "game_share_wxf"}, {3, "game_share_wx"}, {4, "game_share_sina"}, {6, "game_share_txw"}}};
    // The event is logged while the content is being built. Type 3 logs "game_share_wx"; a type
    // not in the table, such as 5, still gets its content but logs nothing.
    for (const auto& [type, key] : kShareEvents) {
        if (type == shareType)
            logGameEvent(key, nonEmptyOr(model->stringOf("app_key"), "0"), nonEmptyOr(model->stringOf("type"), "0"));
    }
    return content;
}

ShareContent ZQCWebViewController::plainContentForType() {
    ShareContent content;
    // A plain page has no share data of its own, so its address serves as text and link alike.
    std::string address = currentAddress();
    content.title = shareTitle_;
    content.image = ZQCSkinImage::imageForKey("shareIcon");
    content.shareText = address;
    content.displayText = address;
    content.linkUrl = address;
    return content;
}

ZQCForumShareContent ZQCWebViewController::plainForumShareContent(int type) {
    ZQCForumShareContent content;
    std::string address = currentAddress();
    content.themeTitle = shareTitle_;
    content.themeImageUrl = ZQCWebConfig::shareIconUrl();
    content.themeContent = address;
    content.shareUrlIOS = address;
    content.theType = type;
    return content;
}

ZQCForumShareContent ZQCWebViewController::createForumShareContentWithType(int type) {
    if (!isGameUrl_)
        return plainForumShareContent(type);
    auto model = ZQCH5GameModel::sharedInstance();
    ZQCForumShareContent content;
    content.themeID = nonEmptyOr(model->stringOf("app_key"), "0");
    content.themeTitle = nonEmptyOr(model->stringOf("title"), kDefaultGameTitle);
    std::string text = nonEmptyOr(model->stringOf("content"), kDefaultGameContent);
    // The limit counts UTF-16 units, not bytes: a common Chinese character counts as one, while
    // most emoji take two or more.
    content.themeContent = base::substringUtf16(text, 0, kCardContentLength);
    content.shareUrlIOS = nonEmptyOr(model->stringOf("link"), ZQCWebConfig::gameForumUrl());
    content.shareType = model->stringOf("type").value_or("0");
    content.themeImageUrl = nonEmptyOr(model->stringOf("img"), ZQCWebConfig::shareIconUrl());
    // The card type decides the picture and the button text below; a type that is not a number
    // counts as 0.
    long long cardType = numberOf(content.shareType);
    // The picture already loaded for the bridge message; the card is built
    // inside a share-sheet callback, where a network fetch would block.
    if (model->stringOf("img") && cardType == 2)
        content.gameImage = gameImage_;
    // An id of "123" links the card to "game:detail:ZQCGameID=123". A missing or non-numeric id
    // reads as 0, and the card then names the game center as its source.
    if (numberOf(content.themeID) != 0) {
        content.shareSourceIcon = nonEmptyOr(model->stringOf("app_icon"), ZQCWebConfig::productIconUrl());
        content.shareSource = nonEmptyOr(model->stringOf("app_name"), kGameCenterName);
        content.shareSourceUrl = base::format("game:detail:ZQCGameID=%@", content.themeID);
    } else {
        content.shareSourceIcon = ZQCWebConfig::productIconUrl();
        content.shareSource = kGameCenterName;
        content.shareSourceUrl = ZQCWebConfig::gameForumUrl();
    }
    // Type 5 clears the button text explicitly; types not listed here, such as 2, keep whatever
    // the content object starts with.
    if (cardType == 0 || cardType == 1 || cardType == 3 || cardType == 4 || cardType == 6)
        content.button = "接受";
    else if (cardType == 5)
        content.button = "";
    content.theType = type;
    return content;
}

void ZQCWebViewController::sendForumShareContent(const ZQCForumShareContent& content) {
    // Cards built with the default "0" for game id or share type are left out of the statistics.
    if (numberOf(content.themeID) <= 0 || numberOf(content.shareType) <= 0)
        return;
    // theType is the value passed to createForumShareContentWithType() and selects the event,
    // while shareType came from the page and is only logged. Values other than 0 and 1 log
    // nothing.
    if (content.theType == 1)
        logGameEvent("game_share_zqg", content.themeID, content.shareType);
    else if (content.theType == 0)
        logGameEvent("game_share_zqf", content.themeID, content.shareType);
}

void ZQCWebViewController::showShareStatus(const base::Notification& notification) {
    // A notification that carries some other object, or none, is ignored and leaves the progress
    // display as it is.
    auto message = notification.objectAs<ZQCMessageData>();
    if (!message)
        return;
    if (message->error) {
        ZQCProgressHUD::showImage("icon_warning_date", "分享失败");
        return;
    }
    ZQCProgressHUD::showImage("icon_ok_date", "已分享");
}
