#pragma once

#include <functional>
#include <string>

// Where the request models note each load they send over HTTP ("s-" and the
// path), for the UI trail of crash reports. The services install the trail
// at start-up; until then nothing is noted. Main thread only.
class ZQCRequestTrail {
public:
    using Appender = std::function<void(const std::string& entry)>;

    static void install(Appender appender);
    static void append(const std::string& entry);
};
