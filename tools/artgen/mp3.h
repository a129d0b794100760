#pragma once
// MP3 encoding of mono 44.1 kHz samples with libmp3lame (constant bit rate, no tag frames).

#include <string>

#include "voice.h"

namespace artgen {

// The encoded stream; throws std::runtime_error when the encoder fails.
std::string encodeMp3(const Samples& samples, int kilobitsPerSecond = 96);

}  // namespace artgen
