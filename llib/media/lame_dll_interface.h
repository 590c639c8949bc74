// LLameDLLInterface: the LAME encoder's functions in the run-time-loaded component
// "lamebridge", bound by their LAME names. Only LAME's type declarations are used here;
// the program never links the library itself.
#pragma once

extern "C" {
#include <lame/lame.h>
}

// The 33 functions, in binding order.
#define LLAME_FUNCTIONS(X)          \
  X(lame_init)                      \
  X(lame_close)                     \
  X(lame_set_num_channels)          \
  X(lame_get_num_channels)          \
  X(lame_set_mode)                  \
  X(lame_get_mode)                  \
  X(lame_set_force_ms)              \
  X(lame_get_force_ms)              \
  X(lame_set_error_protection)      \
  X(lame_get_error_protection)      \
  X(lame_set_compression_ratio)     \
  X(lame_get_compression_ratio)     \
  X(lame_set_brate)                 \
  X(lame_get_brate)                 \
  X(lame_set_quality)               \
  X(lame_get_quality)               \
  X(lame_set_VBR)                   \
  X(lame_get_VBR)                   \
  X(lame_set_VBR_min_bitrate_kbps)  \
  X(lame_get_VBR_min_bitrate_kbps)  \
  X(lame_set_VBR_max_bitrate_kbps)  \
  X(lame_get_VBR_max_bitrate_kbps)  \
  X(lame_set_VBR_q)                 \
  X(lame_get_VBR_q)                 \
  X(lame_set_VBR_mean_bitrate_kbps) \
  X(lame_get_VBR_mean_bitrate_kbps) \
  X(lame_set_in_samplerate)         \
  X(lame_get_in_samplerate)         \
  X(lame_set_out_samplerate)        \
  X(lame_get_out_samplerate)        \
  X(lame_init_params)               \
  X(lame_encode_flush)              \
  X(lame_encode_buffer_interleaved_ieee_float)

class LLameDLLInterface {
public:
  LLameDLLInterface() = default;
  LLameDLLInterface(const LLameDLLInterface&) = delete;
  LLameDLLInterface& operator=(const LLameDLLInterface&) = delete;
  ~LLameDLLInterface();

  // Loads the library image at path (which must be safe to load); true when loaded.
  bool LoadLibrary(const char* path);
  // Binds every function; true only when all 33 were found.
  bool LoadFunctions();

#define LLAME_POINTER(name) decltype(&::name) name = nullptr;
  LLAME_FUNCTIONS(LLAME_POINTER)
#undef LLAME_POINTER

private:
  void* library_ = nullptr;
};
