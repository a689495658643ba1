/*
 * Shows short messages and progress from one shared object, whose state is the current view, its
 * caption and an action for when it hides. The show methods share one path: setHudCaption builds
 * the HUD, present places it, and showHudAutoHideAfter reveals it and sets the timer.
 * updateProress then changes it in place, and hideHud ends it.
 */
#pragma once

#include "platform/base/Singleton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
class View;
} // namespace ui
class PAQIHudView;

// The passport's message and progress HUD, one at a time: every show
// replaces the HUD before it. A timed hide takes away only a HUD that still
// shows the caption it was set for.
class PAQIHudHelper : private base::Singleton<PAQIHudHelper> {
public:
    static const std::shared_ptr<PAQIHudHelper>& getInstance() { return sharedInstance(); }
    using base::Singleton<PAQIHudHelper>::resetForTesting;

    // Null while no HUD is up.
    const std::shared_ptr<PAQIHudView>& hud() const { return hud_; }
    const std::optional<std::string>& showingCaption() const { return showingCaption_; }

    // Replaces the current HUD but does not put the new one on screen; the show methods do that
    // afterwards.
    void setHudCaption(const std::string& caption, std::shared_ptr<const ui::Image> image, bool activity);
    void showHudOnWindow(const std::string& caption, std::shared_ptr<const ui::Image> image, bool activity,
                         double autoHideTime);
    void showHudOnView(const std::shared_ptr<ui::View>& view, const std::string& caption,
                       std::shared_ptr<const ui::Image> image, bool activity, double autoHideTime);
    // The target form: `action` runs once the HUD hides.
    void showHudOnView(const std::shared_ptr<ui::View>& view, const std::string& caption,
                       std::shared_ptr<const ui::Image> image, bool activity, double autoHideTime,
                       std::function<void()> action);
    void showProgressHudOnView(const std::shared_ptr<ui::View>& view, const std::string& caption,
                               std::shared_ptr<const ui::Image> image, bool activity, double autoHideTime);
    void showDownloadProgressHudOnView(const std::shared_ptr<ui::View>& view, const std::string& caption,
                                       std::shared_ptr<const ui::Image> image, bool activity, double autoHideTime,
                                       long tag = 0);
    // Does nothing when no HUD is up, so late progress reports do not bring a hidden one back.
    void updateProress(double progress, const std::string& caption);
    void enableSuperViewInteraction(bool enabled);
    void hideHud();
    void hideHudAfter(double seconds);
    // Hides the HUD if it was shown with this caption, and leaves a HUD with another caption
    // alone.
    void hideHudTime(const std::string& caption);
    void showHudAutoHideAfter(double seconds);

private:
    friend class base::Singleton<PAQIHudHelper>;
    PAQIHudHelper() = default;
    void present(const std::shared_ptr<ui::View>& view, int accessoryPosition, double autoHideTime);

    std::shared_ptr<PAQIHudView> hud_;
    // Has a value from setHudCaption until hideHud; timed hides are matched against it.
    std::optional<std::string> showingCaption_;
    // Belongs to the current HUD and is given up when that HUD hides, whether by timer, by call or
    // by the next show.
    std::function<void()> action_;
};
