#pragma once

#include "platform/ui/view/View.h"

#include <memory>

class ZQCImageView;

namespace ui {
class Image;
class ImageView;
class Label;
} // namespace ui

// The moving part of a member row: check box, avatar and name. It stands
// at x 10 when browsing and at x 55 in batch edit, the box showing left of
// it.
class ZQCGroupUserListMainColView : public ui::View {
public:
    static constexpr double kOriX = 10;
    static constexpr double kOffXWithCheckBox = 55;

    static std::shared_ptr<ZQCGroupUserListMainColView> create();

    const std::shared_ptr<ZQCImageView>& imgPortrait() const { return imgPortrait_; }
    const std::shared_ptr<ui::Label>& labelName() const { return labelName_; }
    const std::shared_ptr<ui::ImageView>& imgCheckBox() const { return imgCheckBox_; }
    bool isChecked() const { return isChecked_; }
    void setChecked(bool checked);
    void setCheckImages(std::shared_ptr<const ui::Image> noCheck, std::shared_ptr<const ui::Image> checked);
    // The name, as wide as its text.
    void setName(const std::string& name);

protected:
    using ui::View::View;

private:
    void build();

    std::shared_ptr<ZQCImageView> imgPortrait_;
    std::shared_ptr<ui::Label> labelName_;
    std::shared_ptr<ui::ImageView> imgCheckBox_;
    bool isChecked_ = false;
    std::shared_ptr<const ui::Image> noCheckImg_;
    std::shared_ptr<const ui::Image> checkedImg_;
};
