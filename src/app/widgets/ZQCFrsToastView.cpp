/*
 * Shows a sign-in result as a centred row with the user's rank and, if the forum is liked, a
 * progress row and a number row beneath it. Binding stores the result, fills the labels and both
 * experience views, and asks for layout. The layout pass then centres everything from the sizes
 * that binding produced, so it does nothing of its own until a result is bound.
 */
#include "app/widgets/ZQCFrsToastView.h"

#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCFrsExperienceNumberView.h"
#include "app/widgets/ZQCFrsExperienceProgressView.h"
#include "app/widgets/ZQCFrsToastValues.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCFrsToastView> ZQCFrsToastView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsToastView>(new ZQCFrsToastView(frame));
    view->build();
    return view;
}

void ZQCFrsToastView::build() {
    setBackgroundColor(ui::Color::clear());
    level1Label_ = ZQCFrsToastCaption(ZQCResColor::contColorForKey("D"), "今日签到 第");
    levelLabel_ = ZQCFrsToastCaption(ZQCResColor::linkTipColorForKey("D"), "");
    level2Label_ = ZQCFrsToastCaption(ZQCResColor::contColorForKey("D"), "名");
    experienceProgressView_ = ZQCFrsExperienceProgressView::create();
    experienceProgressView_->setBackgroundColor(ui::Color::clear());
    experienceNumberView_ = ZQCFrsExperienceNumberView::create();
    // The element type is spelled out because labels and experience views share only a base class,
    // so none could be deduced.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             level1Label_, levelLabel_, level2Label_, experienceProgressView_, experienceNumberView_})
        addSubview(view);
}

void ZQCFrsToastView::bindData(const base::Value& data) {
    if (!data.isDictionary())
        return;
    dataInfo_ = data.dictionary();
    // Reset first, so an unliked forum's result does not keep the level-up of an earlier one.
    isUp_ = false;
    levelLabel_->setText(MXPExtension::stringAtPath(dataInfo_, "range", ""));
    isLike_ = MXPExtension::stringAtPath(dataInfo_, "is_like", "");
    bool liked = base::longLongValue(isLike_) > 0;
    experienceProgressView_->setHidden(!liked);
    experienceNumberView_->setHidden(!liked);
    if (liked) {
        int64_t reached = ZQCFrsToastInteger(dataInfo_, "score") + ZQCFrsToastInteger(dataInfo_, "cur_score");
        // Compared with the mark before the gain, while the number row gets the one after it: 98 +
        // 5 = 103 against 100 is a level-up, and the row can then read "103/200".
        isUp_ = reached >= ZQCFrsToastInteger(dataInfo_, "levelup_score");
        experienceProgressView_->bindData(data);
        experienceNumberView_->setCurrentValue(reached, ZQCFrsToastInteger(dataInfo_, "levelup_score_afterAddScore"));
    }
    setNeedsLayout();
}

void ZQCFrsToastView::layoutSubviews() {
    View::layoutSubviews();
    if (!dataInfo_)
        return;
    bool liked = base::longLongValue(isLike_) >= 1;
    // Has to come first, as the bar's position is taken from the bottom of the first label.
    layoutLabelsWithLike(liked);
    if (!liked)
        return;
    double width = bounds().width();
    auto bar = experienceProgressView_->frame();
    // Only the origin is replaced; the size is the one the view gave itself when bound.
    bar.origin = {(width - bar.width()) / 2, level1Label_->frame().maxY() + kExperienceGap};
    experienceProgressView_->setFrame(bar);
    auto numbers = experienceNumberView_->frame();
    numbers.origin = {(width - numbers.width()) / 2, bar.maxY() + kExperienceGap};
    experienceNumberView_->setFrame(numbers);
}

// Centres the three labels as one row: widths of 80, 10 and 15 in a 200-point view start at (200 -
// 105) / 2 = 47.5, then 127.5 and 137.5. With the forum liked the row sits at a fixed top to leave
// room below, otherwise it is centred vertically by the first label's height.
void ZQCFrsToastView::layoutLabelsWithLike(bool like) {
    for (const auto& label : {level1Label_, levelLabel_, level2Label_})
        label->sizeToFit();
    double rowWidth = level1Label_->frame().width() + levelLabel_->frame().width() + level2Label_->frame().width();
    double x = (bounds().width() - rowWidth) / 2;
    double y = like ? kLikedRowTop : (bounds().height() - level1Label_->frame().height()) / 2;
    for (const auto& label : {level1Label_, levelLabel_, level2Label_}) {
        auto size = label->frame().size;
        label->setFrame({x, y, size.width, size.height});
        x += size.width;
    }
}
