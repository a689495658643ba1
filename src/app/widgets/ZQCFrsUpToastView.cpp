/*
 * Shows the badge picture for the level in a sign-in result, centred in the view. The create
 * method adds an empty image view, and each bindData picks a badge by level and fits the image
 * view to it.
 */
#include "app/widgets/ZQCFrsUpToastView.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCFrsToastValues.h"

#include "platform/ui/image/ImageView.h"

#include <string>

std::shared_ptr<ZQCFrsUpToastView> ZQCFrsUpToastView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsUpToastView>(new ZQCFrsUpToastView(frame));
    view->levelImageView_ = ui::ImageView::create({0, 0, 40, 40});
    view->addSubview(view->levelImageView_);
    return view;
}

void ZQCFrsUpToastView::bindData(const base::Value& data) {
    if (!data.isDictionary())
        return;
    dataInfo_ = data.dictionary();
    int64_t level = ZQCFrsToastInteger(dataInfo_, "level");
    if (level < 0 || level > kHighestLevel) {
        levelImageView_->setImage(nullptr);
        return;
    }
    // Badge keys count from 1 while levels count from 0: level 0 takes icon_tips_grade1 and level
    // 17 takes icon_tips_grade18.
    auto badge = ZQCSkinImage::imageForKey("icon_tips_grade" + std::to_string(level + 1));
    if (badge == levelImageView_->image())
        return;
    levelImageView_->setImage(badge);
    if (!badge)
        return;
    auto size = badge->size();
    levelImageView_->setBounds({0, 0, size.width, size.height});
    levelImageView_->setCenter(bounds().center());
}
