// The shims: one function of ours per FFmpeg function, taking and giving what the
// library function does. Each calls the binder's pointer (ffmpeg_manager.h) and
// gives a fixed result when it is empty: -1, 0, null, 10, the rational 0/1, or
// nothing. Names of functions that the libraries no longer have are kept and served
// by their current counterparts (av_open_input_file by avformat_open_input, ...);
// the picture deinterlacer, gone from the libraries, is our own.
#pragma once

#include <cstdint>

#include "llib/media/ffmpeg_types.h"

namespace lff {

// Bound at start, kept from the older interface.
int av_read_frame(AVFormatContext* s, AVPacket* packet);
int av_write_frame(AVFormatContext* s, AVPacket* packet);
int av_interleaved_write_frame(AVFormatContext* s, AVPacket* packet);
int av_seek_frame(AVFormatContext* s, int stream, int64_t timestamp, int flags);
void avcodec_flush_buffers(AVCodecContext* context);
int64_t av_rescale(int64_t a, int64_t b, int64_t c);
int64_t av_rescale_rnd(int64_t a, int64_t b, int64_t c, AVRounding rounding);
int64_t av_rescale_q(int64_t a, AVRational from, AVRational to);
AVFrame* avcodec_alloc_frame();         // av_frame_alloc
void avcodec_free_frame(AVFrame** frame);  // av_frame_free
void avcodec_get_frame_defaults(AVFrame* frame);  // av_frame_unref
void av_frame_unref(AVFrame* frame);
int64_t av_frame_get_best_effort_timestamp(const AVFrame* frame);  // the frame's field
int av_copy_packet(AVPacket* destination, const AVPacket* source);  // av_packet_ref
void av_free_packet(AVPacket* packet);  // av_packet_unref
void av_free(void* pointer);
void av_freep(void* pointerToPointer);
void* av_fast_realloc(void* pointer, unsigned int* size, size_t minimum);
SwrContext* swr_alloc();
// The layouts are channel masks, as the older interface had them.
SwrContext* swr_alloc_set_opts(SwrContext* s, int64_t outLayout, AVSampleFormat outFormat, int outRate,
                               int64_t inLayout, AVSampleFormat inFormat, int inRate, int logOffset, void* logContext);
int swr_init(SwrContext* s);
void swr_free(SwrContext** s);
int swr_convert(SwrContext* s, uint8_t** out, int outCount, const uint8_t** in, int inCount);
// The current forms: layouts of any order, and the bound on what the next conversion gives.
int swr_alloc_set_opts2(SwrContext** s, const AVChannelLayout* outLayout, AVSampleFormat outFormat, int outRate,
                        const AVChannelLayout* inLayout, AVSampleFormat inFormat, int inRate, int logOffset,
                        void* logContext);
int swr_get_out_samples(SwrContext* s, int inCount);
int av_samples_alloc(uint8_t** data, int* lineSize, int channels, int samples, AVSampleFormat format, int align);
int av_samples_get_buffer_size(int* lineSize, int channels, int samples, AVSampleFormat format, int align);
AVSampleFormat av_get_alt_sample_fmt(AVSampleFormat format, int planar);
int64_t av_get_default_channel_layout(int channels);  // a mask; -1 when missing
int av_get_channel_layout_nb_channels(uint64_t layout);
int avcodec_encode_subtitle(AVCodecContext* context, uint8_t* buffer, int size, const AVSubtitle* subtitle);
int sws_scale(SwsContext* c, const uint8_t* const source[], const int sourceStride[], int y, int height,
              uint8_t* const destination[], const int destinationStride[]);
// Our own filter: the even lines of each plane stay, each odd line becomes
// (-1, 4, 2, 4, -1) / 8 of the five lines around it (rows past the edges repeat the
// edge). Planar YUV 4:2:0, 4:2:2, 4:4:4, 4:1:1 and grey into another picture; else -1.
int avpicture_deinterlace(AVFrame* destination, const AVFrame* source, AVPixelFormat format, int width, int height);
int avpicture_get_size(AVPixelFormat format, int width, int height);  // no row padding
void av_picture_copy(AVFrame* destination, const AVFrame* source, AVPixelFormat format, int width, int height);

// Kept from the older interface, served by the current names.
// Buffer size and parameters are not passed on.
int av_open_input_file(AVFormatContext** context, const char* path, const AVInputFormat* format, int bufferSize,
                       AVDictionary** parameters);
void av_close_input_file(AVFormatContext** context);  // avformat_close_input
int av_find_stream_info(AVFormatContext* context);    // avformat_find_stream_info
int av_find_best_stream(AVFormatContext* context, AVMediaType type, int wanted, int related, const AVCodec** decoder,
                        int flags);
int av_index_search_timestamp(AVStream* stream, int64_t timestamp, int flags);
AVStream* av_new_stream(AVFormatContext* context, int id);  // avformat_new_stream
AVFormatContext* av_alloc_format_context();                 // avformat_alloc_context
const AVOutputFormat* guess_format(const char* shortName, const char* path, const char* mimeType);
int url_fopen(AVIOContext** context, const char* url, int flags);  // avio_open
int url_fclose(AVIOContext* context);                              // avio_close
AVIOContext* avio_alloc_context(unsigned char* buffer, int size, int writeFlag, void* opaque,
                                int (*read)(void*, uint8_t*, int), int (*write)(void*, uint8_t*, int),
                                int64_t (*seek)(void*, int64_t, int));
int av_write_header(AVFormatContext* context, AVDictionary** options);  // avformat_write_header
int av_write_trailer(AVFormatContext* context);
const AVCodec* avcodec_find_decoder(AVCodecID id);
const AVCodec* avcodec_find_encoder(AVCodecID id);
AVCodecContext* avcodec_alloc_context(const AVCodec* codec = nullptr);  // avcodec_alloc_context3
int avcodec_open(AVCodecContext* context, const AVCodec* codec, AVDictionary** options);  // avcodec_open2
int avcodec_close(AVCodecContext* context);
void* av_malloc(size_t size);
int av_dict_set(AVDictionary** dictionary, const char* key, const char* value, int flags);
AVDictionaryEntry* av_dict_get(const AVDictionary* dictionary, const char* key, const AVDictionaryEntry* previous,
                               int flags);
AVRational av_div_q(AVRational a, AVRational b);
AVRational av_d2q(double value, int maximum);
int av_get_bits_per_sample_format(AVSampleFormat format);  // av_get_bytes_per_sample x 8
SwsContext* sws_getContext(int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat, int width, int height,
                           AVPixelFormat format, int flags, SwsFilter* sourceFilter, SwsFilter* filter,
                           const double* parameters);
void sws_freeContext(SwsContext* c);
// Reuses the context when it already converts as asked; no filters or parameters.
SwsContext* sws_getCachedContext(SwsContext* c, int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                 int width, int height, AVPixelFormat format, int flags);

// The current interface where the older one has no counterpart.
AVPacket* av_packet_alloc();
void av_packet_free(AVPacket** packet);
uint8_t* av_packet_get_side_data(const AVPacket* packet, AVPacketSideDataType type, size_t* size);
int av_frame_ref(AVFrame* destination, const AVFrame* source);
int av_frame_get_buffer(AVFrame* frame, int align);
int av_frame_is_writable(AVFrame* frame);
// A library buffer over memory of the caller's, handed to release once no frame refers
// to it; null (and release not called) when the library is missing or memory is short.
AVBufferRef* av_buffer_create(uint8_t* data, size_t size,
                              void (*release)(void* opaque, uint8_t* data), void* opaque,
                              int flags);
int avcodec_send_packet(AVCodecContext* context, const AVPacket* packet);
int avcodec_receive_frame(AVCodecContext* context, AVFrame* frame);
int avcodec_send_frame(AVCodecContext* context, const AVFrame* frame);
int avcodec_receive_packet(AVCodecContext* context, AVPacket* packet);
void avcodec_free_context(AVCodecContext** context);
AVCodecParameters* avcodec_parameters_alloc();
void avcodec_parameters_free(AVCodecParameters** parameters);
int avcodec_parameters_copy(AVCodecParameters* destination, const AVCodecParameters* source);
int avcodec_parameters_to_context(AVCodecContext* context, const AVCodecParameters* parameters);
int avcodec_parameters_from_context(AVCodecParameters* parameters, const AVCodecContext* context);
void avformat_free_context(AVFormatContext* context);
int avformat_index_get_entries_count(const AVStream* stream);
const AVIndexEntry* avformat_index_get_entry(AVStream* stream, int index);
int av_add_index_entry(AVStream* stream, int64_t position, int64_t timestamp, int size, int distance, int flags);
uint8_t* av_stream_get_side_data(const AVStream* stream, AVPacketSideDataType type, size_t* size);
AVCodecParserContext* av_stream_get_parser(const AVStream* stream);
AVSampleFormat av_get_packed_sample_fmt(AVSampleFormat format);  // AV_SAMPLE_FMT_NONE when missing
int av_sample_fmt_is_planar(AVSampleFormat format);
void av_channel_layout_default(AVChannelLayout* layout, int channels);
void av_channel_layout_uninit(AVChannelLayout* layout);
double av_display_rotation_get(const int32_t matrix[9]);  // 0 when missing
// Encoders found by name (x264 is "libx264") and subtitle decoding.
const AVCodec* avcodec_find_encoder_by_name(const char* name);
int av_channel_layout_from_mask(AVChannelLayout* layout, uint64_t mask);
void av_dict_free(AVDictionary** dictionary);
int avcodec_decode_subtitle2(AVCodecContext* context, AVSubtitle* subtitle, int* gotSubtitle,
                             AVPacket* packet);
void avsubtitle_free(AVSubtitle* subtitle);
void av_log_set_level(int level);
int av_strerror(int error, char* buffer, size_t size);

// The library writer's own byte outputs.
void avio_flush(AVIOContext* context);
void avio_context_free(AVIOContext** context);  // the buffer is the caller's to free
uint8_t* av_stream_new_side_data(AVStream* stream, AVPacketSideDataType type, size_t size);

}  // namespace lff
