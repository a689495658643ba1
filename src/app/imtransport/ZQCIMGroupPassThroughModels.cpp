/*
 * Three shared responders pass the answer to a group command straight to whoever asked, through
 * the message's own callAsker(). They never look at the error, so success and failure take the
 * same path. The update and grade models first run a save step that is empty here, and no answer
 * is stored.
 */
#include "app/imtransport/ZQCIMGroupPassThroughModels.h"

namespace {

// A null message ends here without a call, so the handleMessage() methods need no check of their
// own.
void handOn(const std::shared_ptr<ZQCMessageData>& message) {
    if (message)
        message->callAsker(message);
}

} // namespace

const std::shared_ptr<ZQCIMCreateGroupModel>& ZQCIMCreateGroupModel::sharedInstance() {
    // Built on the first call and kept until the program ends. It uses new because
    // std::make_shared cannot reach the private constructor.
    static const std::shared_ptr<ZQCIMCreateGroupModel> instance(new ZQCIMCreateGroupModel());
    return instance;
}

void ZQCIMCreateGroupModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    handOn(message);
}

const std::shared_ptr<ZQCIMGroupUpdateModel>& ZQCIMGroupUpdateModel::sharedInstance() {
    static const std::shared_ptr<ZQCIMGroupUpdateModel> instance(new ZQCIMGroupUpdateModel());
    return instance;
}

void ZQCIMGroupUpdateModel::handleSaveMsg(const std::shared_ptr<ZQCMessageData>& message) {
    (void)message;
}

void ZQCIMGroupUpdateModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    handleSaveMsg(message);
    handOn(message);
}

const std::shared_ptr<ZQCIMGroupGradeModel>& ZQCIMGroupGradeModel::sharedInstance() {
    static const std::shared_ptr<ZQCIMGroupGradeModel> instance(new ZQCIMGroupGradeModel());
    return instance;
}

void ZQCIMGroupGradeModel::handleSaveMsg(const std::shared_ptr<ZQCMessageData>& message) {
    (void)message;
}

void ZQCIMGroupGradeModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    handleSaveMsg(message);
    handOn(message);
}
