// LFFMPEGManager: the process's one binding of the FFmpeg libraries. They are loaded
// at run time by their Debian sonames, from the components folders first and then
// from the system, and every function the program uses is bound by name into one
// table. Made by the first thread that calls a shim (ffmpeg_shims.h) and never
// destroyed; when a library is missing the table stays empty and the shims give
// their fixed results, so media features fail and everything else goes on.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "llib/media/ffmpeg_types.h"
#include "llib/unix/lock_object.h"

// Every bound function: its library and its name. The libraries are loaded in this
// order of kinds; libswresample is the only one that may be missing.
#define LFF_BOUND_FUNCTIONS(X)                    \
  X(kLFFUtil, av_malloc)                          \
  X(kLFFUtil, av_free)                            \
  X(kLFFUtil, av_freep)                           \
  X(kLFFUtil, av_fast_realloc)                    \
  X(kLFFUtil, av_frame_alloc)                     \
  X(kLFFUtil, av_frame_free)                      \
  X(kLFFUtil, av_frame_ref)                       \
  X(kLFFUtil, av_frame_unref)                     \
  X(kLFFUtil, av_frame_get_buffer)                \
  X(kLFFUtil, av_frame_is_writable)               \
  X(kLFFUtil, av_buffer_create)                   \
  X(kLFFUtil, av_rescale)                         \
  X(kLFFUtil, av_rescale_rnd)                     \
  X(kLFFUtil, av_rescale_q)                       \
  X(kLFFUtil, av_dict_set)                        \
  X(kLFFUtil, av_dict_get)                        \
  X(kLFFUtil, av_dict_free)                       \
  X(kLFFUtil, av_div_q)                           \
  X(kLFFUtil, av_d2q)                             \
  X(kLFFUtil, av_get_bytes_per_sample)            \
  X(kLFFUtil, av_get_alt_sample_fmt)              \
  X(kLFFUtil, av_get_packed_sample_fmt)           \
  X(kLFFUtil, av_sample_fmt_is_planar)            \
  X(kLFFUtil, av_samples_alloc)                   \
  X(kLFFUtil, av_samples_get_buffer_size)         \
  X(kLFFUtil, av_channel_layout_default)          \
  X(kLFFUtil, av_channel_layout_from_mask)        \
  X(kLFFUtil, av_channel_layout_uninit)           \
  X(kLFFUtil, av_display_rotation_get)            \
  X(kLFFUtil, av_image_get_buffer_size)           \
  X(kLFFUtil, av_image_fill_arrays)               \
  X(kLFFUtil, av_image_copy)                      \
  X(kLFFUtil, av_log_set_level)                   \
  X(kLFFUtil, av_strerror)                        \
  X(kLFFScale, sws_getContext)                    \
  X(kLFFScale, sws_freeContext)                   \
  X(kLFFScale, sws_getCachedContext)              \
  X(kLFFScale, sws_scale)                         \
  X(kLFFCodec, avcodec_find_decoder)              \
  X(kLFFCodec, avcodec_find_encoder)              \
  X(kLFFCodec, avcodec_alloc_context3)            \
  X(kLFFCodec, avcodec_free_context)              \
  X(kLFFCodec, avcodec_parameters_alloc)          \
  X(kLFFCodec, avcodec_parameters_free)           \
  X(kLFFCodec, avcodec_parameters_copy)           \
  X(kLFFCodec, avcodec_parameters_to_context)     \
  X(kLFFCodec, avcodec_parameters_from_context)   \
  X(kLFFCodec, avcodec_open2)                     \
  X(kLFFCodec, avcodec_close)                     \
  X(kLFFCodec, avcodec_flush_buffers)             \
  X(kLFFCodec, avcodec_send_packet)               \
  X(kLFFCodec, avcodec_receive_frame)             \
  X(kLFFCodec, avcodec_send_frame)                \
  X(kLFFCodec, avcodec_receive_packet)            \
  X(kLFFCodec, avcodec_encode_subtitle)           \
  X(kLFFCodec, avcodec_find_encoder_by_name)      \
  X(kLFFCodec, avcodec_decode_subtitle2)          \
  X(kLFFCodec, avsubtitle_free)                   \
  X(kLFFCodec, av_packet_alloc)                   \
  X(kLFFCodec, av_packet_free)                    \
  X(kLFFCodec, av_packet_ref)                     \
  X(kLFFCodec, av_packet_unref)                   \
  X(kLFFCodec, av_packet_get_side_data)           \
  X(kLFFFormat, avformat_open_input)              \
  X(kLFFFormat, avformat_find_stream_info)        \
  X(kLFFFormat, avformat_close_input)             \
  X(kLFFFormat, avformat_alloc_context)           \
  X(kLFFFormat, avformat_free_context)            \
  X(kLFFFormat, avformat_new_stream)              \
  X(kLFFFormat, av_read_frame)                    \
  X(kLFFFormat, av_seek_frame)                    \
  X(kLFFFormat, av_find_best_stream)              \
  X(kLFFFormat, av_index_search_timestamp)        \
  X(kLFFFormat, avformat_index_get_entries_count) \
  X(kLFFFormat, avformat_index_get_entry)         \
  X(kLFFFormat, av_add_index_entry)               \
  X(kLFFFormat, av_stream_get_side_data)          \
  X(kLFFFormat, av_stream_get_parser)             \
  X(kLFFFormat, av_guess_format)                  \
  X(kLFFFormat, avio_open)                        \
  X(kLFFFormat, avio_close)                       \
  X(kLFFFormat, avio_alloc_context)               \
  X(kLFFFormat, avformat_write_header)            \
  X(kLFFFormat, av_write_frame)                   \
  X(kLFFFormat, av_interleaved_write_frame)       \
  X(kLFFFormat, av_write_trailer)                 \
  X(kLFFFormat, avio_flush)                       \
  X(kLFFFormat, avio_context_free)                \
  X(kLFFFormat, av_stream_new_side_data)          \
  X(kLFFResample, swr_alloc)                      \
  X(kLFFResample, swr_alloc_set_opts2)            \
  X(kLFFResample, swr_init)                       \
  X(kLFFResample, swr_free)                       \
  X(kLFFResample, swr_convert)                    \
  X(kLFFResample, swr_get_out_samples)

enum LFFLibrary : int { kLFFUtil, kLFFScale, kLFFCodec, kLFFFormat, kLFFResample, kLFFLibraryCount };

// The address of name in that one library image; null when it is not there.
// Exported names carry no prefix on this system.
void* LDLLLoadSymbol(void* library, const char* name);

// Stores the address of name (null when it is not there); true when found.
template <class F>
bool LDLLLoadFunction(void* library, const char* name, F* out) {
  *out = reinterpret_cast<F>(LDLLLoadSymbol(library, name));
  return *out != nullptr;
}

class LFFMPEGManager {
public:
  // The binder, made on first use under loInstance.
  static LFFMPEGManager* Get() {
    LFFMPEGManager* made = pFFMPEG.load(std::memory_order_acquire);
    return made ? made : CreateInstanceLocked();
  }
  static LFFMPEGManager* CreateInstanceLocked();

  // Where the libraries are looked for before the system's: each folder that holds
  // all four required libraries (not writable by others) is tried in turn. Only
  // before the binder is made; false afterwards. searchSystem false hides the
  // system's libraries, for the path where they are missing.
  static bool SetLibraryFolders(const std::vector<std::string>& folders, bool searchSystem);
  // "avstack19" in the user's components folder and in the one the program ships.
  static std::vector<std::string> DefaultLibraryFolders();

  // The soname of a library, "libavcodec.so.59" and so on.
  static const char* GetLibraryName(LFFLibrary library);

  // Decoder and encoder threads of the heavy codecs: 0 (the library's choice) at
  // start; long jobs set it to the processor count and back to 1.
  static std::atomic<int> iThreadsCount;
  // What a heavy encoder or decoder runs with: iThreadsCount when the process may take
  // at least 734,003,200 bytes, else 1.
  static int GetCodecThreadCount();
  // Video decoders open in the process, each counted from its codec's opening to its
  // release.
  static std::atomic<int> iVideoDecodersOpen;
  // The frame threads of a video decoder that opens beside openBefore others, out of
  // threads: within a long job (more than 1) the decoders open at once share half of
  // them, the encoder keeping the rest, so that their threads and pictures follow what
  // is decoded at once; otherwise threads as they are (0, the library's choice).
  static int DecoderThreadCount(int threads, int openBefore);
  // At most this many frame threads for the video decoders the calling thread opens (0:
  // no cap). Background jobs that read a few frames each, side by side, set it: a 1080p
  // H.264 decoder of the library's choice (a thread per processor, each with pictures of
  // its own) holds about 110 MB more than one of two threads.
  static void SetThreadDecoderCap(int threads);
  static int GetThreadDecoderCap();
  // threads (0: the library's choice) under the calling thread's cap.
  static int CappedDecoderThreads(int threads);

  // The four required libraries are loaded.
  bool IsAvailable() const { return available_; }
  bool HasLibrary(LFFLibrary library) const { return libraries_[library] != nullptr; }
  // Why the libraries are not available, for the user; empty when they are.
  const std::string& GetUnavailableMessage() const { return message_; }

  struct Functions {
#define LFF_POINTER(library, name) decltype(&::name) name = nullptr;
    LFF_BOUND_FUNCTIONS(LFF_POINTER)
#undef LFF_POINTER
  };
  const Functions& functions() const { return functions_; }

  // Shown in the About box's credits.
  static const char* const kCreditsText;

private:
  LFFMPEGManager();
  LFFMPEGManager(const LFFMPEGManager&) = delete;
  LFFMPEGManager& operator=(const LFFMPEGManager&) = delete;
  ~LFFMPEGManager() = delete;

  bool LoadFromFolder(const std::string& folder);
  bool LoadFromSystem();
  // Paths or sonames; an empty one is left out (only libswresample may be).
  bool Load(const std::string (&paths)[kLFFLibraryCount]);
  void Unload();

  static std::atomic<LFFMPEGManager*> pFFMPEG;
  static LLockObject loInstance;

  Functions functions_;
  void* libraries_[kLFFLibraryCount] = {};
  bool available_ = false;
  std::string message_;
};
