/*
 * Records opened thread ids in a set, so repeats change nothing; an absent id is skipped.
 */
#include "app/utils/FrsReaderRecord.h"

void FrsReaderRecord::addToHasRead(const std::optional<std::string>& threadID) {
    if (threadID)
        hasRead_.insert(*threadID);
}
