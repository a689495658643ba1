#include "app/forumheader/ZQCSideViewController.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/view/View.h"

std::shared_ptr<ZQCSideViewController> ZQCSideViewController::create() {
    return std::shared_ptr<ZQCSideViewController>(new ZQCSideViewController());
}

void ZQCSideViewController::setCenterPanel(const std::shared_ptr<ui::ViewController>& panel) {
    if (panel == centerPanel_)
        return;
    if (centerPanel_) {
        centerPanel_->willMoveToParentViewController(nullptr);
        if (const auto& old = centerPanel_->viewIfLoaded())
            old->removeFromSuperview();
        centerPanel_->removeFromParentViewController();
    }
    centerPanel_ = panel;
    if (!centerPanel_)
        return;
    addChildViewController(centerPanel_);
    if (isViewLoaded())
        installCenterView();
}

void ZQCSideViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    centerPanelContainer_ = ui::View::create(view()->bounds());
    view()->addSubview(centerPanelContainer_);
    if (centerPanel_)
        installCenterView();
}

void ZQCSideViewController::installCenterView() {
    const auto& panelView = centerPanel_->view();
    panelView->setFrame(centerPanelContainer_->bounds());
    centerPanelContainer_->addSubview(panelView);
    centerPanel_->didMoveToParentViewController(base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}
