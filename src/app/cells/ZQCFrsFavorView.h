#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The like count of a forum-page thread row: a hand and the count ("1.2w"
// from 10,000 on), hidden when nobody liked the thread. Main thread.
class ZQCFrsFavorView : public ui::View {
public:
    static constexpr const char* kFavorCountKey = "kFavorCountKey";
    static constexpr const char* kFavoredKey = "kFavoredKey";
    static constexpr double kIconSide = 16;
    static constexpr double kLabelLeft = 21;

    static std::shared_ptr<ZQCFrsFavorView> create(const ui::Rect& frame = {});

    int64_t favorerCount() const { return favorerCount_; }
    bool favored() const { return favored_; }
    const std::shared_ptr<ui::Button>& favorButton() const { return favorButton_; }
    const std::shared_ptr<ui::ImageView>& favorIcon() const { return favorIcon_; }
    const std::shared_ptr<ui::Label>& favorBtnLabel() const { return favorBtnLabel_; }

    // Takes the numbers under kFavorCountKey and kFavoredKey; anything else
    // hides the view.
    void bindData(const base::Value& data);
    std::string favorButtonTitle() const { return favorButtonTitle(favorerCount_); }
    static std::string favorButtonTitle(int64_t count);

protected:
    using ui::View::View;

private:
    void setupUI();

    int64_t favorerCount_ = 0;
    bool favored_ = false;
    std::shared_ptr<ui::Button> favorButton_;
    std::shared_ptr<ui::ImageView> favorIcon_;
    std::shared_ptr<ui::Label> favorBtnLabel_;
};
