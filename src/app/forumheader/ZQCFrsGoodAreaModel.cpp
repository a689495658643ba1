/*
 * Keeps one replaceable factory function and builds models through it.
 */
#include "app/forumheader/ZQCFrsGoodAreaModel.h"

namespace {

// A function-local static is built on first use, whatever the start-up order.
ZQCFrsGoodAreaModel::Maker& installedMaker() {
    static ZQCFrsGoodAreaModel::Maker maker;
    return maker;
}

} // namespace

void ZQCFrsGoodAreaModel::setMaker(Maker maker) {
    installedMaker() = std::move(maker);
}

std::shared_ptr<ZQCFrsGoodAreaModel> ZQCFrsGoodAreaModel::make() {
    const auto& maker = installedMaker();
    return maker ? maker() : nullptr;
}
