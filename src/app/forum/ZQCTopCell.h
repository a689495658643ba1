#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCFrsTopNotice;

namespace ui {
class Button;
class ViewController;
} // namespace ui

// Where the older forum page's top row sends its taps: 1 for the forum
// notice, 100 + i for the i-th thread on top. Held weakly.
class ZQCTopCellDelegate {
public:
    virtual ~ZQCTopCellDelegate() = default;
    virtual void topCellLabelClick(int64_t tag) = 0;
};

// The first row of the older forum page: the forum notice and the threads on
// top as a stack of one-line buttons (read titles in colour "D", unread in
// "B"), closed by a 12-point strip with a shadow. Rebuilt on every bind.
class ZQCTopCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCTopCell)

public:
    static constexpr const char* kReuseIdentifier = "TopCell";
    static constexpr int64_t kNoticeTag = 1;
    static constexpr int64_t kThreadTagBase = 100;
    static constexpr double kRowPadding = 18;
    static constexpr double kBottomStrip = 12;
    static constexpr const char* kTitlePrefix = "       ";
    // Inside a row's button: its title (1001 for the notice, 1000 + the
    // row's tag for a thread) and its separator.
    static constexpr long kNoticeLabelTag = 1001;
    static constexpr long kSeparatorTag = 2000;

    static std::shared_ptr<ZQCTopCell> create(const std::string& reuseIdentifier = kReuseIdentifier);

    // Every top thread's row, the notice's row (when there is one) and the
    // bottom strip.
    static double topCellHeight(const std::shared_ptr<base::Array>& threads,
                                const std::shared_ptr<ZQCFrsTopNotice>& notice);
    static double topCellHeight(const std::shared_ptr<base::Array>& threads) { return topCellHeight(threads, nullptr); }
    static double topNoticeHeight(const std::shared_ptr<ZQCFrsTopNotice>& notice);
    // One line of the prefixed text in the title font; 0 for no text.
    static double frsTopCellHeightForText(const std::optional<std::string>& text, const std::string& prefix);
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kBottomStrip; }

    std::shared_ptr<ZQCTopCellDelegate> controller() const { return controller_.lock(); }
    void setController(std::weak_ptr<ZQCTopCellDelegate> controller) { controller_ = std::move(controller); }

    void setData(const std::shared_ptr<base::Array>& threads, const std::shared_ptr<ZQCFrsTopNotice>& notice,
                 bool showShadow);
    void setData(const std::shared_ptr<base::Array>& threads) { setData(threads, nullptr, true); }
    void touchEndTopView(const ui::Button& button);
    bool showsShadow() const { return showsShadow_; }

    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;

private:
    double addRow(double top, int64_t tag, const std::string& title, bool read, const char* background,
                  const std::string& icon, bool notice, bool separator);

    std::weak_ptr<ZQCTopCellDelegate> controller_;
    bool showsShadow_ = false;
};
