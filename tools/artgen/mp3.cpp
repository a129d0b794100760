/*
 * Sets up a LAME encoder for one mono stream, encodes all samples in one call and then flushes the
 * rest, returning both pieces joined in a string. The settings must precede lame_init_params, and
 * that call must precede the encoding.
 */
#include "mp3.h"

#include <lame/lame.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace artgen {

std::string encodeMp3(const Samples& samples, int kilobitsPerSecond) {
  // The deleter closes the encoder on each way out, including the throws below.
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), kilobitsPerSecond);
  lame_set_quality(lame.get(), 2);
  lame_set_bWriteVbrTag(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame_init_params failed");

  // Worst case from lame.h: 1.25 * samples + 7200 bytes.
  std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200);
  // The one channel is passed as both left and right. For 44100 samples the buffer has 55125 +
  // 7200 = 62325 bytes.
  int written = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(),
                                              static_cast<int>(samples.size()), buffer.data(),
                                              static_cast<int>(buffer.size()));
  if (written < 0) throw std::runtime_error("lame encoding failed: " + std::to_string(written));
  // Copied out now because the flush below writes over the same buffer.
  std::string out(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written));
  // The encoder holds back samples until a frame is full; without the flush the end of the sound
  // would be missing.
  written = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (written < 0) throw std::runtime_error("lame flush failed: " + std::to_string(written));
  out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written));
  return out;
}

}  // namespace artgen
