#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace ui {
class Label;
}

// A red round badge with a white count, capped at maxNumber ("99+" above
// it); a count of 0 or below shows nothing.
class ZQCBadgeView final : public ui::View {
public:
    static std::shared_ptr<ZQCBadgeView> create(const ui::Rect& frame);

    int64_t badge() const { return badge_; }
    void setBadge(int64_t badge);
    int64_t maxNumber() const { return maxNumber_; }
    void setMaxNumber(int64_t maxNumber);
    // Drawn over the badge picture rather than a plain disc.
    bool useReplaceImage() const { return useReplaceImage_; }
    void setUseReplaceImage(bool use) { useReplaceImage_ = use; }
    // What the badge shows, "" when hidden.
    const std::string& text() const;

    void layoutSubviews() override;

private:
    explicit ZQCBadgeView(const ui::Rect& frame);
    void refresh();

    std::shared_ptr<ui::Label> label_;
    int64_t badge_ = 0;
    int64_t maxNumber_ = 99;
    bool useReplaceImage_ = false;
};
