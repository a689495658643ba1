#include "app/wire/ZQCMsgDecodeAndEncode.h"

#include "app/wire/ZQCIDLTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"

std::optional<base::Data> ZQCMsgDecodeAndEncode::encodeMsg(const std::shared_ptr<base::Dictionary>& dic,
                                                           int32_t requestCMD) {
    auto transform = ZQCIDLTransformFactory::createIDLTransFormWith(requestCMD);
    if (!transform || !dic)
        return std::nullopt;
    return transform->getProtoBufDataWithDic(dic);
}

std::shared_ptr<base::Dictionary> ZQCMsgDecodeAndEncode::decodeDataWith(std::span<const uint8_t> data,
                                                                        int32_t requestCMD) {
    auto transform = ZQCIDLTransformFactory::createIDLTransFormWith(requestCMD);
    if (!transform)
        return nullptr;
    return transform->getMessageWithData(data);
}
