#pragma once

// Gives the pulled chat messages the rich-text layer's reading of typed text
// (text, link and emoticon elements). Start-up installs it.
namespace ZQCChatTextParser {

void install();

} // namespace ZQCChatTextParser
