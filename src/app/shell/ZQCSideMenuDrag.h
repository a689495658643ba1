#pragma once

// The arithmetic of the side-menu drag, apart from the views so that each
// rule can be checked alone and a move costs no allocation.
namespace ZQCSideMenuDrag {

// How far a drag has opened or closed a menu, 0 to 1.6. `originX` is the
// content's untransformed x when the drag began (0: it started closed).
double progress(double translationX, double originX, bool menuVisible, double viewWidth);
// The content's scale at `progress`; without bouncing never below `scaleValue`.
double contentScale(double progress, bool scaleContent, double scaleValue, bool bounces);
// The menu's (and the background's) scale at `progress`; without bouncing
// never above 1.
double menuScale(double progress, bool bounces);
// The menu container's x while the drag moves, where `openLeft` is the x an
// open content's left edge reaches (0 gives minus the offset).
double menuX(double translationX, double openLeft, double leftMenuOffset);
// The translation the content may take: within minus to plus `limit` (the
// screen's height), and without bouncing not further out once the content
// is past half its width.
double limitedTranslation(double translationX, bool bounces, bool menuVisible, double contentX, double contentWidth,
                          double limit);

// What a released drag does, from the content's x and the horizontal speed.
enum class Release { HideAnimated, HideAtOnce, ShowLeft, ShowRight, Nothing };
Release releaseDecision(double contentX, double velocityX, unsigned minimumOpenThreshold, bool hasLeftMenu,
                        bool hasRightMenu);

} // namespace ZQCSideMenuDrag
