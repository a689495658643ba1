/*
 * Fetches the user info that belongs to a login's ticket and compares the userid in it with the
 * login's own uid. A failed request or an answer without a userid counts as not accepted.
 */
#include "paqi/service/PAQILoginVerifier.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQITOLoginModel.h"
#include "paqi/service/PAQILoginService.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/RunLoop.h"

namespace PAQILoginVerifier {

void verify(const PAQITOLoginModel& model, std::function<void(bool accepted)> done) {
    auto uid = model.uid;
    // Both blocks and the fallback below need the same callback, so they share one copy.
    auto answered = std::make_shared<std::function<void(bool)>>(std::move(done));
    bool sent = model.isValid() && PAQIMainManager::sharedManager()->loginService()->getUserInfo(
                                       model.nxuss,
                                       [uid, answered](std::shared_ptr<base::Dictionary> answer) {
                                           auto userid = PAQIDictionaryAddition::stringForKey(answer, "userid");
                                           (*answered)(userid && PAQILoginShareService::sameAccount(userid, uid));
                                       },
                                       [answered](std::shared_ptr<base::Dictionary>) { (*answered)(false); });
    // With nothing sent, neither block will answer. Posting the refusal keeps `done` from running
    // inside verify().
    if (!sent)
        base::RunLoop::main().post([answered] { (*answered)(false); });
}

} // namespace PAQILoginVerifier
