#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include <memory>

// The slide container: one centre screen in front. Other screens recognise a
// container by its class and reach the screen it shows through centerPanel().
// The side panels and their slide are still to come: the forum page hosts its
// own panel through ZQCSlideChildViewController.
class ZQCSideViewController : public ZQCSlideBackViewController {
public:
    static std::shared_ptr<ZQCSideViewController> create();

    const std::shared_ptr<ui::ViewController>& centerPanel() const { return centerPanel_; }
    // Takes the screen as its child, its view filling the container; the
    // previous centre screen leaves.
    void setCenterPanel(const std::shared_ptr<ui::ViewController>& panel);

    void viewDidLoad() override;

protected:
    ZQCSideViewController() = default;

private:
    void installCenterView();

    std::shared_ptr<ui::ViewController> centerPanel_;
    std::shared_ptr<ui::View> centerPanelContainer_;
};
