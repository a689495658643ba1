#pragma once

#include "mxp/mvc/MXPServerAPI.h"

#include <cstdint>
#include <memory>
#include <string>

// The client of the forum API: adds the common parameters and the "sign"
// signature to every call, the keep-alive and small-flow cookies and the
// headers, wraps a command call's parameters into a protobuf body, and
// parses every reply, turning server error blocks into failures.
class ZQCServerAPI : public MXPServerAPI {
public:
    static std::shared_ptr<ZQCServerAPI> create(const std::string& server, double timeout);
    // A call to the configured forum-API server with the default time-out.
    static std::shared_ptr<ZQCServerAPI> create();

    // The protobuf command of the call; 0 or less for a form call.
    int32_t requestCMD() const { return requestCMD_; }
    void setRequestCMD(int32_t cmd) { requestCMD_ = cmd; }
    // The outcome code of the last reply: 0 accepted, -1 HTTP failure, -2
    // time-out, -3 unusable reply, -4 cancelled.
    int32_t result() const { return result_; }

protected:
    ZQCServerAPI(const std::string& server, double timeout);

    int32_t requestCMD_ = 0;
    int32_t result_ = 0;
};
