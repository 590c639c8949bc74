/* lamebridge: the program's MP3 component. It exports LAME's encoder functions under
 * LAME's own names and passes each call on to the system's LAME library, which it is
 * linked with. The bridge defines the very names it calls, so the library's functions
 * are looked up in the library itself (dlopen of its soname and dlsym), never through
 * the names the bridge exports. A call that LAME does not have fails as LAME's would:
 * a null instance or a negative result. */

#include <dlfcn.h>
#include <lame/lame.h>
#include <pthread.h>
#include <stddef.h>

#include "lame_function_names.h"

static struct {
#define LAMEBRIDGE_POINTER(name) __typeof__(&name) name;
  LLAME_FUNCTIONS(LAMEBRIDGE_POINTER)
  LLAME_OPTIONAL_FUNCTIONS(LAMEBRIDGE_POINTER)
#undef LAMEBRIDGE_POINTER
} real;

static pthread_once_t bound = PTHREAD_ONCE_INIT;

static void Bind(void) {
  void* lame = dlopen("libmp3lame.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lame) return;
#define LAMEBRIDGE_BIND(name) *(void**)(&real.name) = dlsym(lame, #name);
  LLAME_FUNCTIONS(LAMEBRIDGE_BIND)
  LLAME_OPTIONAL_FUNCTIONS(LAMEBRIDGE_BIND)
#undef LAMEBRIDGE_BIND
}

#define EXPORT __attribute__((visibility("default")))
#define CALL(name, fail, ...) \
  pthread_once(&bound, Bind); \
  return real.name ? real.name(__VA_ARGS__) : (fail)
#define SETTER(name, type) \
  EXPORT int name(lame_global_flags* flags, type value) { CALL(name, -1, flags, value); }
#define GETTER(result, name, fail) \
  EXPORT result name(const lame_global_flags* flags) { CALL(name, fail, flags); }

EXPORT lame_global_flags* lame_init(void) {
  pthread_once(&bound, Bind);
  return real.lame_init ? real.lame_init() : NULL;
}
EXPORT int lame_close(lame_global_flags* flags) { CALL(lame_close, -1, flags); }
SETTER(lame_set_num_channels, int)
GETTER(int, lame_get_num_channels, 0)
SETTER(lame_set_mode, MPEG_mode)
GETTER(MPEG_mode, lame_get_mode, NOT_SET)
SETTER(lame_set_force_ms, int)
GETTER(int, lame_get_force_ms, 0)
SETTER(lame_set_error_protection, int)
GETTER(int, lame_get_error_protection, 0)
SETTER(lame_set_compression_ratio, float)
GETTER(float, lame_get_compression_ratio, 0)
SETTER(lame_set_brate, int)
GETTER(int, lame_get_brate, 0)
SETTER(lame_set_quality, int)
GETTER(int, lame_get_quality, 0)
SETTER(lame_set_VBR, vbr_mode)
GETTER(vbr_mode, lame_get_VBR, vbr_off)
SETTER(lame_set_VBR_min_bitrate_kbps, int)
GETTER(int, lame_get_VBR_min_bitrate_kbps, 0)
SETTER(lame_set_VBR_max_bitrate_kbps, int)
GETTER(int, lame_get_VBR_max_bitrate_kbps, 0)
SETTER(lame_set_VBR_q, int)
GETTER(int, lame_get_VBR_q, 0)
SETTER(lame_set_VBR_mean_bitrate_kbps, int)
GETTER(int, lame_get_VBR_mean_bitrate_kbps, 0)
SETTER(lame_set_in_samplerate, int)
GETTER(int, lame_get_in_samplerate, 0)
SETTER(lame_set_out_samplerate, int)
GETTER(int, lame_get_out_samplerate, 0)
SETTER(lame_set_bWriteVbrTag, int)
EXPORT int lame_init_params(lame_global_flags* flags) { CALL(lame_init_params, -1, flags); }

/* A build for the tests leaves the flush out, to show what a bridge without one of
 * its functions does to the program. */
#ifndef LAMEBRIDGE_WITHOUT_FLUSH
EXPORT int lame_encode_flush(lame_global_flags* flags, unsigned char* out, int size) {
  CALL(lame_encode_flush, -1, flags, out, size);
}
#endif

EXPORT int lame_encode_buffer_interleaved_ieee_float(lame_t flags, const float pcm[],
                                                     const int frames, unsigned char* out,
                                                     const int size) {
  CALL(lame_encode_buffer_interleaved_ieee_float, -1, flags, pcm, frames, out, size);
}
