#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
}

// Hears the name the user picked.
class ZQCSuggestUNameListViewDelegate {
public:
    virtual ~ZQCSuggestUNameListViewDelegate() = default;
    virtual void onSelectedNameChanged(const std::string& name) = 0;
};

// The names the server suggests for a taken one, each behind a radio
// button: mode 0 one name per row under a heading, mode 1 the names flowing
// in rows. Its height is what its names take. Main thread only.
class ZQCSuggestUNameListView final : public ui::View {
public:
    static constexpr long kButtonTag = 9000;
    static constexpr long kLabelTag = 8000;
    static constexpr long kHeadingTag = 10000;
    static constexpr const char* kHeading = "可以从这几个用户名中选择你的用户名";

    // The width is the frame's; the height follows from the names.
    static std::shared_ptr<ZQCSuggestUNameListView> create(const ui::Rect& frame, std::vector<std::string> names,
                                                           int32_t mode);

    // Held weakly.
    void setDelegate(std::weak_ptr<ZQCSuggestUNameListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::string>& arrayNames() const { return arrayNames_; }
    // Marks the tapped name's button and reports the name.
    void nameButtonClick(ui::Button& button);

private:
    explicit ZQCSuggestUNameListView(const ui::Rect& frame) : ui::View(frame) {}

    void loadView();

    std::vector<std::string> arrayNames_;
    int32_t mode_ = 0;
    std::weak_ptr<ZQCSuggestUNameListViewDelegate> delegate_;
};
