#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
class Font;
class ImageView;
class Label;
} // namespace ui

// A count of a forum-page thread row: an icon and the count beside it
// ("1.2w" from 10,000 on), as wide as the count needs and hidden below 1.
// The like and reply counts name their parts their own way. Main thread.
class ZQCFrsCountView : public ui::View {
public:
    static constexpr double kIconSide = 16;
    static constexpr double kLabelLeft = 21;

    // The count's text: 12,345 reads 1.2w.
    static std::string countTitle(int64_t count);

protected:
    ZQCFrsCountView(const ui::Rect& frame, const char* iconKey);

    void setupCountUI(const ui::Font& font);
    // Shows `count`, or hides the view, with no width below 1.
    void showCount(int64_t count);

    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> label_;

private:
    const char* iconKey_;
};
