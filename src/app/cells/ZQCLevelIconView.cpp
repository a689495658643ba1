/*
 * Turns a level given as text and a style number into a picture name, then into a picture, then
 * into the content of one image view. Range checks sit in the name step, so the picture lookup and
 * the badge share them.
 */
#include "app/cells/ZQCLevelIconView.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageLibrary.h"
#include "platform/ui/image/ImageView.h"

std::shared_ptr<ZQCLevelIconView> ZQCLevelIconView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCLevelIconView> view(new ZQCLevelIconView(frame));
    view->setBackgroundColor(ui::Color::clear());
    view->createSubViews();
    return view;
}

void ZQCLevelIconView::createSubViews() {
    levelImage_ = ui::ImageView::create({0, 0, frame().width(), frame().height()});
    addSubview(levelImage_);
}

std::optional<std::string> ZQCLevelIconView::imageNameForLevel(const std::optional<std::string>& levelId,
                                                               int64_t type) {
    if (!levelId || (type != 1 && type != 2))
        return std::nullopt;
    const int64_t level = base::integerValue(*levelId);
    if (level < kMinLevel || level > kMaxLevel)
        return std::nullopt;
    // Level "7" gives "icon_grade_lv7" in style 1 and "icon_small_grade_lv7" in style 2.
    return (type == 1 ? "icon_grade_lv" : "icon_small_grade_lv") + std::to_string(level);
}

std::shared_ptr<const ui::Image> ZQCLevelIconView::imageForLevel(const std::optional<std::string>& levelId,
                                                                 int64_t type) {
    auto name = imageNameForLevel(levelId, type);
    return name ? ui::ImageLibrary::shared().imageNamed(*name) : nullptr;
}

void ZQCLevelIconView::setLevelId(const std::optional<std::string>& levelId, int64_t type) {
    // These cases are caught before imageForLevel, whose null result would clear the badge instead
    // of leaving it; level "19" passes here and does clear it.
    if (!levelId || levelId->empty() || (type != 1 && type != 2))
        return;
    levelImage_->setImage(imageForLevel(levelId, type));
}
