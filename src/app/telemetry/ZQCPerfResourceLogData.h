#pragma once

#include <cstdint>

// The first-screen timing of one picture view's last load. The page marks
// the records of its first screen; a view logs its record once both the
// picture is there and the page has marked it.
class ZQCPerfResourceLogData {
public:
    enum From : int32_t { kFromMemory = 100, kFromDisk = 101, kFromNetwork = 102 };

    bool isFirstScreen = false;
    // From the start of the load until the picture was there.
    double costTime = 0;
    bool isScuess = false;
    // 0 while unknown.
    int32_t resurceFrom = 0;

    // A first-screen post picture ("img") or portrait ("head") of the current
    // page, as a performance record; nothing while performance logging is
    // off.
    void logFirstScreenImage() const;
    void logFirstScreenHeadImage() const;

private:
    void logFirstScreen(const char* type) const;
};
