/*
 * Discards each line unread, so a call has no effect.
 */
#include "paqi/common/PAQILogger.h"

void PAQILogger::writeLog(std::string_view) {
}
