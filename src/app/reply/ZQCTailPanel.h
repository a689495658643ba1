#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <string>

class ZQCEditTailView;
class ZQCTailItemView;
class ZQCTailListIDL;
class ZQCTailModel;
namespace base {
class Notification;
} // namespace base
namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
class ScrollView;
class ViewController;
} // namespace ui

// The tail page of a composer's input area, 216 high: the user's tails (at
// most three) to switch one on or off, the add button for a member without
// tails, the way to the tail list page, and the membership offer for
// non-members. The owner calls showTailView() each time it shows the panel;
// tailPanelBlock tells it whether a tail is in use.
class ZQCTailPanel : public ui::View {
public:
    static constexpr double kPanelHeight = 216;
    static constexpr double kRowPitch = 60;
    static constexpr const char* kTailChangedNotification = "ZQCTailChangedNotification";
    static constexpr const char* kShowTailViewNotification = "ZQCShowTailViewNotification";

    // Listens for tail changes; loads nothing yet.
    static std::shared_ptr<ZQCTailPanel> create(const ui::Rect& frame);
    ~ZQCTailPanel() override;

    std::shared_ptr<ui::ViewController> parentViewController() const { return parentViewController_.lock(); }
    void setParentViewController(const std::shared_ptr<ui::ViewController>& controller) {
        parentViewController_ = controller;
    }
    void setTailPanelBlock(std::function<void(bool)> block) { tailPanelBlock_ = std::move(block); }

    void showTailView();
    bool isMember() const;

    const std::shared_ptr<ui::ScrollView>& tailListScrollView() const { return tailListScrollView_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }
    const std::shared_ptr<ui::Button>& vipButton() const { return vipButton_; }
    const std::shared_ptr<ZQCTailListIDL>& tailIDL() const { return tailIDL_; }
    const std::shared_ptr<ui::Label>& tailInfoLabel() const { return tailInfoLabel_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& loadingIndicator() const { return loadingIndicator_; }
    const std::shared_ptr<ZQCEditTailView>& editTailView() const { return editTailView_; }
    const std::shared_ptr<ZQCTailModel>& tailModel() const { return tailModel_; }

    void addTail();
    void editTail();
    void membershipPurchase();

protected:
    explicit ZQCTailPanel(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setupUI();
    void setupModel();
    void getTails();
    void onGetTailsSuccess();
    void onSetTailSuccess();
    void updateUI();
    void updateUI(bool isMember, bool isFirstTail, bool needsReDraw);
    void updateSelectedStatus(const std::string& selection, const std::string& tailId);
    void tailChange(const base::Notification& notification);
    void updateDotImageForTail(bool inUse);
    void addNonMemberTexts(size_t tails);

    std::weak_ptr<ui::ViewController> parentViewController_;
    std::function<void(bool)> tailPanelBlock_;
    std::shared_ptr<ui::ScrollView> tailListScrollView_;
    std::shared_ptr<ui::Button> addButton_;
    std::shared_ptr<ui::Button> editButton_;
    std::shared_ptr<ui::Button> vipButton_;
    std::shared_ptr<ZQCTailListIDL> tailIDL_;
    std::shared_ptr<ui::Label> tailInfoLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> loadingIndicator_;
    std::shared_ptr<ZQCEditTailView> editTailView_;
    std::shared_ptr<ZQCTailModel> tailModel_;
    // The non-member texts, rebuilt with the rows.
    std::vector<std::shared_ptr<ui::Label>> promptLabels_;
};
