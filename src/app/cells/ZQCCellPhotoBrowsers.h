#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>

class ZQCZoomingPhotoBrowser;
namespace ui {
class View;
}

// The browser a list cell opens on its pictures is the photo screens' own,
// which live above the cells: the start-up root installs its maker. Without
// one no browser opens. Main thread.
namespace ZQCCellPhotoBrowsers {

// A browser of a picture info (as ZQCFrsCellContentView::photoInfo makes
// it), opening out of the tapped view.
using Maker = std::function<std::shared_ptr<ZQCZoomingPhotoBrowser>(const std::shared_ptr<base::Dictionary>& info,
                                                                    const std::shared_ptr<ui::View>& fromView)>;

void setMaker(Maker maker);
// Nothing without a maker or an info.
std::shared_ptr<ZQCZoomingPhotoBrowser> make(const std::shared_ptr<base::Dictionary>& info,
                                             const std::shared_ptr<ui::View>& fromView);

} // namespace ZQCCellPhotoBrowsers
