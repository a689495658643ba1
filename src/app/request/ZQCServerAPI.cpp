#include "app/request/ZQCServerAPI.h"

#include "app/request/ZQCServerConfig.h"

std::shared_ptr<ZQCServerAPI> ZQCServerAPI::create(const std::string& server, double timeout) {
    return std::shared_ptr<ZQCServerAPI>(new ZQCServerAPI(server, timeout));
}

std::shared_ptr<ZQCServerAPI> ZQCServerAPI::create() { return create(ZQCServerConfig::forumServer(), 0); }

ZQCServerAPI::ZQCServerAPI(const std::string& server, double timeout) : MXPServerAPI(server, timeout) {}
