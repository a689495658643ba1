#pragma once

// Hears that the in-forum search page closed. Held weakly.
class ZQCFrsSearchDelegate {
public:
    virtual ~ZQCFrsSearchDelegate() = default;
    virtual void endSearch() {}
};
