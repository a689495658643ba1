#pragma once

#include "platform/ui/image/Color.h"

// Colour arithmetic on the four components.
namespace MXPExtension {

// Grey of Rec. 709 luminance, same alpha.
ui::Color colorByLuminanceMapping(const ui::Color& color);

// Each component times / plus its factor, clamped to 0...1.
ui::Color colorByMultiplyingByRed(const ui::Color& color, double red, double green, double blue, double alpha);
ui::Color colorByAddingRed(const ui::Color& color, double red, double green, double blue, double alpha);
// Each component raised to at least / lowered to at most the given value.
ui::Color colorByLighteningToRed(const ui::Color& color, double red, double green, double blue, double alpha);
ui::Color colorByDarkeningToRed(const ui::Color& color, double red, double green, double blue, double alpha);

// The same with one value for red, green and blue; alpha stays.
ui::Color colorByMultiplyingBy(const ui::Color& color, double f);
ui::Color colorByAdding(const ui::Color& color, double f);
ui::Color colorByLighteningTo(const ui::Color& color, double f);
ui::Color colorByDarkeningTo(const ui::Color& color, double f);

// The same with another colour's red, green and blue; alpha stays.
ui::Color colorByMultiplyingByColor(const ui::Color& color, const ui::Color& other);
ui::Color colorByAddingColor(const ui::Color& color, const ui::Color& other);
ui::Color colorByLighteningToColor(const ui::Color& color, const ui::Color& other);
ui::Color colorByDarkeningToColor(const ui::Color& color, const ui::Color& other);

} // namespace MXPExtension
