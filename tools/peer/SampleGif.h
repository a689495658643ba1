#pragma once

#include <cstdint>
#include <string>

namespace peer::SampleGif {

// A looping GIF `side` pixels square: a disc in the colour the seed picks
// bouncing on a light ground, in four frames; empty when it cannot be made.
std::string bouncingDisc(int side, uint32_t seed);

} // namespace peer::SampleGif
