#pragma once

#include "platform/ui/lists/ScrollView.h"

#include <memory>

// A scroll view whose subviews live in an inner content view that follows
// the content size. Views added through this class go into the content view;
// calls made through a plain view reference reach the scroll view itself.
class ZQCAutoLayoutScrollView : public ui::ScrollView {
public:
    static std::shared_ptr<ZQCAutoLayoutScrollView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::View>& customContentView() const { return customContentView_; }

    void addSubview(const std::shared_ptr<ui::View>& view);
    void bringSubviewToFront(const std::shared_ptr<ui::View>& view);
    void sendSubviewToBack(const std::shared_ptr<ui::View>& view);
    // The content view takes the size too, from the origin.
    void setContentSize(ui::Size size);

protected:
    explicit ZQCAutoLayoutScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {}

private:
    std::shared_ptr<ui::View> customContentView_;
};
