/*
 * Declares the introduction editor, which its screen fills and reads through the base class while
 * the text view reports typing to it as a delegate. Views come from create(), which also runs
 * build(); the subview pointers are null before that.
 */
#pragma once

#include "app/groups/ZQCIMGroupUpdateBaseView.h"

#include "platform/ui/text/TextViewDelegate.h"

#include <memory>

namespace ui {
// Names are enough here, as the class holds these types through shared pointers.
class ImageView;
class Label;
class TextView;
} // namespace ui

// The editor of a group's introduction: at most 300 UTF-16 units, cut at
// whole characters, with the units left shown from 50 down.
class ZQCIMGroupUpdateIntroView : public ZQCIMGroupUpdateBaseView, public ui::TextViewDelegate {
public:
    static constexpr size_t kMaxUnits = 300;
    // Signed like the count it is compared with, which is worked out by subtraction.
    static constexpr long kCounterFrom = 50;

    static std::shared_ptr<ZQCIMGroupUpdateIntroView> create(const ui::Rect& frame);

    std::optional<std::string> getContent() override;
    void setContent(const std::string& content) override;
    void viewWillAppear() override;
    void hideKeyBoard() override;
    void didChange(ui::TextView& view) override;

    const std::shared_ptr<ui::TextView>& txtGroupIntro() const { return txtGroupIntro_; }
    const std::shared_ptr<ui::Label>& labelTxtPlaceholder() const { return labelTxtPlaceholder_; }
    const std::shared_ptr<ui::Label>& labelLeftInputNum() const { return labelLeftInputNum_; }

protected:
    using ZQCIMGroupUpdateBaseView::ZQCIMGroupUpdateBaseView;

private:
    void build();
    // Reads the text view, so it has to follow a change of the text.
    void updateLeftInputNum();

    std::shared_ptr<ui::ImageView> txtBgImageView_;
    std::shared_ptr<ui::TextView> txtGroupIntro_;
    std::shared_ptr<ui::Label> labelTxtPlaceholder_;
    std::shared_ptr<ui::Label> labelLeftInputNum_;
};
