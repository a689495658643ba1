#pragma once

#include "app/forumheader/ZQCBarOrgTitleTopView.h"

#include <functional>
#include <memory>

class ZQCImageView;

// The member tab's strip: the level strip with a "详情" link; a tap anywhere
// on it runs gotoDetailBackBlock (the level-title page).
class ZQCBarOrgMemberHeaderSubView : public ZQCBarOrgTitleTopView {
public:
    static std::shared_ptr<ZQCBarOrgMemberHeaderSubView> create(const ui::Rect& frame);

    std::function<void()> gotoDetailBackBlock;

    void drawTheView() override;
    void resetTheViewColor() override;
    void jumpToTitleDetailView();

    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }

protected:
    using ZQCBarOrgTitleTopView::ZQCBarOrgTitleTopView;

private:
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ZQCImageView> arrowIcon_;
};
