#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZQCNOGroupListDataViewDelegate {
public:
    virtual ~ZQCNOGroupListDataViewDelegate() = default;
    // The view's button was pressed: create a group, or log in for a visitor.
    virtual void delegateCreateGroup() {}
};

// What a groups list shows when it has no group: a picture, two lines and a
// button, worded by list type and whether the reader owns the forum, or
// asking a visitor to log in.
class ZQCNOGroupListDataView : public ui::View {
public:
    enum Tag : long { kPictureTag = 1000, kFirstLabelTag = 1001, kSecondLabelTag = 1002, kButtonTag = 1003 };

    static std::shared_ptr<ZQCNOGroupListDataView> create(const ui::Rect& frame);

    void setCreateGroupDelegate(std::weak_ptr<ZQCNOGroupListDataViewDelegate> delegate) {
        createGroupDelegate_ = std::move(delegate);
    }
    // List types 1 and 2 (recommended, hot), 3 (official) by ownership;
    // other types change nothing but the picture and the button's title.
    void setNodaViewWith(int32_t groupType, bool isForumOwner);
    void setVisitorsEmotionView();
    // After a skin switch.
    void reSetBackgroundColor();

    const std::shared_ptr<ui::ImageView>& pictureView() const { return picture_; }
    const std::shared_ptr<ui::Label>& firstLabel() const { return firstLabel_; }
    const std::shared_ptr<ui::Label>& secondLabel() const { return secondLabel_; }
    const std::shared_ptr<ui::Button>& createButton() const { return button_; }

protected:
    using ui::View::View;

private:
    void buildSubviews();
    void pressed();

    std::weak_ptr<ZQCNOGroupListDataViewDelegate> createGroupDelegate_;
    std::shared_ptr<ui::ImageView> picture_;
    std::shared_ptr<ui::Label> firstLabel_;
    std::shared_ptr<ui::Label> secondLabel_;
    std::shared_ptr<ui::Button> button_;
};
