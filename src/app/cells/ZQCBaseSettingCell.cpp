/*
 * Gives a settings row the shared arrow as accessory, made on the first call only; later calls
 * find an accessory in place and just unhide it.
 */
#include "app/cells/ZQCBaseSettingCell.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"

void ZQCBaseSettingCell::setupAccessoryView() {
    if (!accessoryView()) {
        auto arrow = ZQCSkinImage::imageForKey("icon_arrow");
        auto view = ui::ImageView::create(arrow);
        if (arrow)
            view->setFrame({0, 0, arrow->size().width, arrow->size().height});
        setAccessoryView(view);
    }
    accessoryView()->setHidden(false);
}
