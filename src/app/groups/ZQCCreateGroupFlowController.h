#pragma once

#include "app/groups/ZQCCreateGroupFlowParams.h"

#include <functional>
#include <memory>

class MXPMessageManager;
class ZQCCreateGroupFlowBaseViewController;
struct ZQCCreateGroupFlowStartItem;

namespace ui {
class NavigationController;
} // namespace ui

// The entry of the create-group wizard (directly and as bus command
// 3000040): checks the login and the rights the server sent, starts
// locating the device and pushes the first step; every step pushes the
// next through pushNextStep().
//
// Steps: 0 type choice (a forum owner in a forum), 1 location introduction,
// 5 location "1/4", 2 name "2/4", 3 introduction "3/4", 4 header picture
// and create "4/4".
class ZQCCreateGroupFlowController {
public:
    enum Step : int {
        kStepTypeSelect = 0,
        kStepLocationIntro = 1,
        kStepNameSet = 2,
        kStepIntroduce = 3,
        kStepUploadHeader = 4,
        kStepLocationSet = 5,
    };
    enum GroupType : int { kGroupTypePersonal = 2, kGroupTypeForum = 3, kGroupTypeOfficial = 4 };
    static constexpr const char* kServerErrorText = "服务器出错了，过几分钟再来看看吧!";

    static void registerTasks(MXPMessageManager& bus);

    static void startCreatingGroup(const std::shared_ptr<ZQCCreateGroupFlowStartItem>& startItem,
                                   const std::shared_ptr<ui::NavigationController>& navigation);
    // `finish` runs when the user finishes the last step; may be empty.
    static void startCreatingGroup(const std::shared_ptr<ZQCCreateGroupFlowStartItem>& startItem,
                                   const std::shared_ptr<ui::NavigationController>& navigation,
                                   std::function<void()> finish);
    // Locates the device and asks for its place, kept under lbsService.
    static void startLBSService(ZQCCreateGroupFlowParams& params);
    static void pushNextStep(int step, const std::shared_ptr<ZQCCreateGroupFlowParams>& params,
                             const std::shared_ptr<ui::NavigationController>& navigation, std::function<void()> finish);
    // A new screen of the step, or nothing for a number that names none.
    static std::shared_ptr<ZQCCreateGroupFlowBaseViewController> createGroupFlowViewController(int step);

    ZQCCreateGroupFlowController() = delete;
};
