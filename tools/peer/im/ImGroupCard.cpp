/*
 * Answers a group's share card as a PNG drawn on each request, or a JSON error when the id is
 * unusable, the group is unknown or the service is gone.
 */
#include "peer/im/ImGroupCard.h"

#include "peer/ForumApi.h"
#include "peer/SampleMedia.h"
#include "peer/Server.h"
#include "peer/im/ImGroups.h"
#include "peer/im/ImService.h"

#include <cstdlib>

namespace peer {

void ImGroupCard::install(Server& server, const std::weak_ptr<ImService>& service, const std::string& signSuffix) {
    // The handler holds the service weakly, so the route does not keep it alive.
    server.route(kPath, ForumApi::requireSign(signSuffix, [service](const Request& request) {
                     auto self = service.lock();
                     const auto id =
                         request.formValue("group_id") ? request.formValue("group_id") : request.queryValue("group_id");
                     // Text that is not a number parses as 0, which the next check refuses.
                     const int32_t groupId = id ? static_cast<int32_t>(std::strtol(id->c_str(), nullptr, 10)) : 0;
                     if (!self || groupId <= 0 || !self->groups().hasGroup(groupId))
                         return Response::json(R"({"error_code":"2230001","error_msg":"该群不存在"})");
                     const std::string sfc = request.formValue("sfc").value_or(request.queryValue("sfc").value_or(""));
                     // Only the length of "sfc" counts: group 7 with a four-letter value gives 7 +
                     // 4 * 31 = 131.
                     const uint32_t seed = static_cast<uint32_t>(groupId) + static_cast<uint32_t>(sfc.size()) * 31u;
                     return Response::binary(SampleMedia::labelledPng(kWidth, kHeight, seed, std::to_string(groupId)),
                                             "image/png");
                 }));
}

} // namespace peer
