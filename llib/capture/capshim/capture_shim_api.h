/* The capture component's own small C interface: the cameras and sound inputs of the
 * system (and, when asked, two generated test devices), their formats, and a stream of
 * decoded pictures (planar YUV 4:2:0) or sound (interleaved 16-bit) read from one.
 * Shared by the component and the program's loader, which binds these names with dlsym. */
#ifndef QM_CAPTURE_SHIM_API_H
#define QM_CAPTURE_SHIM_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QTCS_INTERFACE_VERSION 1
#define QTCS_TEXT 256

enum { QTCS_VIDEO = 0, QTCS_SOUND = 1 };

typedef struct QTCSDevice {
  int kind;
  char name[QTCS_TEXT];   /* shown and stored */
  char input[16];         /* the device layer: "v4l2", "alsa", "pulse", "lavfi" */
  char url[QTCS_TEXT];    /* what that layer opens */
} QTCSDevice;

/* Pictures: width x height at num/den frames a second. Sound: rate Hz, channels. */
typedef struct QTCSFormat {
  int width, height, rateNum, rateDen;
  int rate, channels;
} QTCSFormat;

typedef struct QTCSPacket {
  int kind;
  int64_t time;  /* microseconds from the stream's first packet */
  int width, height;
  const uint8_t* planes[3];
  int strides[3];
  const int16_t* samples;
  int frames, rate, channels;
} QTCSPacket;

typedef struct QTCSStream QTCSStream;

#define QTCS_FUNCTIONS(X)                                                                   \
  X(int, qtcs_version, (void))                                                              \
  X(int, qtcs_list_devices, (int kind, int testDevices, QTCSDevice* out, int max))           \
  X(int, qtcs_list_formats, (const QTCSDevice* device, QTCSFormat* out, int max))            \
  X(QTCSStream*, qtcs_open, (const QTCSDevice* device, QTCSFormat* format))                  \
  X(int, qtcs_read, (QTCSStream* stream, QTCSPacket* packet))                                \
  X(void, qtcs_close, (QTCSStream* stream))

/* qtcs_list_devices: the devices of a kind, the test devices last; the count (at most max).
 * qtcs_list_formats: what the device offers, its preferred first; the count.
 * qtcs_open: format null or all 0 takes the device's own; a format the device refuses
 *   falls back to its first listed one. format receives what the stream gives. Null on
 *   failure.
 * qtcs_read: 1 with a packet valid until the next read or the close; -1 once the device
 *   ended or failed. Blocks until a packet or the end; test devices deliver in real time. */

#ifdef __cplusplus
}
#endif

#endif
