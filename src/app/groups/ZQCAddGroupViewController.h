/*
 * Declares the group search screen, which is both a view controller and the delegate of its own
 * number field. Callers normally use pushAddGroupViewController, which creates, colours and pushes
 * it; create alone leaves the pushing to them.
 */
#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/ui/text/TextFieldDelegate.h"

#include <memory>
#include <string>

class ZQCMessageData;

namespace ui {
class Button;
class NavigationController;
class TextField;
} // namespace ui

// "查找群组": finds a group by its number (103007) and opens its page.
class ZQCAddGroupViewController final : public ZQCSlideBackViewController, public ui::TextFieldDelegate {
public:
    static constexpr int64_t kSearchCommand = 103007;
    // The one error code answered with kEnterNumberText instead of the text sent with the error.
    static constexpr int32_t kNoSuchNumberCode = 210009;
    static constexpr const char* kEnterNumberText = "请输入群号";
    static constexpr const char* kNotFoundText = "你所输入的群号不存在";

    // Returns the pushed screen, or null when navigation is null.
    static std::shared_ptr<ZQCAddGroupViewController>
    pushAddGroupViewController(const std::shared_ptr<ui::NavigationController>& navigation);
    static std::shared_ptr<ZQCAddGroupViewController> create();
    ~ZQCAddGroupViewController() override;

    // Null until viewDidLoad has built the views.
    const std::shared_ptr<ui::TextField>& inputField() const { return inputField_; }
    const std::shared_ptr<ui::Button>& qrCodeButton() const { return qrCodeButton_; }

    // Takes the answer to the search sent by shouldReturn; a null message only dismisses the HUD.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void twoDimensionCodeEntry();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ui::TextFieldDelegate
    bool shouldReturn(ui::TextField& field) override;
    // Accepts the digits 0 to 9 only.
    bool shouldChangeCharacters(ui::TextField& field, base::Utf16Range range, const std::string& replacement) override;

protected:
    ZQCAddGroupViewController() = default;

private:
    void initViews();

    std::shared_ptr<ui::TextField> inputField_;
    std::shared_ptr<ui::Button> qrCodeButton_;
};
