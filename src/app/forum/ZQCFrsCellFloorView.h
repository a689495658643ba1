#pragma once

#include "platform/ui/text/LinkLabel.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>
#include <vector>

class ZQCFrsDataItem;

namespace ui {
class GestureRecognizer;
class ViewController;
} // namespace ui

// One line of a thread's reply preview: the floor author's name (a link to
// the author's personal page), a full-width colon and the floor's text, cut
// to kMaxCharacters UTF-16 units.
class ZQCFrsCellFloorView final : public ui::View, public ui::LinkLabelDelegate {
public:
    static constexpr size_t kMaxCharacters = 40;
    static constexpr double kFontSize = 14;
    static constexpr double kLineSpacing = 3;
    // Where the opening personal page says it was opened from.
    static constexpr int64_t kPersonalSourceType = 9;
    // Picture views of a floor carry this tag plus their index.
    static constexpr long kImageTagBase = 1000;

    static std::shared_ptr<ZQCFrsCellFloorView> create(const ui::Rect& frame = {});
    ~ZQCFrsCellFloorView() override;

    // Made on the first bind.
    const std::shared_ptr<ui::LinkLabel>& label() const { return label_; }
    // No picture views are made yet; the list stays empty.
    const std::vector<std::shared_ptr<ui::View>>& imageViews() const { return imageViews_; }
    const std::shared_ptr<ZQCFrsDataItem>& item() const { return item_; }
    std::shared_ptr<ui::ViewController> fromViewController() const { return fromViewController_.lock(); }
    void setFromViewController(std::weak_ptr<ui::ViewController> controller) {
        fromViewController_ = std::move(controller);
    }

    void bindData(const std::shared_ptr<ZQCFrsDataItem>& floor);
    // The line's height, measured once and kept in the floor's cellHeight.
    static double calHeight(ZQCFrsDataItem& floor);
    // "name：text", the content pieces trimmed and joined; longer than
    // kMaxCharacters it is cut there (never inside a surrogate pair) and
    // "..." follows.
    static std::string getText(const ZQCFrsDataItem& floor);

    // A tap on a picture view: the floor's pictures open in the photo
    // browser, starting at the tapped one.
    void imageTap(ui::GestureRecognizer& recognizer);

    // ui::LinkLabelDelegate: the name link opens the author's personal page
    // instead of being followed; any other link is followed.
    bool shouldFollowLink(ui::LinkLabel& label, const base::Url& url, base::Utf16Range range) override;

    // The label is as high as the line, so its text, which it centres, sits
    // in the middle of the line and taps on it reach it.
    void layoutSubviews() override;

private:
    explicit ZQCFrsCellFloorView(const ui::Rect& frame) : ui::View(frame) {}
    void makeLabel();

    std::shared_ptr<ui::LinkLabel> label_;
    std::vector<std::shared_ptr<ui::View>> imageViews_;
    std::shared_ptr<ZQCFrsDataItem> item_;
    std::weak_ptr<ui::ViewController> fromViewController_;
};
