#pragma once

#include "app/reply/ZQCEmoticonPanelDelegate.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/uifoundation/ZQCPersonSearchViewControllerDelegate.h"

#include <memory>

class ZQCSendThreadViewController;

// What the emoticon keyboard, the friend picker and the bubble list tell the
// composer, passed on while it lives. The composer owns it; they hold it
// weakly.
class ZQCSendThreadListeners : public ZQCEmoticonPanelDelegate,
                               public ZQCPersonSearchViewControllerDelegate,
                               public ZQCBubbleListViewDelegate {
public:
    explicit ZQCSendThreadListeners(std::weak_ptr<ZQCSendThreadViewController> composer)
        : composer_(std::move(composer)) {}

    // ZQCEmoticonPanelDelegate
    void selectEmoticonWithSymbol(const std::string& symbol) override;
    void selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) override;
    void showBubbleViewAtPoint(ui::Point point, const std::string& imagePath) override;
    void removeBubbleImageView() override;
    void deleteEmoticon() override;

    // ZQCPersonSearchViewControllerDelegate
    void selectedPerson(const std::shared_ptr<ZQCUserItem>& person) override;
    void selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& chosen,
                         const std::vector<std::shared_ptr<ZQCUserItem>>& listed) override;
    void cancelSelectedPersons() override;

    // ZQCBubbleListViewDelegate
    void goToMemberStore() override;

private:
    std::weak_ptr<ZQCSendThreadViewController> composer_;
};
