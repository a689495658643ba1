/*
 * Builds a black screen with one centred white text label in place of a scanner picture. The label
 * is made in viewDidLoad, so noCameraLabel() is null until then.
 */
#include "app/friends/ZQCScanViewController.h"

#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "platform/ui/view/View.h"

std::shared_ptr<ZQCScanViewController> ZQCScanViewController::create() {
    return std::shared_ptr<ZQCScanViewController>(new ZQCScanViewController());
}

void ZQCScanViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::black());
    // Without a camera source the scanner has nothing to read.
    const ui::Rect bounds = view()->bounds();
    // With a 320 wide view the label gets 280, a margin of 20 on each side; the flexible mask
    // keeps those margins when the view is resized.
    noCameraLabel_ = ui::Label::create({20, 0, bounds.width() - 40, bounds.height()});
    noCameraLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    noCameraLabel_->setText(std::string(kNoCameraText));
    noCameraLabel_->setFont(ui::Font::systemFont(15));
    noCameraLabel_->setTextColor(ui::Color::white(1));
    noCameraLabel_->setBackgroundColor(ui::Color::clear());
    noCameraLabel_->setTextAlignment(ui::TextAlignment::Center);
    // Zero means no line limit.
    noCameraLabel_->setNumberOfLines(0);
    view()->addSubview(noCameraLabel_);
}
