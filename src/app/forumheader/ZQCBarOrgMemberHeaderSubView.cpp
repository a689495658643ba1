/*
 * Adds a link label and an arrow to the inherited level strip and turns a tap into a call of
 * gotoDetailBackBlock. The extra views are built on the first drawTheView, and each draw or
 * recolour then goes on to the base class.
 */
#include "app/forumheader/ZQCBarOrgMemberHeaderSubView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

std::shared_ptr<ZQCBarOrgMemberHeaderSubView> ZQCBarOrgMemberHeaderSubView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCBarOrgMemberHeaderSubView>(new ZQCBarOrgMemberHeaderSubView(frame));
    view->setUp();
    return view;
}

void ZQCBarOrgMemberHeaderSubView::drawTheView() {
    // Built once: a second pass would stack another label and another tap recognizer, and one tap
    // would then run the callback twice.
    if (!detailLabel_) {
        const double width = static_cast<double>(ZQCScreenWidth());
        // On a screen 320 wide the label spans x 265 to 300 and the arrow 305 to 312.
        detailLabel_ = ui::Label::create({width - 55, 15, 35, 16});
        detailLabel_->setFont(ui::Font::systemFont(14));
        detailLabel_->setText("详情");
        detailLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
        detailLabel_->setUserInteractionEnabled(true);
        addSubview(detailLabel_);
        arrowIcon_ = ZQCImageView::create({detailLabel_->frame().maxX() + 5, 16, 7, 13}, 0);
        arrowIcon_->setIsNeedMask(false);
        arrowIcon_->setImage(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
        addSubview(arrowIcon_);
        std::weak_ptr<ZQCBarOrgMemberHeaderSubView> weak = base::weakFrom(*this);
        addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](auto&) {
            if (auto self = weak.lock())
                self->jumpToTitleDetailView();
        }));
    }
    ZQCBarOrgTitleTopView::drawTheView();
}

void ZQCBarOrgMemberHeaderSubView::resetTheViewColor() {
    // The owning cell can recolour during layout before the first drawTheView. The arrow is
    // created along with the label, so one test covers both.
    if (detailLabel_) {
        detailLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
        arrowIcon_->setImage(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
    }
    ZQCBarOrgTitleTopView::resetTheViewColor();
}

void ZQCBarOrgMemberHeaderSubView::jumpToTitleDetailView() {
    if (gotoDetailBackBlock)
        gotoDetailBackBlock();
}
