#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>
#include <vector>

class ZQCFrsCellFloorView;
class ZQCFrsDataItem;

namespace ui {
class Label;
class ViewController;
} // namespace ui

// A thread's reply preview, for a thread cell to show under its content:
// one ZQCFrsCellFloorView line for each of the thread's first kMaxFloors
// floors, and under them a line that counts the further replies. Views are
// kept and hidden when a later bind needs fewer.
class ZQCFrsCellCommentView final : public ui::View {
public:
    static constexpr size_t kMaxFloors = 3;
    // Space above each line, and below the last.
    static constexpr double kLineGap = 12;
    // Reply counts above this show as kManyReplies.
    static constexpr int64_t kMaxShownReplies = 99999;
    static constexpr const char* kManyReplies = "99999+";

    static std::shared_ptr<ZQCFrsCellCommentView> create(const ui::Rect& frame = {});

    const std::vector<std::shared_ptr<ZQCFrsCellFloorView>>& floorViews() const { return floorViews_; }
    // Made the first time a thread has further replies.
    const std::shared_ptr<ui::Label>& moreComment() const { return moreComment_; }
    std::shared_ptr<ui::ViewController> fromViewController() const { return fromViewController_.lock(); }
    // Passed on to the floor lines made afterwards.
    void setFromViewController(std::weak_ptr<ui::ViewController> controller) {
        fromViewController_ = std::move(controller);
    }

    void bindData(const std::shared_ptr<ZQCFrsDataItem>& thread);
    // The height bindData lays out for the thread: 0 without floors.
    static double calHeight(const ZQCFrsDataItem& thread);
    // "更多N条回复..." with N the replies beyond the floors the thread
    // carries (never below 0), or kManyReplies for more than
    // kMaxShownReplies replies.
    static std::string moreCommentText(const ZQCFrsDataItem& thread);

private:
    explicit ZQCFrsCellCommentView(const ui::Rect& frame) : ui::View(frame) {}
    void showMoreComment(const ZQCFrsDataItem& thread, double y);

    std::vector<std::shared_ptr<ZQCFrsCellFloorView>> floorViews_;
    std::shared_ptr<ui::Label> moreComment_;
    std::weak_ptr<ui::ViewController> fromViewController_;
};
