/*
 * Builds, shows, updates and hides a single HUD view. A show call goes through setHudCaption,
 * which hides the old HUD and makes a new one, and then through present, which adds it to a view
 * and starts the timed hide. The timer carries just a caption, which hideHudTime compares with
 * showingCaption_ before it hides.
 */
#include "paqi/plugins/PAQIHudHelper.h"

#include "paqi/plugins/PAQIHudView.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

void PAQIHudHelper::setHudCaption(const std::string& caption, std::shared_ptr<const ui::Image> image, bool activity) {
    // Hiding first also runs the earlier HUD's action, before the new HUD exists.
    hideHud();
    showingCaption_ = caption;
    hud_ = PAQIHudView::create();
    if (image)
        hud_->setImage(std::move(image));
    hud_->setCaption(caption);
    hud_->setActivity(activity);
}

void PAQIHudHelper::present(const std::shared_ptr<ui::View>& view, int accessoryPosition, double autoHideTime) {
    if (!hud_)
        return;
    // The position and the superview are set before the show, which takes its frame from the
    // superview and lays out at once. With a null view the HUD is kept but stands nowhere, and its
    // timed hide still runs.
    hud_->setAccessoryPosition(accessoryPosition);
    if (view)
        view->addSubview(hud_);
    showHudAutoHideAfter(autoHideTime);
}

void PAQIHudHelper::showHudOnWindow(const std::string& caption, std::shared_ptr<const ui::Image> image, bool activity,
                                    double autoHideTime) {
    setHudCaption(caption, std::move(image), activity);
    present(ui::Application::shared().keyWindow(), 0, autoHideTime);
}

void PAQIHudHelper::showHudOnView(const std::shared_ptr<ui::View>& view, const std::string& caption,
                                  std::shared_ptr<const ui::Image> image, bool activity, double autoHideTime) {
    setHudCaption(caption, std::move(image), activity);
    present(view, 0, autoHideTime);
}

void PAQIHudHelper::showHudOnView(const std::shared_ptr<ui::View>& view, const std::string& caption,
                                  std::shared_ptr<const ui::Image> image, bool activity, double autoHideTime,
                                  std::function<void()> action) {
    setHudCaption(caption, std::move(image), activity);
    // Set after setHudCaption, whose hideHud would otherwise run and clear the new action at once.
    action_ = std::move(action);
    present(view, 0, autoHideTime);
}

void PAQIHudHelper::showProgressHudOnView(const std::shared_ptr<ui::View>& view, const std::string& caption,
                                          std::shared_ptr<const ui::Image> image, bool activity, double autoHideTime) {
    setHudCaption(caption, std::move(image), activity);
    hud_->setShowsProgress(true);
    hud_->setProgress(PAQIHudView::kMinimumProgress);
    present(view, 0, autoHideTime);
}

void PAQIHudHelper::showDownloadProgressHudOnView(const std::shared_ptr<ui::View>& view, const std::string& caption,
                                                  std::shared_ptr<const ui::Image> image, bool activity,
                                                  double autoHideTime, long) {
    setHudCaption(caption, std::move(image), activity);
    hud_->setShowsProgress(true);
    hud_->setProgress(PAQIHudView::kMinimumProgress);
    // Position 2 puts the bar to the left of the caption; the other forms pass 0, above it.
    present(view, 2, autoHideTime);
}

void PAQIHudHelper::updateProress(double progress, const std::string& caption) {
    if (!hud_)
        return;
    // Once progress is reported the bar takes over from the spinner. showingCaption_ keeps the
    // caption the HUD was shown with, so a timed hide set at that moment still matches after the
    // visible text changes.
    hud_->setActivity(false);
    hud_->setCaption(caption);
    // The floor keeps a sliver of the bar filled: a progress of 0 is drawn as 0.01.
    hud_->setProgress(std::max(progress, PAQIHudView::kMinimumProgress));
    hud_->setNeedsLayout();
}

void PAQIHudHelper::enableSuperViewInteraction(bool enabled) {
    // The HUD covers its whole superview, so the view beneath gets touches when the HUD's own
    // interaction is off; hence the inverted flag.
    if (hud_)
        hud_->setUserInteractionEnabled(!enabled);
}

void PAQIHudHelper::hideHud() {
    showingCaption_.reset();
    if (hud_) {
        hud_->setProgress(0);
        // hud_ is emptied before the view is taken down, and the local reference keeps the view
        // alive until that is done.
        auto hidden = std::move(hud_);
        hidden->removeFromSuperview();
        hidden->setHidden(true);
    }
    // The action runs last, when hud_ and showingCaption_ are already empty, so it finds no HUD
    // showing.
    if (auto action = std::move(action_))
        action();
    action_ = nullptr;
}

void PAQIHudHelper::hideHudAfter(double seconds) {
    // The caption is copied now because the HUD may have been replaced when the time is up.
    std::string caption = showingCaption_.value_or("");
    base::RunLoop::main().performAfter(seconds, [caption] { getInstance()->hideHudTime(caption); });
}

void PAQIHudHelper::hideHudTime(const std::string& caption) {
    // An empty showingCaption_ equals no string, not even "", so a timer that fires after the HUD
    // was hidden does nothing.
    if (showingCaption_ == caption)
        hideHud();
}

void PAQIHudHelper::showHudAutoHideAfter(double seconds) {
    if (hud_)
        hud_->show();
    // Zero or a negative time sets no timer: the HUD stays until hideHud or the next show.
    if (seconds > 0)
        hideHudAfter(seconds);
}
