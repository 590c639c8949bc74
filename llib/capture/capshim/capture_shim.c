/* qtcapshim6: the program's capture component over FFmpeg's device layer. Cameras come
 * from video4linux2, sound inputs from PulseAudio (else ALSA); the screen is not one of
 * its devices (the program grabs it itself). The test devices are lavfi's generated
 * pattern and tone, paced to real time as a device would be. Each stream decodes what its
 * device gives into planar YUV 4:2:0 pictures or interleaved 16-bit sound. */

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <linux/videodev2.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>

#include "capture_shim_api.h"

/* Lists capture devices and their formats, opens one as a stream and hands out its decoded frames
   one read at a time. A device entry carries the input name and url that opening later passes to
   FFmpeg, so entries from the list can be opened as they are. Reading pulls packets from the
   input, feeds the decoder and converts what comes out; the pointers it returns lie in memory the
   stream owns and last only until the next read or the close. Listing devices and opening both
   register the device layer first, once per process. */
#define EXPORT __attribute__((visibility("default")))

struct QTCSStream {
  int kind;
  /* Set for lavfi inputs; only these are slowed down to real time by Pace. */
  int test;
  AVFormatContext* input;
  AVCodecContext* decoder;
  AVPacket* packet;
  AVFrame* frame;
  struct SwsContext* scaler;
  AVFrame* picture; /* the converted picture */
  SwrContext* resampler;
  int16_t* sound;
  int soundCapacity; /* frames */
  int rate, channels;
  /* Time of the first frame in microseconds, not in stream units; AV_NOPTS_VALUE until a frame has
     been decoded. */
  int64_t firstPts;
  /* Monotonic clock, in seconds, at the moment the first frame was decoded; Pace counts from here. */
  double startClock;
};

static pthread_once_t registered = PTHREAD_ONCE_INIT;

/* Must have run before av_find_input_format can find a device input. The log level it sets holds
   for FFmpeg in the whole process. */
static void Register(void) {
  av_log_set_level(AV_LOG_ERROR);
  avdevice_register_all();
}

/* The monotonic clock is used so that setting the system time cannot stretch or skip the waits in
   Pace. */
static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* The destination must have QTCS_TEXT bytes. Longer text is cut but still terminated, and a null
   source gives an empty string. */
static void Copy(char* to, const char* from) { snprintf(to, QTCS_TEXT, "%s", from ? from : ""); }

/* Returns the new count, or the old one when the list is full, so callers can go on adding without
   checking; with max 0, out is never touched. */
static int AddDevice(QTCSDevice* out, int count, int max, int kind, const char* name, const char* input,
                     const char* url) {
  if (count >= max) return count;
  out[count].kind = kind;
  Copy(out[count].name, name);
  snprintf(out[count].input, sizeof out[count].input, "%s", input);
  Copy(out[count].url, url);
  return count + 1;
}

/* The layer's own list; entries without a name are named by their url. */
static int AddListed(const char* input, int kind, QTCSDevice* out, int count, int max) {
  const AVInputFormat* format = av_find_input_format(strcmp(input, "v4l2") == 0 ? "video4linux2" : input);
  AVDeviceInfoList* list = NULL;
  /* An input that is not built in, or that cannot list its devices, counts as having none: the
     count comes back unchanged. */
  if (!format || avdevice_list_input_sources(format, NULL, NULL, &list) < 0 || !list) {
    avdevice_free_list_devices(&list);
    return count;
  }
  for (int i = 0; i < list->nb_devices; ++i) {
    const AVDeviceInfo* d = list->devices[i];
    /* An entry without a device name has no url to open it by, and "null" is no real sound source. */
    if (!d->device_name || strcmp(d->device_name, "null") == 0) continue;
    const char* name = d->device_description && d->device_description[0] ? d->device_description : d->device_name;
    count = AddDevice(out, count, max, kind, name, input, d->device_name);
  }
  avdevice_free_list_devices(&list);
  return count;
}

EXPORT int qtcs_version(void) { return QTCS_INTERFACE_VERSION; }

EXPORT int qtcs_list_devices(int kind, int testDevices, QTCSDevice* out, int max) {
  pthread_once(&registered, Register);
  int count = 0;
  if (kind == QTCS_VIDEO) {
    count = AddListed("v4l2", kind, out, count, max);
    if (testDevices) count = AddDevice(out, count, max, kind, "Test Pattern", "lavfi", "testsrc2");
  } else {
    count = AddListed("pulse", kind, out, count, max);
    /* Tested before the test tone is added, so the tone cannot hide the ALSA devices when
       PulseAudio lists nothing. */
    if (count == 0) count = AddListed("alsa", kind, out, count, max);
    if (testDevices) count = AddDevice(out, count, max, kind, "Test Tone", "lavfi", "sine");
  }
  return count;
}

static int AddFormat(QTCSFormat* out, int count, int max, QTCSFormat f) {
  if (count < max) out[count] = f;
  return count < max ? count + 1 : count;
}

/* Discrete sizes of the device's first capture format, each at its first frame interval. */
static int CameraFormats(const char* path, QTCSFormat* out, int max) {
  int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  int count = 0;
  struct v4l2_fmtdesc description;
  memset(&description, 0, sizeof description);
  description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  /* The zeroed description asks for index 0, the first pixel format; sizes offered only under
     other formats are not listed. */
  if (ioctl(fd, VIDIOC_ENUM_FMT, &description) == 0) {
    struct v4l2_frmsizeenum size;
    memset(&size, 0, sizeof size);
    size.pixel_format = description.pixelformat;
    /* The driver ends the list by failing the call; the limit of 64 ends it for a driver that
       never does. */
    for (size.index = 0; ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0 && size.index < 64; ++size.index) {
      /* Stepwise and continuous ranges have no single size to list. A camera with only these gives
         an empty list, and qtcs_open then goes on to the device's own format. */
      if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
      QTCSFormat f = {(int)size.discrete.width, (int)size.discrete.height, 30, 1, 0, 0};
      struct v4l2_frmivalenum interval;
      memset(&interval, 0, sizeof interval);
      interval.pixel_format = size.pixel_format;
      interval.width = size.discrete.width;
      interval.height = size.discrete.height;
      if (ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0 && interval.type == V4L2_FRMIVAL_TYPE_DISCRETE &&
          interval.discrete.numerator > 0) {
        /* The driver gives the time per frame, so the rate is its inverse: 1001/30000 of a second
           becomes 30000/1001 frames per second. Without a usable interval the 30/1 set above
           stays. */
        f.rateNum = (int)interval.discrete.denominator;
        f.rateDen = (int)interval.discrete.numerator;
      }
      count = AddFormat(out, count, max, f);
    }
  }
  close(fd);
  return count;
}

static const QTCSFormat kTestPictures[] = {
    {640, 480, 30, 1, 0, 0}, {1280, 720, 30, 1, 0, 0}, {1920, 1080, 30, 1, 0, 0}, {320, 240, 15, 1, 0, 0}};

/* The test pattern takes only its listed formats, as a camera does. */
static int IsTestPicture(const QTCSFormat* f) {
  for (size_t i = 0; i < sizeof kTestPictures / sizeof *kTestPictures; ++i) {
    const QTCSFormat* t = &kTestPictures[i];
    /* Rates are compared by cross-multiplying, so 60/2 matches 30/1 (30 * 2 == 60 * 1); 64-bit
       products cannot overflow here. */
    if (t->width == f->width && t->height == f->height && (int64_t)t->rateNum * f->rateDen == (int64_t)f->rateNum * t->rateDen)
      return 1;
  }
  return 0;
}

/* Cameras are asked through the driver, which needs no FFmpeg registration; the test pattern and
   sound inputs get fixed lists, so a sound format listed here is not proof that the device takes
   it. */
EXPORT int qtcs_list_formats(const QTCSDevice* device, QTCSFormat* out, int max) {
  if (!device || !out || max <= 0) return 0;
  int count = 0;
  if (device->kind == QTCS_VIDEO) {
    if (strcmp(device->input, "v4l2") == 0) return CameraFormats(device->url, out, max);
    for (size_t i = 0; i < sizeof kTestPictures / sizeof *kTestPictures; ++i)
      count = AddFormat(out, count, max, kTestPictures[i]);
    return count;
  }
  static const QTCSFormat kSound[] = {{0, 0, 0, 0, 44100, 2}, {0, 0, 0, 0, 48000, 2}};
  for (size_t i = 0; i < sizeof kSound / sizeof *kSound; ++i) count = AddFormat(out, count, max, kSound[i]);
  return count;
}

/* A request counts only when every field its kind needs is positive; a null or partly filled
   format means the device's own choice. */
static int IsSet(const QTCSFormat* f, int kind) {
  if (!f) return 0;
  return kind == QTCS_VIDEO ? f->width > 0 && f->height > 0 && f->rateNum > 0 && f->rateDen > 0
                            : f->rate > 0 && f->channels > 0;
}

/* Works at any stage of opening, because the stream starts zeroed and each of these calls accepts
   a null pointer. */
static void FreeStream(QTCSStream* s) {
  if (!s) return;
  avcodec_free_context(&s->decoder);
  avformat_close_input(&s->input);
  av_packet_free(&s->packet);
  av_frame_free(&s->frame);
  av_frame_free(&s->picture);
  sws_freeContext(s->scaler);
  swr_free(&s->resampler);
  av_free(s->sound);
  av_free(s);
}

/* Opens the device at the format (none: its own); 0 on failure. */
static int OpenInput(QTCSStream* s, const QTCSDevice* device, const QTCSFormat* f) {
  /* Expects s->input and s->decoder to be null: qtcs_open frees both between attempts, or a failed
     attempt's decoder would leak and its input be used again. */
  const int set = IsSet(f, device->kind);
  char url[QTCS_TEXT * 2];
  AVDictionary* options = NULL;
  const char* inputName = strcmp(device->input, "v4l2") == 0 ? "video4linux2" : device->input;
  snprintf(url, sizeof url, "%s", device->url);
  if (strcmp(device->input, "lavfi") == 0) {
    /* A url with its own parameters is opened as it stands. */
    if (!strchr(device->url, '=')) {
      /* Refusing an unlisted picture makes qtcs_open fall back: a request for 800x600 ends up as
         640x480 at 30, the first listed format. */
      if (device->kind == QTCS_VIDEO && set && !IsTestPicture(f)) return 0;
      if (device->kind == QTCS_VIDEO)
        /* Made in the pictures' own format, as ffmpeg's format negotiation would. */
        snprintf(url, sizeof url, "%s=size=%dx%d:rate=%d/%d,format=yuv420p", device->url, set ? f->width : 640,
                 set ? f->height : 480, set ? f->rateNum : 30, set ? f->rateDen : 1);
      else
        snprintf(url, sizeof url, "%s=frequency=440:sample_rate=%d,aformat=channel_layouts=%s", device->url,
                 set ? f->rate : 44100, set && f->channels == 1 ? "mono" : "stereo");
    }
  } else if (set && device->kind == QTCS_VIDEO) {
    char text[64];
    snprintf(text, sizeof text, "%dx%d", f->width, f->height);
    av_dict_set(&options, "video_size", text, 0);
    snprintf(text, sizeof text, "%d/%d", f->rateNum, f->rateDen);
    av_dict_set(&options, "framerate", text, 0);
  } else if (set) {
    av_dict_set_int(&options, "sample_rate", f->rate, 0);
    av_dict_set_int(&options, "channels", f->channels, 0);
  }
  const AVInputFormat* input = av_find_input_format(inputName);
  int ok = input && avformat_open_input(&s->input, url, input, &options) == 0;
  /* Opening leaves the options it did not use in the dictionary, so it is freed on success and
     failure alike. */
  av_dict_free(&options);
  if (!ok) return 0;
  const enum AVMediaType type = device->kind == QTCS_VIDEO ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
  int index = -1;
  for (unsigned i = 0; i < s->input->nb_streams; ++i)
    if (s->input->streams[i]->codecpar->codec_type == type) {
      index = (int)i;
      break;
    }
  if (index < 0) return 0;
  /* The discard flag is also how the choice is remembered: qtcs_open finds the chosen stream by
     it, and qtcs_read drops packets of the others. */
  for (unsigned i = 0; i < s->input->nb_streams; ++i)
    s->input->streams[i]->discard = (int)i == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  const AVCodecParameters* parameters = s->input->streams[index]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  if (!codec || !(s->decoder = avcodec_alloc_context3(codec))) return 0;
  if (avcodec_parameters_to_context(s->decoder, parameters) < 0) return 0;
  /* qtcs_read converts frame times with this time base, so it must be the one of the chosen
     stream. */
  s->decoder->pkt_timebase = s->input->streams[index]->time_base;
  return avcodec_open2(s->decoder, codec, NULL) == 0;
}

/* Tries the requested format, then the first one the device lists, then the device's own; without
   a usable request the first attempt is already the last of these. On success format is
   overwritten with what was really opened, which may differ from the request; on failure it is
   left alone. */
EXPORT QTCSStream* qtcs_open(const QTCSDevice* device, QTCSFormat* format) {
  if (!device) return NULL;
  pthread_once(&registered, Register);
  QTCSStream* s = av_mallocz(sizeof *s);
  if (!s) return NULL;
  s->kind = device->kind;
  s->test = strcmp(device->input, "lavfi") == 0;
  /* Zero is a valid time, so the zeroed field cannot stand for "no frame yet". */
  s->firstPts = AV_NOPTS_VALUE;
  int ok = OpenInput(s, device, format);
  if (!ok) {
    QTCSFormat first[1];
    avcodec_free_context(&s->decoder);
    avformat_close_input(&s->input);
    if (IsSet(format, device->kind) && qtcs_list_formats(device, first, 1) == 1) ok = OpenInput(s, device, first);
    if (!ok && IsSet(format, device->kind)) {
      avcodec_free_context(&s->decoder);
      avformat_close_input(&s->input);
      ok = OpenInput(s, device, NULL);
    }
  }
  s->packet = av_packet_alloc();
  s->frame = av_frame_alloc();
  if (!ok || !s->packet || !s->frame) {
    FreeStream(s);
    return NULL;
  }
  if (format) {
    memset(format, 0, sizeof *format);
    if (s->kind == QTCS_VIDEO) {
      AVStream* stream = NULL;
      for (unsigned i = 0; i < s->input->nb_streams; ++i)
        if (s->input->streams[i]->discard != AVDISCARD_ALL) stream = s->input->streams[i];
      AVRational rate = stream ? stream->avg_frame_rate : (AVRational){0, 1};
      /* Falls back from the average rate to the stream's base rate and then to 30/1, so the caller
         never gets a zero or negative rate. */
      if (rate.num <= 0 || rate.den <= 0) rate = stream ? stream->r_frame_rate : (AVRational){30, 1};
      if (rate.num <= 0 || rate.den <= 0) rate = (AVRational){30, 1};
      format->width = s->decoder->width;
      format->height = s->decoder->height;
      format->rateNum = rate.num;
      format->rateDen = rate.den;
    } else {
      format->rate = s->decoder->sample_rate;
      format->channels = s->decoder->ch_layout.nb_channels;
    }
  }
  s->rate = s->decoder->sample_rate;
  s->channels = s->decoder->ch_layout.nb_channels;
  return s;
}

/* Frames already in planar 4:2:0 are passed on by pointer, without a copy; others are converted
   into s->picture, which the next conversion overwrites. */
static int ConvertPicture(QTCSStream* s, QTCSPacket* p) {
  AVFrame* f = s->frame;
  p->width = f->width;
  p->height = f->height;
  if (f->format == AV_PIX_FMT_YUV420P) {
    for (int i = 0; i < 3; ++i) {
      p->planes[i] = f->data[i];
      p->strides[i] = f->linesize[i];
    }
    return 1;
  }
  /* The picture buffer is kept between frames and made anew only when the frame size changes. */
  if (!s->picture || s->picture->width != f->width || s->picture->height != f->height) {
    av_frame_free(&s->picture);
    s->picture = av_frame_alloc();
    if (!s->picture) return 0;
    s->picture->format = AV_PIX_FMT_YUV420P;
    s->picture->width = f->width;
    s->picture->height = f->height;
    if (av_frame_get_buffer(s->picture, 32) < 0) return 0;
  }
  /* Returns the same context while size and format stay the same, and replaces it otherwise. Input
     and output sizes are equal, so only the pixel format changes. */
  s->scaler = sws_getCachedContext(s->scaler, f->width, f->height, (enum AVPixelFormat)f->format, f->width,
                                   f->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, NULL, NULL, NULL);
  if (!s->scaler) return 0;
  sws_scale(s->scaler, (const uint8_t* const*)f->data, f->linesize, 0, f->height, s->picture->data,
            s->picture->linesize);
  for (int i = 0; i < 3; ++i) {
    p->planes[i] = s->picture->data[i];
    p->strides[i] = s->picture->linesize[i];
  }
  return 1;
}

static int ConvertSound(QTCSStream* s, QTCSPacket* p) {
  AVFrame* f = s->frame;
  if (!s->resampler) {
    /* Rate and channel layout are the same on both sides; the resampler serves only to turn the
       decoder's sample format into interleaved 16-bit. */
    if (swr_alloc_set_opts2(&s->resampler, &f->ch_layout, AV_SAMPLE_FMT_S16, f->sample_rate, &f->ch_layout,
                            (enum AVSampleFormat)f->format, f->sample_rate, 0, NULL) < 0 ||
        swr_init(s->resampler) < 0)
      return 0;
    s->rate = f->sample_rate;
    s->channels = f->ch_layout.nb_channels;
  }
  /* An upper bound, not the exact number; the frames really written come from swr_convert below. */
  const int wanted = swr_get_out_samples(s->resampler, f->nb_samples);
  if (wanted > s->soundCapacity) {
    av_free(s->sound);
    /* Capacity counts frames, not samples: 1024 stereo frames take 1024 * 2 * 2 = 4096 bytes. The
       old contents need no copying, as each read starts afresh. */
    s->sound = av_malloc((size_t)wanted * (size_t)s->channels * sizeof(int16_t));
    s->soundCapacity = s->sound ? wanted : 0;
    if (!s->sound) return 0;
  }
  /* Interleaved sound has a single plane, so one output pointer is enough whatever the number of
     channels. */
  uint8_t* out[1] = {(uint8_t*)s->sound};
  const int frames = swr_convert(s->resampler, out, s->soundCapacity, (const uint8_t**)f->extended_data, f->nb_samples);
  if (frames < 0) return 0;
  p->samples = s->sound;
  p->frames = frames;
  p->rate = s->rate;
  p->channels = s->channels;
  return 1;
}

/* Test devices generate faster than time passes: each packet waits for its moment. */
static void Pace(QTCSStream* s, int64_t time) {
  if (!s->test) return;
  /* Due times count from the fixed start, not from the previous packet, so late reads do not add
     up to a drift. */
  const double due = s->startClock + (double)time / 1e6;
  const double wait = due - Now();
  if (wait > 0) {
    /* Splits the wait into whole seconds and the rest, as nanoseconds must stay below one second:
       1.25 s gives 1 and 250000000. */
    struct timespec t = {(time_t)wait, (long)((wait - (double)(time_t)wait) * 1e9)};
    nanosleep(&t, NULL);
  }
}

/* Blocks until one frame is decoded and returns 1, or returns -1 on an error, at the end of the
   input or for a null argument; it never returns 0. The decoder is always asked first, since one
   packet may hold several frames, and a new packet is read only when it wants more. */
EXPORT int qtcs_read(QTCSStream* s, QTCSPacket* p) {
  if (!s || !p) return -1;
  memset(p, 0, sizeof *p);
  p->kind = s->kind;
  /* Releases the previous frame, and with it any picture planes handed out straight from the
     decoder. */
  av_frame_unref(s->frame);
  for (;;) {
    int r = avcodec_receive_frame(s->decoder, s->frame);
    if (r == 0) {
      int64_t pts = s->frame->best_effort_timestamp;
      if (pts == AV_NOPTS_VALUE) pts = s->frame->pts;
      /* Turns stream units into microseconds: 3003 at a time base of 1/90000 gives 33367. */
      int64_t us = pts == AV_NOPTS_VALUE ? 0 : av_rescale_q(pts, s->decoder->pkt_timebase, (AVRational){1, 1000000});
      /* The first frame sets both zero points together, so its time is 0 and Pace lets it through
         without waiting. */
      if (s->firstPts == AV_NOPTS_VALUE) {
        s->firstPts = us;
        s->startClock = Now();
      }
      p->time = us - s->firstPts;
      Pace(s, p->time);
      /* The picture may lie in the decoder's frame: it stays until the next read. */
      r = s->kind == QTCS_VIDEO ? ConvertPicture(s, p) : ConvertSound(s, p);
      return r ? 1 : -1;
    }
    if (r != AVERROR(EAGAIN)) return -1;
    r = av_read_frame(s->input, s->packet);
    /* The device has nothing ready yet; a pause of 2 ms keeps the loop from spinning. */
    if (r == AVERROR(EAGAIN)) {
      struct timespec t = {0, 2000000};
      nanosleep(&t, NULL);
      continue;
    }
    if (r < 0) {
      /* An empty packet tells the decoder that the input has ended. The loop then hands out the
         frames it still holds, one per read, until it reports the end and the read returns -1. */
      avcodec_send_packet(s->decoder, NULL);
      continue;
    }
    if (s->input->streams[s->packet->stream_index]->discard == AVDISCARD_ALL) {
      av_packet_unref(s->packet);
      continue;
    }
    r = avcodec_send_packet(s->decoder, s->packet);
    av_packet_unref(s->packet);
    if (r < 0 && r != AVERROR(EAGAIN)) return -1;
  }
}

EXPORT void qtcs_close(QTCSStream* s) { FreeStream(s); }
