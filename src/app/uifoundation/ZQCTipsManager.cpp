/*
 * Shows tips over the screen and records each name so that it appears once. Screen tips go up
 * directly, one at a time, guarded by isTipShowing_. Cell tips take steps: cells offer a name with
 * a priority, the winner's two positions are recorded, and showing combines them with a base
 * point. Each kind keeps its own layer and flag, while both share the stored record and the fade
 * that removes a layer. Hiding hands the layer to the animation at once, so a new tip can start
 * during the fade.
 */
#include "app/uifoundation/ZQCTipsManager.h"

#include "app/models/ZQCIntroViewStatus.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/core/storage/MXPStorage.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Window.h"

namespace {

constexpr int32_t kSqliteStorage = 1;
// Limits for the tip's anchor point, not for the edges of the tip view.
constexpr double kMinimumCellTipTop = 70;
constexpr double kCellTipBottomMargin = 100;

bool introIsShowing() {
    auto intro = std::dynamic_pointer_cast<ZQCIntroViewStatus>(ui::Application::shared().delegate());
    return intro && intro->isShowingIntroView();
}

// The application's own window: the first shown one at the normal level.
std::shared_ptr<ui::Window> tipsHostWindow() {
    for (const auto& window : ui::Application::shared().windows()) {
        if (window->windowLevel() == ui::Window::LevelNormal)
            return window;
    }
    return ui::Window::keyWindow();
}

} // namespace

const std::shared_ptr<MXPStorage>& ZQCTipsManager::storage() {
    if (!storage_)
        storage_ = std::make_shared<MXPStorage>(kNameSpace, kSqliteStorage);
    return storage_;
}

bool ZQCTipsManager::isTipShown(const std::string& name) {
    auto stored = storage()->loadStringForKey(name);
    // A failed read counts as not shown; the stored text itself is not looked at.
    return stored.ok() && stored.value().isString();
}

void ZQCTipsManager::markShown(const std::string& name) {
    // A record that cannot be written only lets the tip show again.
    (void)storage()->saveString("1", name);
}

void ZQCTipsManager::showTip(const std::string& name) {
    markShown(name);
}

std::shared_ptr<ui::View> ZQCTipsManager::makeLayer(const ui::Color& color) const {
    auto layer =
        ui::View::create({0, 0, static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight())});
    layer->setUserInteractionEnabled(true);
    layer->setBackgroundColor(color);
    return layer;
}

void ZQCTipsManager::showTip(const std::string& name, ui::Point locate, int level) {
    if (introIsShowing() || isTipShown(name) || isTipShowing_)
        return;
    std::shared_ptr<ui::Window> host;
    bool inTopWindow = level == 1 || level == 2;
    if (inTopWindow) {
        topWindow_ = ui::Window::create(ui::Screen::main().bounds());
        topWindow_->setWindowLevel(ui::Window::LevelAlert + (level == 2 ? 10 : -10));
        topWindow_->setBackgroundColor(ui::Color::clear());
        host = topWindow_;
    } else {
        host = ui::Window::keyWindow();
    }
    if (!host)
        return;
    backgroundView_ = makeLayer(ui::Color::black().withAlpha(0.6));
    // The manager lives for the process.
    backgroundView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
        [this, inTopWindow](auto&) { inTopWindow ? hideTipInMainWindow() : hideTip(); }));
    auto picture = ZQCSkinImage::imageForKey(name);
    auto size = picture ? picture->size() : ui::Size{};
    auto pictureView = ui::ImageView::create({locate.x, locate.y, size.width, size.height});
    pictureView->setImage(picture);
    backgroundView_->addSubview(pictureView);
    host->addSubview(backgroundView_);
    host->makeKeyAndVisible();
    // Recorded only here, after the early returns, so a tip that was held back can still appear
    // later.
    markShown(name);
    isTipShowing_ = true;
}

void ZQCTipsManager::showTip(const std::string& name, const std::shared_ptr<ui::View>& view, ui::Point locate,
                             bool maskLayer) {
    if (!view || isTipShown(name) || isTipShowing_)
        return;
    auto host = tipsHostWindow();
    if (!host)
        return;
    backgroundView_ = makeLayer(maskLayer ? ui::Color::black().withAlpha(0.6) : ui::Color::clear());
    auto frame = view->frame();
    frame.origin = locate;
    view->setFrame(frame);
    backgroundView_->addSubview(view);
    host->addSubview(backgroundView_);
    markShown(name);
    isTipShowing_ = true;
}

// Works on the caller's member by reference and leaves it null, so a second call before the fade
// ends returns at once. In that case the follow-up is dropped without running.
void ZQCTipsManager::fadeOut(std::shared_ptr<ui::View>& layer, std::function<void()> then) {
    if (!layer)
        return;
    // The layer leaves when the fade ends; a new tip's layer takes the
    // member at once, so the old one is held by the animation only.
    auto fading = std::move(layer);
    ui::ViewAnimation::animate(
        kFadeDuration, [fading] { fading->setAlpha(0); },
        [fading, then = std::move(then)](bool) {
            fading->removeFromSuperview();
            if (then)
                then();
        });
}

void ZQCTipsManager::closeTopWindow() {
    if (!topWindow_)
        return;
    topWindow_.reset();
    if (auto window = tipsHostWindow())
        window->makeKeyAndVisible();
}

void ZQCTipsManager::hideTipInMainWindow() {
    isTipShowing_ = false;
    // The window moves into the closure, which keeps it alive until the fade is over. The lookup
    // there may fall back to the key window, which can still be the tip's own; that one is not
    // made key again.
    auto window = std::move(topWindow_);
    fadeOut(backgroundView_, [window] {
        if (auto main = tipsHostWindow(); main && main != window)
            main->makeKeyAndVisible();
    });
}

void ZQCTipsManager::hideTip() {
    closeTopWindow();
    fadeOut(backgroundView_);
    isTipShowing_ = false;
}

void ZQCTipsManager::prepareCellTip(const std::optional<std::string>& name, int32_t level, const std::string& cellID) {
    if (!name || isTipShown(*name))
        return;
    // A tie keeps the earlier offer: with level 2 pending, another 2 is dropped and 3 replaces it.
    // The name is tested first because hideCellTip() leaves priority_ as it was. A cell offering
    // the same name and level again also stops here, which keeps the points recorded so far.
    if (cellTipName_ && priority_ >= level)
        return;
    cellTipName_ = name;
    priority_ = level;
    cellID_ = cellID;
    isCellTipShowing_ = false;
    tipPointInTableView_ = {};
    tipPointInCell_ = {};
}

void ZQCTipsManager::updateCellTip(const std::string& name, ui::Point locate, const std::string& cellID) {
    // Both cell and name must match, so a cell that lost cannot move the winner's tip.
    if (cellID_ && *cellID_ == cellID && cellTipName_ && *cellTipName_ == name)
        tipPointInTableView_ = locate;
}

void ZQCTipsManager::updatePointInCell(const std::string& name, ui::Point locate, const std::string& cellID) {
    if (cellID_ && *cellID_ == cellID && cellTipName_ && *cellTipName_ == name)
        tipPointInCell_ = locate;
}

void ZQCTipsManager::showCellTip(const std::shared_ptr<ui::View>& tipView, ui::Point basedPoint) {
    if (!tipView || !cellTipName_ || isCellTipShowing_ || isTipShown(*cellTipName_))
        return;
    // With a list position of y 500, a base point of 300 and 20 inside the cell, y comes to 220.
    double x = tipPointInTableView_.x - basedPoint.x + tipPointInCell_.x;
    double y = tipPointInTableView_.y - basedPoint.y + tipPointInCell_.y;
    // Too near the top or bottom, nothing changes, so the tip stays pending and a later call can
    // show it. On a screen 667 high, y from 70 to 567 passes.
    if (y < kMinimumCellTipTop || y > static_cast<double>(ZQCScreenHeight()) - kCellTipBottomMargin)
        return;
    auto host = ui::Window::keyWindow();
    if (!host)
        return;
    cellBackgroundView_ = makeLayer(ui::Color::clear());
    auto frame = tipView->frame();
    // The view's own origin acts as an offset from the anchor: (-10, 5) puts it 10 to the left and
    // 5 below.
    frame.origin = {frame.origin.x + x, frame.origin.y + y};
    tipView->setFrame(frame);
    cellBackgroundView_->addSubview(tipView);
    host->addSubview(cellBackgroundView_);
    auto hide = [this](auto&) {
        hideCellTip();
    };
    cellBackgroundView_->addGestureRecognizer(ui::TapGestureRecognizer::create(hide));
    cellBackgroundView_->addGestureRecognizer(ui::PanGestureRecognizer::create(hide));
    markShown(*cellTipName_);
    isCellTipShowing_ = true;
}

void ZQCTipsManager::hideCellTip() {
    // Clearing the name lets the next offer win at any level, even while the old layer fades.
    cellTipName_.reset();
    cellID_.reset();
    isCellTipShowing_ = false;
    fadeOut(cellBackgroundView_);
}

void ZQCTipsManager::resetForTesting() {
    // Layers still held are taken off the screen at once, without a fade.
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    if (cellBackgroundView_)
        cellBackgroundView_->removeFromSuperview();
    storage_.reset();
    isTipShowing_ = false;
    backgroundView_.reset();
    cellBackgroundView_.reset();
    topWindow_.reset();
    cellTipName_.reset();
    cellID_.reset();
    priority_ = 0;
    tipPointInTableView_ = {};
    tipPointInCell_ = {};
    isCellTipShowing_ = false;
}
