/*
 * Turns a finger's travel into scales, positions and a decision on release, without touching any
 * view. The result of progress() feeds contentScale() and menuScale(), while menuX() and
 * limitedTranslation() work on the translation itself. No state is kept between calls, so the
 * caller passes in the starting position and the menu's visibility each time.
 */
#include "app/shell/ZQCSideMenuDrag.h"

#include <algorithm>
#include <cmath>

namespace ZQCSideMenuDrag {

namespace {
constexpr double kMaximumProgress = 1.6;
constexpr double kMenuStartScale = 0.8;
// A closed drag released left of this x may open the right menu.
constexpr double kRightMenuReleaseX = 20;
} // namespace

double progress(double translationX, double originX, bool menuVisible, double viewWidth) {
    // From an open x of 200, a drag of -50 gives 150 / 200 = 0.75; from closed in a width of 320,
    // a drag of 160 gives 0.5. The sign is dropped, so both sides count alike.
    double p = 0;
    if (menuVisible)
        p = originX == 0 ? 0 : (translationX + originX) / originX;
    else if (viewWidth != 0)
        p = translationX / viewWidth;
    return std::min(std::fabs(p), kMaximumProgress);
}

double contentScale(double progress, bool scaleContent, double scaleValue, bool bounces) {
    const double c = scaleContent ? 1 - progress * (1 - scaleValue) : 1;
    return bounces ? c : std::max(c, scaleValue);
}

double menuScale(double progress, bool bounces) {
    const double m = kMenuStartScale + (1 - kMenuStartScale) * progress;
    return bounces ? m : std::min(m, 1.0);
}

double menuX(double translationX, double openLeft, double leftMenuOffset) {
    if (openLeft == 0)
        return -leftMenuOffset;
    // With openLeft 200 and an offset of 40, opening by 100 gives -20 and closing by 50 gives 150
    // * 40 / 200 - 40 = -10. The cap at openLeft stops the menu at 0.
    const double d = std::min(translationX < 0 ? translationX + openLeft : translationX, openLeft);
    return d * leftMenuOffset / openLeft - leftMenuOffset;
}

double limitedTranslation(double translationX, bool bounces, bool menuVisible, double contentX, double contentWidth,
                          double limit) {
    if (!bounces && menuVisible) {
        if (contentX > contentWidth / 2 && translationX > 0)
            translationX = 0;
        if (contentX < -contentWidth / 2 && translationX < 0)
            translationX = 0;
    }
    return std::clamp(translationX, -limit, limit);
}

Release releaseDecision(double contentX, double velocityX, unsigned minimumOpenThreshold, bool hasLeftMenu,
                        bool hasRightMenu) {
    const double threshold = minimumOpenThreshold;
    if (minimumOpenThreshold != 0 &&
        ((contentX < 0 && contentX > -threshold) || (contentX > 0 && contentX < threshold)))
        return Release::HideAnimated;
    if (contentX == 0)
        return Release::HideAtOnce;
    if (velocityX > 0) {
        if (contentX < 0)
            return Release::HideAnimated;
        return hasLeftMenu ? Release::ShowLeft : Release::Nothing;
    }
    // At the default threshold of 60, values between 0 and 20 have already returned above, so this
    // limit matters only for thresholds under 20.
    if (contentX < kRightMenuReleaseX)
        return hasRightMenu ? Release::ShowRight : Release::Nothing;
    return Release::HideAnimated;
}

} // namespace ZQCSideMenuDrag
