#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class ActivityIndicatorView;
class ImageView;
} // namespace ui

// The bubble over a held large emoticon. Owners put their own animated
// preview in it at (10, 5, 90, 90); previewImageView is made but not added.
class ZQCEmoticonBubbleView : public ui::View {
public:
    static std::shared_ptr<ZQCEmoticonBubbleView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& previewImageView() const { return previewImageView_; }
    void setPreviewImageView(std::shared_ptr<ui::ImageView> view) { previewImageView_ = std::move(view); }
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& loadingIndicator() const { return loadingIndicator_; }

    void showLoadingIndicator();
    void hideLoadingIndicator();

protected:
    explicit ZQCEmoticonBubbleView(const ui::Rect& frame);

private:
    void setupUI();

    std::shared_ptr<ui::ImageView> previewImageView_;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::shared_ptr<ui::ActivityIndicatorView> loadingIndicator_;
};
