/*
 * Sends one follow request at a time for a forum and runs followComplet when that request ends in
 * the kLikeSent state without an error.
 */
#include "app/cells/ZQCPBTopBarModel.h"

#include "app/models/ZQCFollowModel.h"

std::shared_ptr<ZQCPBTopBarModel> ZQCPBTopBarModel::create() {
    return std::shared_ptr<ZQCPBTopBarModel>(new ZQCPBTopBarModel());
}

void ZQCPBTopBarModel::follow(const std::optional<std::string>& fid, const std::optional<std::string>& name,
                              const std::optional<std::string>& from) {
    // Checked before barID_ changes, so a press refused here leaves the id of the running request
    // in place.
    if (followModel_ && followModel_->isLoading())
        return;
    barID_ = fid;
    followModel_ = ZQCFollowModel::create();
    // Neither the bar model nor the request is kept alive by its completion.
    followModel_->setCompletionBlock(
        [weak = base::weakFrom(*this), request = std::weak_ptr<ZQCFollowModel>(followModel_)] {
            auto self = weak.lock();
            auto model = request.lock();
            if (self && model)
                self->followEnded(*model);
        });
    // Started last, so that even a completion arriving at once finds its block set.
    followModel_->follow(fid, name, from);
}

void ZQCPBTopBarModel::followEnded(const ZQCFollowModel& model) {
    if (!model.error() && model.followState() == ZQCFollowModel::kLikeSent && followComplet)
        followComplet();
}
