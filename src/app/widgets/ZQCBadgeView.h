#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The program's count badge: an orange pill with a white number, shown as
// "99+" (or a picture) from maxNumber() up, or a red point marking something
// new. Always kHeight points high, as wide as its pill.
class ZQCBadgeView : public ui::View {
public:
    static constexpr double kHeight = 21;
    static constexpr double kPillSide = 18;
    static constexpr double kWidePillWidth = 24;

    static std::shared_ptr<ZQCBadgeView> create(const ui::Rect& frame = {});

    int32_t badge() const { return badge_; }
    // Lays the badge out when the count changes.
    void setBadge(int32_t badge);
    int32_t maxNumber() const { return maxNumber_; }
    void setMaxNumber(int32_t number) { maxNumber_ = number; }
    const std::string& maxReplaceString() const { return maxReplaceString_; }
    void setMaxReplaceString(std::string text) { maxReplaceString_ = std::move(text); }
    bool useReplaceImage() const { return useReplaceImage_; }
    void setUseReplaceImage(bool use) { useReplaceImage_ = use; }
    const std::optional<std::string>& replaceImage() const { return replaceImage_; }
    void setReplaceImage(std::optional<std::string> key) { replaceImage_ = std::move(key); }
    const std::shared_ptr<ui::ImageView>& badgeIcon() const { return badgeIcon_; }
    const std::shared_ptr<ui::Label>& badgeLabel() const { return badgeLabel_; }
    // How many times the badge was laid out.
    int layoutCount() const { return layoutCount_; }

    void loadView();
    // A count above 0 shows it; otherwise the badge hides.
    void displayRedNum(int32_t number);
    // A count above 0 shows the red point; otherwise the badge hides.
    void displayRedPoint(int32_t number);

protected:
    explicit ZQCBadgeView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void commonConfig();

    std::shared_ptr<ui::ImageView> badgeIcon_;
    std::shared_ptr<ui::Label> badgeLabel_;
    int32_t badge_ = 0;
    int32_t maxNumber_ = 99;
    std::string maxReplaceString_ = "99+";
    bool useReplaceImage_ = false;
    std::optional<std::string> replaceImage_;
    int layoutCount_ = 0;
};
