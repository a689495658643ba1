/*
 * Registers the shared group command models with the model factory, each under its own kModelID,
 * so that the factory can reach a model from its id.
 */
#include "app/imtransport/ZQCIMGroupCommandModels.h"

#include "app/imtransport/ZQCIMGroupPassThroughModels.h"
#include "app/imtransport/ZQCIMGroupUserListModel.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCIMSysGroupMsgManageModel.h"

namespace ZQCIMGroupCommandModels {

void registerModels() {
    // The factory gets a lambda, not an instance, so this function creates no model itself;
    // sharedInstance() runs when the lambda is called.
    ZQCIMModelFactory::registerModel(ZQCIMCreateGroupModel::kModelID,
                                     [] { return ZQCIMCreateGroupModel::sharedInstance(); });
    ZQCIMModelFactory::registerModel(ZQCIMGroupUpdateModel::kModelID,
                                     [] { return ZQCIMGroupUpdateModel::sharedInstance(); });
    ZQCIMModelFactory::registerModel(ZQCIMGroupGradeModel::kModelID,
                                     [] { return ZQCIMGroupGradeModel::sharedInstance(); });
    ZQCIMModelFactory::registerModel(ZQCIMGroupUserListModel::kModelID,
                                     [] { return ZQCIMGroupUserListModel::sharedInstance(); });
    ZQCIMModelFactory::registerModel(ZQCIMSysGroupMsgManageModel::kModelID,
                                     [] { return ZQCIMSysGroupMsgManageModel::sharedInstance(); });
}

} // namespace ZQCIMGroupCommandModels
