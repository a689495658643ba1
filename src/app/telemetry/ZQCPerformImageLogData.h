#pragma once

#include <cstdint>
#include <string>

// One picture download or decode, for the picture performance logger.
class ZQCPerformImageLogData {
public:
    std::string fullUrl;
    bool success = false;
    // The download time (start until the bytes were complete) or the decode
    // time, in seconds.
    double timeCosts = 0;
    int64_t downloadSize = 0;

    // Each hands the record to the picture performance logger while
    // performance logging is on, and does nothing otherwise.
    void logLoadImageFromRemote() const;
    void logDecodeImage() const;
};
