/*
 * Builds a one-line row from an icon and a label, laid out once from the frame given to create().
 * The label starts with a preset text, which bindData() replaces.
 */
#include "app/forum/ZQCFrsNewInfoView.h"

#include "app/items/ZQCFrsNewsInfo.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCFrsNewInfoView> ZQCFrsNewInfoView::create(const ui::Rect& frame) {
    // The constructor is private, so std::make_shared cannot reach it.
    auto view = std::shared_ptr<ZQCFrsNewInfoView>(new ZQCFrsNewInfoView(frame));
    view->build();
    return view;
}

void ZQCFrsNewInfoView::build() {
    const double width = frame().size.width;
    const double height = frame().size.height;
    newsIcon_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_frs_news"));
    newsIcon_->setFrame({12, (height - 20) / 2, 20, 20});
    // The label runs from x 40 to 12 points short of the right edge: a width of 320 gives 268.
    summaryLabel_ = ui::Label::create({40, 0, width - 52, height});
    summaryLabel_->setText(kPresetSummary);
    summaryLabel_->setFont(ui::Font::systemFont(14));
    summaryLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    summaryLabel_->setBackgroundColor(ui::Color::clear());
    summaryLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    addSubview(newsIcon_);
    addSubview(summaryLabel_);
}

void ZQCFrsNewInfoView::bindData(const ZQCFrsNewsInfo& news) {
    summaryLabel_->setText(news.niSummary.value_or(""));
}
