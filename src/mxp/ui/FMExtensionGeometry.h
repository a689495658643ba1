#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/View.h"

// Edge and size accessors on a view's frame and bounds. Each setter keeps
// the other values of the frame or bounds as they are.
namespace FMExtension {

ui::Point origin(const ui::View& view);
void setOrigin(ui::View& view, ui::Point origin);
ui::Size size(const ui::View& view);
void setSize(ui::View& view, ui::Size size);

double left(const ui::View& view);
void setLeft(ui::View& view, double left);
double top(const ui::View& view);
void setTop(ui::View& view, double top);
// Setting the right or bottom edge moves the view; its size stays.
double right(const ui::View& view);
void setRight(ui::View& view, double right);
double bottom(const ui::View& view);
void setBottom(ui::View& view, double bottom);
double width(const ui::View& view);
void setWidth(ui::View& view, double width);
double height(const ui::View& view);
void setHeight(ui::View& view, double height);

// The centre (not the frame's origin) in the superview's coordinates.
double x(const ui::View& view);
void setX(ui::View& view, double x);
double y(const ui::View& view);
void setY(ui::View& view, double y);

ui::Size boundsSize(const ui::View& view);
void setBoundsSize(ui::View& view, ui::Size size);
double boundsWidth(const ui::View& view);
void setBoundsWidth(ui::View& view, double width);
double boundsHeight(const ui::View& view);
void setBoundsHeight(ui::View& view, double height);

// (0, 0, bounds width, bounds height) and its middle.
ui::Rect contentBounds(const ui::View& view);
ui::Point contentCenter(const ui::View& view);

} // namespace FMExtension
