#pragma once

#include "app/telemetry/ZQCPerfLogData.h"

// The page performance record of a screen's load: the request model fills
// the network and parse side, the page the rest. Times in seconds, sizes in
// bytes.
class ZQCPerfViewLogData : public ZQCPerfLogData {
public:
    bool isHttp = false;
    bool isSuccess = false;
    double viewCreateTime = 0;
    double queneTime = 0;
    double netConTime = 0;
    double netRWTime = 0;
    double dataDeCompressTime = 0;
    double dataParseTime = 0;
    double drawTime = 0;
    double whiteTime = 0;
    double writeCacheTime = 0;
    double readCacheTime = 0;
    double socketSize = 0;
    double httpSize = 0;

    // Each writes its performance record while performance logging is on:
    // the load's times, and the cache read or write once it took any time.
    void logCostTime() const;
    void logReadCacheTimeLog() const;
    void logWriteCacheTimeLog() const;
};
