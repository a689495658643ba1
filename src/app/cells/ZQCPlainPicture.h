#pragma once

#include "platform/ui/view/Geometry.h"

#include <memory>

class ZQCImageView;

// A picture view that shows nothing until its picture arrives: no
// placeholder and no night mask, as a plain image view loading an address.
namespace ZQCPlainPicture {

std::shared_ptr<ZQCImageView> create(const ui::Rect& frame);

} // namespace ZQCPlainPicture
