/*
 * Declares a view that shows one of three states, and the delegate that hears the tap on its topic
 * button. Each call to setupWaitTopicViewWithTopic chooses the state anew. Subviews are created
 * when first needed, so their accessors return null until the matching state has been shown. The
 * timers belong to the view and end with stopTimer or with its destruction.
 */
#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Timer;
}
namespace ui {
class Button;
class ImageView;
} // namespace ui

class ZQCChatRoomWaitTopicViewDelegate {
public:
    virtual ~ZQCChatRoomWaitTopicViewDelegate() = default;
    virtual void setChatRoomTopic() {}
};

// The middle of the waiting room: the topic button for the topic's owner,
// a waiting animation for the others, or the chosen topic on a card.
class ZQCChatRoomWaitTopicView : public ui::View {
public:
    enum State : int32_t { kChooseTopic = 1, kWaiting = 2, kTopicCard = 3 };
    // The last cut in topicLines; characters beyond it do not appear on the card.
    static constexpr size_t kMaxTitleCharacters = 15;

    static std::shared_ptr<ZQCChatRoomWaitTopicView> create(const ui::Rect& frame);
    ~ZQCChatRoomWaitTopicView() override;

    void setDelegate(std::weak_ptr<ZQCChatRoomWaitTopicViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::View>& setTopicBtn() const { return setTopicBtn_; }
    const std::shared_ptr<ui::View>& waitView() const { return waitView_; }
    const std::shared_ptr<ui::ImageView>& bluePoint() const { return bluePoint_; }
    const std::shared_ptr<ui::ImageView>& topicImaeView() const { return topicImaeView_; }
    const std::shared_ptr<ui::Button>& topicButton() const { return topicButton_; }
    bool hasBlueTimer() const;
    bool hasHaloTimer() const;

    void setupWaitTopicViewWithTopic(const std::optional<std::string>& title, const std::optional<std::string>& content,
                                     bool isGroupOwner);
    static int32_t getTopicTypeWithTopic(const std::optional<std::string>& title, bool groupOwner);
    // The card's lines: characters 1 to 7, 8 to 13 and 14 to 15 of the title,
    // whole characters only.
    static std::vector<std::string> topicLines(std::string_view title);
    void setChatRoomTopic();
    void stopTimer();
    void startTimer() {}

protected:
    using ui::View::View;

private:
    void showWaiting();
    void showCard(const std::string& title);
    void showTopicButton();
    void stepBluePoint();
    void pulseHalos();

    // Weak, so the view does not keep its delegate alive; it is locked at the moment of the tap.
    std::weak_ptr<ZQCChatRoomWaitTopicViewDelegate> delegate_;
    std::shared_ptr<ui::View> setTopicBtn_;
    std::shared_ptr<ui::Button> topicButton_;
    // Each ring with its resting side, innermost first; pulseHalos takes its growth factors from
    // this order.
    std::vector<std::pair<std::shared_ptr<ui::ImageView>, double>> halos_;
    std::shared_ptr<ui::View> waitView_;
    // A child of waitView_, set before blueTimer_ starts, so stepBluePoint uses it without a
    // check.
    std::shared_ptr<ui::ImageView> bluePoint_;
    std::shared_ptr<base::Timer> blueTimer_;
    std::shared_ptr<base::Timer> haloTimer_;
    std::shared_ptr<ui::ImageView> topicImaeView_;
    // Its parity picks growing or shrinking; the count runs on when the halo timer is restarted.
    int64_t haloTicks_ = 0;
};
