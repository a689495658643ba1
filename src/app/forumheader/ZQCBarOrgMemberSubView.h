#pragma once

#include "platform/ui/view/View.h"

#include <memory>

class ZQCBarOrgMemberInfoItem;
class ZQCImageView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One member's portrait and name in a member-group row.
class ZQCBarOrgMemberSubView : public ui::View {
public:
    static std::shared_ptr<ZQCBarOrgMemberSubView> create(const ui::Rect& frame);

    // Centres the portrait and the name in the view's width.
    void layoutBarOrgSubView();
    void setMemberSubViewItem(const ZQCBarOrgMemberInfoItem& member);

    const std::shared_ptr<ZQCImageView>& photoImageView() const { return photoImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

protected:
    explicit ZQCBarOrgMemberSubView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setUp();

    std::shared_ptr<ZQCImageView> photoImageView_;
    std::shared_ptr<ui::ImageView> avaterCoverView_;
    std::shared_ptr<ui::Label> nameLabel_;
};
