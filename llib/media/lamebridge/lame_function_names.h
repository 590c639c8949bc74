/* The 33 LAME functions of the "lamebridge" component, in the order the program binds
 * them: X(name) for each. Shared by the component, which exports them, and the
 * program, which binds them; plain C. */
#pragma once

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

/* Functions that a bridge of an earlier build may lack: bound where they are. */
#define LLAME_OPTIONAL_FUNCTIONS(X) X(lame_set_bWriteVbrTag)
