#pragma once

#include "app/request/ZQCIMBaseModel.h"
#include "app/request/ZQCMessageData.h"

#include <cstdint>
#include <memory>

// The responder models that hand a group command's answer on to the screen
// that asked, when it is still there; they keep nothing.

// Create a group (103101, model 1002).
class ZQCIMCreateGroupModel : public ZQCIMBaseModel {
public:
    static constexpr int32_t kModelID = 1002;
    static const std::shared_ptr<ZQCIMCreateGroupModel>& sharedInstance();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;

private:
    ZQCIMCreateGroupModel() : ZQCIMBaseModel(kModelID) {}
};

// Update a group (103102, model 1006).
class ZQCIMGroupUpdateModel : public ZQCIMBaseModel {
public:
    static constexpr int32_t kModelID = 1006;
    static const std::shared_ptr<ZQCIMGroupUpdateModel>& sharedInstance();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;
    // Runs before the answer is handed on; does nothing.
    virtual void handleSaveMsg(const std::shared_ptr<ZQCMessageData>& message);

private:
    ZQCIMGroupUpdateModel() : ZQCIMBaseModel(kModelID) {}
};

// A group's grade table (103006, model 1007).
class ZQCIMGroupGradeModel : public ZQCIMBaseModel {
public:
    static constexpr int32_t kModelID = 1007;
    static const std::shared_ptr<ZQCIMGroupGradeModel>& sharedInstance();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;
    // Runs before the answer is handed on; does nothing.
    virtual void handleSaveMsg(const std::shared_ptr<ZQCMessageData>& message);

private:
    ZQCIMGroupGradeModel() : ZQCIMBaseModel(kModelID) {}
};
