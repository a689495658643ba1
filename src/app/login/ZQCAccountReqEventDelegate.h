#pragma once

#include <cstdint>
#include <memory>

class ZQCBaseItem;

// Hears the answers of a ZQCAccountModel.
class ZQCAccountReqEventDelegate {
public:
    // The kinds of answer, by the exact class of the item.
    enum EventType : int32_t {
        kLoginEvent = 0,      // ZQCLoginRespItem
        kRegisterEvent = 1,   // ZQCRegisterRespItem
        kReqSMSEvent = 2,     // ZQCReqSMSRespItem
        kCheckUNameEvent = 3, // ZQCCheckUNameAvailableRspItem
        kFillUNameEvent = 4,  // ZQCFillUNameRespItem
        kNoAnswerEvent = 5,   // no item: nothing came back, or nothing was sent
    };

    virtual ~ZQCAccountReqEventDelegate() = default;
    virtual void onAccountReqEvent(int32_t type, const std::shared_ptr<ZQCBaseItem>& responseData) = 0;
};
