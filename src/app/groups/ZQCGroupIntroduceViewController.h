#pragma once

#include "app/groups/ZQCCreateGroupFlowBaseViewController.h"

#include "platform/ui/text/TextViewDelegate.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
class TextView;
} // namespace ui

// Step "3/4": the introduction, 15 to 300 UTF-16 units. Longer text is cut
// (between whole characters) while typing, when editing ends and when going
// on; the counter shows what is left from 50 down. The text is kept in the
// shared parameters whenever the screen goes, so it survives going back.
class ZQCGroupIntroduceViewController final : public ZQCCreateGroupFlowBaseViewController, public ui::TextViewDelegate {
public:
    static constexpr size_t kMinLength = 15;
    static constexpr size_t kMaxLength = 300;
    // The counter shows from this many units left.
    static constexpr size_t kCounterFrom = 50;

    static std::shared_ptr<ZQCGroupIntroduceViewController> create();

    const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<ui::TextView>& introTextView() const { return introTextView_; }
    const std::shared_ptr<ui::Label>& textNumCountLabel() const { return textNumCountLabel_; }

    // The text cut to the longest run of whole characters within the limit.
    static std::string cutToLimit(const std::string& text);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void navRightItemButtonClick(ui::Button& button) override;
    void textViewValueChanged(const base::Notification& notification) override;
    void resignAllFirstResponder() override;
    double keyboardWillShow() override;

    // ui::TextViewDelegate
    void didEndEditing(ui::TextView& view) override;

private:
    ZQCGroupIntroduceViewController() : ZQCCreateGroupFlowBaseViewController(kNavRightItemNext) {}

    void layoutPage();
    void updateButtonAndCounter();

    std::shared_ptr<ui::ImageView> inputBackground_;
    std::shared_ptr<ui::Label> placeholderLabel_;
    std::shared_ptr<ui::TextView> introTextView_;
    std::shared_ptr<ui::Label> textNumCountLabel_;
};
