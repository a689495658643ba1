#pragma once

// The shared group command models as the factory's models of their ids:
// 1002 create, 1006 update, 1007 grade, 1008 member list, 1009 system-message
// deletion.
namespace ZQCIMGroupCommandModels {

void registerModels();

} // namespace ZQCIMGroupCommandModels
