#pragma once

#include "app/groups/ZQCIMGroupUpdateBaseView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/text/TextFieldDelegate.h"

#include <memory>

namespace ui {
class ImageView;
class TextField;
} // namespace ui

// The one-line editor of a group's name: at most 10 display units (a CJK
// character counts 1, a Latin letter half), cut as the user types unless an
// input method is still composing.
class ZQCIMGroupUpdateNameView : public ZQCIMGroupUpdateBaseView, public ui::TextFieldDelegate {
public:
    static constexpr size_t kMaxUnits = 10;

    static std::shared_ptr<ZQCIMGroupUpdateNameView> create(const ui::Rect& frame);

    std::optional<std::string> getContent() override;
    void setContent(const std::string& content) override;
    void viewWillAppear() override;
    void hideKeyBoard() override;
    bool shouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& txtFieldGroupName() const { return txtFieldGroupName_; }

protected:
    using ZQCIMGroupUpdateBaseView::ZQCIMGroupUpdateBaseView;

private:
    void build();
    void textDidChange();

    std::shared_ptr<ui::ImageView> txtFieldBgImageView_;
    std::shared_ptr<ui::TextField> txtFieldGroupName_;
    std::shared_ptr<base::ObserverToken> changeToken_;
};
