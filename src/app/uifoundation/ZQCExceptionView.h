#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {
class Image;
class ImageView;
class Label;
} // namespace ui

// A list's empty state: a picture and a text, each placed by its own frame
// measured from the watermark view's corner (the view itself keeps a zero
// frame and does not clip). ui::Rect::null() stands for the default
// frames: the picture at (108, 75, 104, 104), the text 25 below it.
class ZQCExceptionView : public ui::View {
public:
    static std::shared_ptr<ZQCExceptionView> create(const std::string& title,
                                                    const std::shared_ptr<const ui::Image>& image,
                                                    const ui::Rect& titleRect, const ui::Rect& imageRect);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::shared_ptr<const ui::Image>& image() const { return image_; }
    void setImage(const std::shared_ptr<const ui::Image>& image);
    const ui::Rect& titleRect() const { return titleRect_; }
    void setTitleRect(const ui::Rect& rect);
    const ui::Rect& imageRect() const { return imageRect_; }
    void setImageRect(const ui::Rect& rect);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

protected:
    ZQCExceptionView();

private:
    std::string title_;
    std::shared_ptr<const ui::Image> image_;
    ui::Rect titleRect_;
    ui::Rect imageRect_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> imageView_;
};
