/*
 * Forwards library calls through the function table LFFMPEGManager holds, so that callers need no
 * direct link to the library. Each forwarder picks a slot and hands it to Call or CallVoid; an
 * empty slot gives a fixed fallback result or does nothing, instead of crashing. Some functions
 * keep an older name and signature and adapt them to a newer library function, and a few do work
 * of their own, such as turning channel masks into layouts. No state is kept here: the table is
 * fetched anew on each call.
 */
#include "llib/media/ffmpeg_shims.h"

#include <bit>

#include "llib/media/ffmpeg_manager.h"

namespace {

using Functions = LFFMPEGManager::Functions;

// The manager pointer is used unchecked, so Get() must return an object even when the library
// could not be loaded.
const Functions& Bound() { return LFFMPEGManager::Get()->functions(); }

// The bound function called with the arguments, or the missing result.
template <class R, class P, class... A>
R Call(P Functions::*slot, R missing, A... arguments) {
  // R is deduced from the fallback alone, which is why callers cast nullptr to the result type and
  // write int64_t(0): a plain 0 would make R int and cut a 64-bit timestamp short.
  P function = Bound().*slot;
  return function ? function(arguments...) : missing;
}

template <class P, class... A>
void CallVoid(P Functions::*slot, A... arguments) {
  // With an empty slot nothing happens at all: a free function then leaves the caller's pointer as
  // it was, not null.
  P function = Bound().*slot;
  if (function) function(arguments...);
}

// Zero over one, so a caller that divides the two parts gets 0 and not a division by zero.
constexpr AVRational kZeroRational = {0, 1};

}  // namespace

namespace lff {

// The fallback of -1 is negative like the library's own errors, so a caller's test for a result
// below 0 covers both, but it is not AVERROR_EOF.
int av_read_frame(AVFormatContext* s, AVPacket* packet) { return Call(&Functions::av_read_frame, -1, s, packet); }
int av_write_frame(AVFormatContext* s, AVPacket* packet) { return Call(&Functions::av_write_frame, -1, s, packet); }
int av_interleaved_write_frame(AVFormatContext* s, AVPacket* packet) {
  return Call(&Functions::av_interleaved_write_frame, -1, s, packet);
}
int av_seek_frame(AVFormatContext* s, int stream, int64_t timestamp, int flags) {
  return Call(&Functions::av_seek_frame, -1, s, stream, timestamp, flags);
}
void avcodec_flush_buffers(AVCodecContext* context) { CallVoid(&Functions::avcodec_flush_buffers, context); }
// The fallback 0 cannot be told from a true result of 0, so these rescaling calls cannot report
// that the library is absent.
int64_t av_rescale(int64_t a, int64_t b, int64_t c) { return Call(&Functions::av_rescale, int64_t(0), a, b, c); }
int64_t av_rescale_rnd(int64_t a, int64_t b, int64_t c, AVRounding rounding) {
  return Call(&Functions::av_rescale_rnd, int64_t(0), a, b, c, rounding);
}
int64_t av_rescale_q(int64_t a, AVRational from, AVRational to) {
  return Call(&Functions::av_rescale_q, int64_t(0), a, from, to);
}
AVFrame* avcodec_alloc_frame() { return Call(&Functions::av_frame_alloc, static_cast<AVFrame*>(nullptr)); }
void avcodec_free_frame(AVFrame** frame) { CallVoid(&Functions::av_frame_free, frame); }
// Unreferencing both releases the frame's buffers and resets its fields, so the frame must already
// be initialised: stray pointers in a raw struct would be taken for buffers to release.
void avcodec_get_frame_defaults(AVFrame* frame) { CallVoid(&Functions::av_frame_unref, frame); }
void av_frame_unref(AVFrame* frame) { CallVoid(&Functions::av_frame_unref, frame); }
int64_t av_frame_get_best_effort_timestamp(const AVFrame* frame) {
  // Reads the field directly, with no library call. A frame without a timestamp yields
  // AV_NOPTS_VALUE unchanged, so -1 is not the only result that means no time.
  return frame && LFFMPEGManager::Get()->IsAvailable() ? frame->best_effort_timestamp : -1;
}
int av_copy_packet(AVPacket* destination, const AVPacket* source) {
  // Makes a new reference, not a deep copy: for reference-counted packets both share the same
  // bytes. The destination should be blank, and needs its own av_free_packet later.
  return Call(&Functions::av_packet_ref, -1, destination, source);
}
// Releases what the packet holds but not the AVPacket itself; av_packet_free does both.
void av_free_packet(AVPacket* packet) { CallVoid(&Functions::av_packet_unref, packet); }
void av_free(void* pointer) { CallVoid(&Functions::av_free, pointer); }
// Takes the address of the pointer, though the void* type would also accept the pointer itself.
void av_freep(void* pointerToPointer) { CallVoid(&Functions::av_freep, pointerToPointer); }
void* av_fast_realloc(void* pointer, unsigned int* size, size_t minimum) {
  // On a null result the old block is still allocated, so the caller must not overwrite its only
  // pointer to it before checking.
  return Call(&Functions::av_fast_realloc, static_cast<void*>(nullptr), pointer, size, minimum);
}
SwrContext* swr_alloc() { return Call(&Functions::swr_alloc, static_cast<SwrContext*>(nullptr)); }
SwrContext* swr_alloc_set_opts(SwrContext* s, int64_t outLayout, AVSampleFormat outFormat, int outRate,
                               int64_t inLayout, AVSampleFormat inFormat, int inRate, int logOffset, void* logContext) {
  const Functions& f = Bound();
  // Both slots are checked first, since the masks must become layouts before the context can be
  // set up.
  if (!f.swr_alloc_set_opts2 || !f.av_channel_layout_from_mask) return nullptr;
  AVChannelLayout out = {}, in = {};
  // Mask 0x3, for example, becomes a two-channel stereo layout. Layouts built from a mask own no
  // memory, so neither needs an uninit on any return path.
  if (f.av_channel_layout_from_mask(&out, uint64_t(outLayout)) < 0 ||
      f.av_channel_layout_from_mask(&in, uint64_t(inLayout)) < 0)
    return nullptr;
  // An existing context is set up again and handed back; with a null s the library allocates one.
  // Either way swr_init must follow before converting.
  SwrContext* made = s;
  if (f.swr_alloc_set_opts2(&made, &out, outFormat, outRate, &in, inFormat, inRate, logOffset, logContext) < 0)
    return nullptr;
  return made;
}
int swr_init(SwrContext* s) { return Call(&Functions::swr_init, -1, s); }
void swr_free(SwrContext** s) { CallVoid(&Functions::swr_free, s); }
int swr_convert(SwrContext* s, uint8_t** out, int outCount, const uint8_t** in, int inCount) {
  // Counts are samples per channel, not bytes or totals over the channels.
  return Call(&Functions::swr_convert, -1, s, out, outCount, in, inCount);
}
int swr_alloc_set_opts2(SwrContext** s, const AVChannelLayout* outLayout, AVSampleFormat outFormat, int outRate,
                        const AVChannelLayout* inLayout, AVSampleFormat inFormat, int inRate, int logOffset,
                        void* logContext) {
  // The library only reads the layouts, though its declaration does not say so.
  return Call(&Functions::swr_alloc_set_opts2, -1, s, const_cast<AVChannelLayout*>(outLayout), outFormat, outRate,
              const_cast<AVChannelLayout*>(inLayout), inFormat, inRate, logOffset, logContext);
}
int swr_get_out_samples(SwrContext* s, int inCount) { return Call(&Functions::swr_get_out_samples, -1, s, inCount); }
int av_samples_alloc(uint8_t** data, int* lineSize, int channels, int samples, AVSampleFormat format, int align) {
  return Call(&Functions::av_samples_alloc, -1, data, lineSize, channels, samples, format, align);
}
int av_samples_get_buffer_size(int* lineSize, int channels, int samples, AVSampleFormat format, int align) {
  return Call(&Functions::av_samples_get_buffer_size, -1, lineSize, channels, samples, format, align);
}
AVSampleFormat av_get_alt_sample_fmt(AVSampleFormat format, int planar) {
  return Call(&Functions::av_get_alt_sample_fmt, AVSampleFormat(10), format, planar);
}
int64_t av_get_default_channel_layout(int channels) {
  const Functions& f = Bound();
  // -1 means the function is not bound, while 0 further down means that no mask describes this
  // channel count.
  if (!f.av_channel_layout_default) return -1;
  AVChannelLayout layout = {};
  f.av_channel_layout_default(&layout, channels);
  // The union holds a mask only in native order; in another order u.mask would be read from
  // unrelated data. Two channels give the stereo mask 0x3.
  int64_t mask = layout.order == AV_CHANNEL_ORDER_NATIVE ? int64_t(layout.u.mask) : 0;
  if (f.av_channel_layout_uninit) f.av_channel_layout_uninit(&layout);
  return mask;
}
int av_get_channel_layout_nb_channels(uint64_t layout) {
  // Each set bit is one channel: 0x3F gives 6. No library function is needed, but the count is
  // still 0 while the library is unavailable, in line with the other fallbacks.
  return LFFMPEGManager::Get()->IsAvailable() ? std::popcount(layout) : 0;
}
int avcodec_encode_subtitle(AVCodecContext* context, uint8_t* buffer, int size, const AVSubtitle* subtitle) {
  return Call(&Functions::avcodec_encode_subtitle, -1, context, buffer, size, subtitle);
}
int sws_scale(SwsContext* c, const uint8_t* const source[], const int sourceStride[], int y, int height,
              uint8_t* const destination[], const int destinationStride[]) {
  return Call(&Functions::sws_scale, -1, c, source, sourceStride, y, height, destination, destinationStride);
}
int avpicture_get_size(AVPixelFormat format, int width, int height) {
  // The alignment of 1 means rows without padding: a 4x2 YUV 4:2:0 picture takes 8 + 2 + 2 = 12
  // bytes. The result can be negative, so it must be checked before it is used as an allocation
  // size.
  return Call(&Functions::av_image_get_buffer_size, -1, format, width, height, 1);
}
void av_picture_copy(AVFrame* destination, const AVFrame* source, AVPixelFormat format, int width, int height) {
  if (!destination || !source) return;
  // The library wants an array of pointers to const, to which the frame's own data array does not
  // convert, so the four plane pointers are copied. The destination planes must already be
  // allocated for this format and size.
  const uint8_t* planes[4] = {source->data[0], source->data[1], source->data[2], source->data[3]};
  CallVoid(&Functions::av_image_copy, destination->data, destination->linesize, planes, source->linesize, format,
           width, height);
}

int av_open_input_file(AVFormatContext** context, const char* path, const AVInputFormat* format, int, AVDictionary**) {
  // The last two parameters are accepted for the older signature and ignored; options given there
  // have no effect.
  return Call(&Functions::avformat_open_input, -1, context, path, format, static_cast<AVDictionary**>(nullptr));
}
void av_close_input_file(AVFormatContext** context) { CallVoid(&Functions::avformat_close_input, context); }
int av_find_stream_info(AVFormatContext* context) {
  return Call(&Functions::avformat_find_stream_info, -1, context, static_cast<AVDictionary**>(nullptr));
}
int av_find_best_stream(AVFormatContext* context, AVMediaType type, int wanted, int related, const AVCodec** decoder,
                        int flags) {
  // The result is a stream index, so 0 is a valid find and only a negative value means none.
  return Call(&Functions::av_find_best_stream, -1, context, type, wanted, related, decoder, flags);
}
int av_index_search_timestamp(AVStream* stream, int64_t timestamp, int flags) {
  return Call(&Functions::av_index_search_timestamp, -1, stream, timestamp, flags);
}
AVStream* av_new_stream(AVFormatContext* context, int id) {
  AVStream* stream =
      Call(&Functions::avformat_new_stream, static_cast<AVStream*>(nullptr), context, static_cast<const AVCodec*>(nullptr));
  // The newer library function takes no id, so it is set afterwards. The stream belongs to the
  // context and is freed with it.
  if (stream) stream->id = id;
  return stream;
}
AVFormatContext* av_alloc_format_context() {
  return Call(&Functions::avformat_alloc_context, static_cast<AVFormatContext*>(nullptr));
}
const AVOutputFormat* guess_format(const char* shortName, const char* path, const char* mimeType) {
  return Call(&Functions::av_guess_format, static_cast<const AVOutputFormat*>(nullptr), shortName, path, mimeType);
}
int url_fopen(AVIOContext** context, const char* url, int flags) {
  return Call(&Functions::avio_open, -1, context, url, flags);
}
// Only for contexts opened by url_fopen. One made by avio_alloc_context has the caller's own
// opaque and goes to avio_context_free instead.
int url_fclose(AVIOContext* context) { return Call(&Functions::avio_close, -1, context); }
AVIOContext* avio_alloc_context(unsigned char* buffer, int size, int writeFlag, void* opaque,
                                int (*read)(void*, uint8_t*, int), int (*write)(void*, uint8_t*, int),
                                int64_t (*seek)(void*, int64_t, int)) {
  // The buffer must come from av_malloc, because the library may free and replace it. At the end
  // the context's current buffer is the one to free, not the pointer passed here.
  return Call(&Functions::avio_alloc_context, static_cast<AVIOContext*>(nullptr), buffer, size, writeFlag, opaque, read,
              write, seek);
}
int av_write_header(AVFormatContext* context, AVDictionary** options) {
  // Must succeed before any packet is written, and av_write_trailer comes after the last one.
  return Call(&Functions::avformat_write_header, -1, context, options);
}
int av_write_trailer(AVFormatContext* context) { return Call(&Functions::av_write_trailer, -1, context); }
const AVCodec* avcodec_find_decoder(AVCodecID id) {
  // Null stands both for an unbound function and for a codec the library was built without.
  return Call(&Functions::avcodec_find_decoder, static_cast<const AVCodec*>(nullptr), id);
}
const AVCodec* avcodec_find_encoder(AVCodecID id) {
  return Call(&Functions::avcodec_find_encoder, static_cast<const AVCodec*>(nullptr), id);
}
AVCodecContext* avcodec_alloc_context(const AVCodec* codec) {
  return Call(&Functions::avcodec_alloc_context3, static_cast<AVCodecContext*>(nullptr), codec);
}
int avcodec_open(AVCodecContext* context, const AVCodec* codec, AVDictionary** options) {
  return Call(&Functions::avcodec_open2, -1, context, codec, options);
}
// Closes the codec but leaves the context allocated; avcodec_free_context releases it.
int avcodec_close(AVCodecContext* context) { return Call(&Functions::avcodec_close, -1, context); }
void* av_malloc(size_t size) { return Call(&Functions::av_malloc, static_cast<void*>(nullptr), size); }
int av_dict_set(AVDictionary** dictionary, const char* key, const char* value, int flags) {
  return Call(&Functions::av_dict_set, -1, dictionary, key, value, flags);
}
AVDictionaryEntry* av_dict_get(const AVDictionary* dictionary, const char* key, const AVDictionaryEntry* previous,
                               int flags) {
  // The entry belongs to the dictionary, so changing or freeing the dictionary can leave it
  // dangling.
  return Call(&Functions::av_dict_get, static_cast<AVDictionaryEntry*>(nullptr), dictionary, key, previous, flags);
}
AVRational av_div_q(AVRational a, AVRational b) { return Call(&Functions::av_div_q, kZeroRational, a, b); }
AVRational av_d2q(double value, int maximum) { return Call(&Functions::av_d2q, kZeroRational, value, maximum); }
int av_get_bits_per_sample_format(AVSampleFormat format) {
  // The library counts bytes: signed 16-bit gives 2 * 8 = 16. An unknown format gives 0.
  return Call(&Functions::av_get_bytes_per_sample, 0, format) * 8;
}
SwsContext* sws_getContext(int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat, int width, int height,
                           AVPixelFormat format, int flags, SwsFilter* sourceFilter, SwsFilter* filter,
                           const double* parameters) {
  return Call(&Functions::sws_getContext, static_cast<SwsContext*>(nullptr), sourceWidth, sourceHeight, sourceFormat,
              width, height, format, flags, sourceFilter, filter, parameters);
}
void sws_freeContext(SwsContext* c) { CallVoid(&Functions::sws_freeContext, c); }
SwsContext* sws_getCachedContext(SwsContext* c, int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                 int width, int height, AVPixelFormat format, int flags) {
  // If the parameters differ, the library frees c and returns another context, so the caller must
  // go on with the result and drop its old pointer.
  return Call(&Functions::sws_getCachedContext, static_cast<SwsContext*>(nullptr), c, sourceWidth, sourceHeight,
              sourceFormat, width, height, format, flags, static_cast<SwsFilter*>(nullptr),
              static_cast<SwsFilter*>(nullptr), static_cast<const double*>(nullptr));
}

AVPacket* av_packet_alloc() { return Call(&Functions::av_packet_alloc, static_cast<AVPacket*>(nullptr)); }
void av_packet_free(AVPacket** packet) { CallVoid(&Functions::av_packet_free, packet); }
uint8_t* av_packet_get_side_data(const AVPacket* packet, AVPacketSideDataType type, size_t* size) {
  // With an empty slot size is not written, so callers should set it to 0 first, as
  // LFFMPEGGetVideoPacketFlags does. The bytes belong to the packet.
  return Call(&Functions::av_packet_get_side_data, static_cast<uint8_t*>(nullptr), packet, type, size);
}
int av_frame_ref(AVFrame* destination, const AVFrame* source) {
  return Call(&Functions::av_frame_ref, -1, destination, source);
}
int av_frame_get_buffer(AVFrame* frame, int align) { return Call(&Functions::av_frame_get_buffer, -1, frame, align); }
// The fallback 0 says not writable, which steers callers away from writing into a buffer that may
// be shared.
int av_frame_is_writable(AVFrame* frame) { return Call(&Functions::av_frame_is_writable, 0, frame); }
AVBufferRef* av_buffer_create(uint8_t* data, size_t size,
                              void (*release)(void* opaque, uint8_t* data), void* opaque,
                              int flags) {
  // On success release is called once the last reference goes; on null the data is still the
  // caller's to free.
  return Call(&Functions::av_buffer_create, static_cast<AVBufferRef*>(nullptr), data, size, release,
              opaque, flags);
}
int avcodec_send_packet(AVCodecContext* context, const AVPacket* packet) {
  return Call(&Functions::avcodec_send_packet, -1, context, packet);
}
int avcodec_receive_frame(AVCodecContext* context, AVFrame* frame) {
  // The fallback -1 is neither AVERROR(EAGAIN) nor AVERROR_EOF, so a loop that tells these apart
  // sees a real error and does not wait for more input.
  return Call(&Functions::avcodec_receive_frame, -1, context, frame);
}
int avcodec_send_frame(AVCodecContext* context, const AVFrame* frame) {
  return Call(&Functions::avcodec_send_frame, -1, context, frame);
}
int avcodec_receive_packet(AVCodecContext* context, AVPacket* packet) {
  return Call(&Functions::avcodec_receive_packet, -1, context, packet);
}
void avcodec_free_context(AVCodecContext** context) { CallVoid(&Functions::avcodec_free_context, context); }
AVCodecParameters* avcodec_parameters_alloc() {
  return Call(&Functions::avcodec_parameters_alloc, static_cast<AVCodecParameters*>(nullptr));
}
void avcodec_parameters_free(AVCodecParameters** parameters) { CallVoid(&Functions::avcodec_parameters_free, parameters); }
int avcodec_parameters_copy(AVCodecParameters* destination, const AVCodecParameters* source) {
  return Call(&Functions::avcodec_parameters_copy, -1, destination, source);
}
int avcodec_parameters_to_context(AVCodecContext* context, const AVCodecParameters* parameters) {
  return Call(&Functions::avcodec_parameters_to_context, -1, context, parameters);
}
int avcodec_parameters_from_context(AVCodecParameters* parameters, const AVCodecContext* context) {
  return Call(&Functions::avcodec_parameters_from_context, -1, parameters, context);
}
void avformat_free_context(AVFormatContext* context) { CallVoid(&Functions::avformat_free_context, context); }
int avformat_index_get_entries_count(const AVStream* stream) {
  // With 0 entries a loop over the index does not run, so the null fallback of
  // avformat_index_get_entry is not reached.
  return Call(&Functions::avformat_index_get_entries_count, 0, stream);
}
const AVIndexEntry* avformat_index_get_entry(AVStream* stream, int index) {
  return Call(&Functions::avformat_index_get_entry, static_cast<const AVIndexEntry*>(nullptr), stream, index);
}
int av_add_index_entry(AVStream* stream, int64_t position, int64_t timestamp, int size, int distance, int flags) {
  return Call(&Functions::av_add_index_entry, -1, stream, position, timestamp, size, distance, flags);
}
uint8_t* av_stream_get_side_data(const AVStream* stream, AVPacketSideDataType type, size_t* size) {
  return Call(&Functions::av_stream_get_side_data, static_cast<uint8_t*>(nullptr), stream, type, size);
}
AVCodecParserContext* av_stream_get_parser(const AVStream* stream) {
  return Call(&Functions::av_stream_get_parser, static_cast<AVCodecParserContext*>(nullptr), stream);
}
AVSampleFormat av_get_packed_sample_fmt(AVSampleFormat format) {
  return Call(&Functions::av_get_packed_sample_fmt, AV_SAMPLE_FMT_NONE, format);
}
int av_sample_fmt_is_planar(AVSampleFormat format) { return Call(&Functions::av_sample_fmt_is_planar, 0, format); }
void av_channel_layout_default(AVChannelLayout* layout, int channels) {
  // With an empty slot the layout is left as it was, so it should be zeroed beforehand.
  CallVoid(&Functions::av_channel_layout_default, layout, channels);
}
void av_channel_layout_uninit(AVChannelLayout* layout) { CallVoid(&Functions::av_channel_layout_uninit, layout); }
double av_display_rotation_get(const int32_t matrix[9]) {
  // The fallback 0.0 reads as an upright picture. The library itself can return NaN for a matrix
  // that cannot be inverted.
  return Call(&Functions::av_display_rotation_get, 0.0, matrix);
}
const AVCodec* avcodec_find_encoder_by_name(const char* name) {
  return Call(&Functions::avcodec_find_encoder_by_name, static_cast<const AVCodec*>(nullptr), name);
}
int av_channel_layout_from_mask(AVChannelLayout* layout, uint64_t mask) {
  return Call(&Functions::av_channel_layout_from_mask, -1, layout, mask);
}
void av_dict_free(AVDictionary** dictionary) { CallVoid(&Functions::av_dict_free, dictionary); }
int avcodec_decode_subtitle2(AVCodecContext* context, AVSubtitle* subtitle, int* gotSubtitle,
                             AVPacket* packet) {
  // With an empty slot gotSubtitle is not written, so the result must be checked before it. A
  // decoded subtitle is released with avsubtitle_free.
  return Call(&Functions::avcodec_decode_subtitle2, -1, context, subtitle, gotSubtitle, packet);
}
void avsubtitle_free(AVSubtitle* subtitle) { CallVoid(&Functions::avsubtitle_free, subtitle); }
void av_log_set_level(int level) { CallVoid(&Functions::av_log_set_level, level); }
// With an empty slot the buffer is not written, so it should hold a terminated string beforehand.
int av_strerror(int error, char* buffer, size_t size) { return Call(&Functions::av_strerror, -1, error, buffer, size); }

// Has no result: a failed write shows only in the context's error field, which
// LFFMPEGOutputFile::Close reads after flushing.
void avio_flush(AVIOContext* context) { CallVoid(&Functions::avio_flush, context); }
// Frees the context but not its buffer, which must be released first while it can still be
// reached.
void avio_context_free(AVIOContext** context) { CallVoid(&Functions::avio_context_free, context); }
uint8_t* av_stream_new_side_data(AVStream* stream, AVPacketSideDataType type, size_t size) {
  // The returned block belongs to the stream; the caller fills it and must not free it.
  return Call(&Functions::av_stream_new_side_data, static_cast<uint8_t*>(nullptr), stream, type,
              size);
}

}  // namespace lff
