// The chat model manager with the long connection to the peer.
#include "app/imchat/ZQCIMChatModelManager.h"

#include <gtest/gtest.h>
