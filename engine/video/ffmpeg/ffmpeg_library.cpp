#include "video/ffmpeg/ffmpeg_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace eng {

namespace {

std::string soname(const char* base, int major) { return std::string(base) + ".so." + std::to_string(major); }

template <class F>
bool resolve(void* library, const char* name, F& out, std::string& why) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (!out) why = std::string("no ") + name;
  return out != nullptr;
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::get(std::string& why) {
  static std::mutex mutex;
  static FfmpegLibrary library;
  static bool loaded = false;
  std::lock_guard<std::mutex> lock(mutex);
  if (loaded) return &library;
  // Kept open for the life of the process.
  void* util = dlopen(soname("libavutil", LIBAVUTIL_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* codec = dlopen(soname("libavcodec", LIBAVCODEC_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* format = dlopen(soname("libavformat", LIBAVFORMAT_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* scale = dlopen(soname("libswscale", LIBSWSCALE_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* resample = dlopen(soname("libswresample", LIBSWRESAMPLE_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!util || !codec || !format || !scale || !resample) {
    const char* error = dlerror();
    why = error ? error : "FFmpeg's libraries cannot be opened";
    return nullptr;
  }
  FfmpegLibrary l{};
  const bool ok =
      resolve(format, "avformat_open_input", l.avformat_open_input, why) &&
      resolve(format, "avformat_find_stream_info", l.avformat_find_stream_info, why) &&
      resolve(format, "avformat_close_input", l.avformat_close_input, why) &&
      resolve(format, "av_find_best_stream", l.av_find_best_stream, why) &&
      resolve(format, "av_read_frame", l.av_read_frame, why) &&
      resolve(format, "av_seek_frame", l.av_seek_frame, why) && resolve(format, "avio_size", l.avio_size, why) &&
      resolve(format, "avformat_index_get_entries_count", l.avformat_index_get_entries_count, why) &&
      resolve(format, "avformat_index_get_entry", l.avformat_index_get_entry, why) &&
      resolve(codec, "avcodec_alloc_context3", l.avcodec_alloc_context3, why) &&
      resolve(codec, "avcodec_free_context", l.avcodec_free_context, why) &&
      resolve(codec, "avcodec_parameters_to_context", l.avcodec_parameters_to_context, why) &&
      resolve(codec, "avcodec_open2", l.avcodec_open2, why) &&
      resolve(codec, "avcodec_send_packet", l.avcodec_send_packet, why) &&
      resolve(codec, "avcodec_receive_frame", l.avcodec_receive_frame, why) &&
      resolve(codec, "avcodec_flush_buffers", l.avcodec_flush_buffers, why) &&
      resolve(codec, "av_packet_alloc", l.av_packet_alloc, why) &&
      resolve(codec, "av_packet_free", l.av_packet_free, why) &&
      resolve(codec, "av_packet_unref", l.av_packet_unref, why) &&
      resolve(util, "av_frame_alloc", l.av_frame_alloc, why) && resolve(util, "av_frame_free", l.av_frame_free, why) &&
      resolve(util, "av_frame_unref", l.av_frame_unref, why) &&
      resolve(util, "av_frame_move_ref", l.av_frame_move_ref, why) &&
      resolve(util, "av_strerror", l.av_strerror, why) && resolve(util, "av_log_set_level", l.av_log_set_level, why) &&
      resolve(scale, "sws_getCachedContext", l.sws_getCachedContext, why) &&
      resolve(scale, "sws_scale", l.sws_scale, why) && resolve(scale, "sws_freeContext", l.sws_freeContext, why) &&
      resolve(util, "av_channel_layout_default", l.av_channel_layout_default, why) &&
      resolve(util, "av_channel_layout_copy", l.av_channel_layout_copy, why) &&
      resolve(util, "av_channel_layout_uninit", l.av_channel_layout_uninit, why) &&
      resolve(resample, "swr_alloc_set_opts2", l.swr_alloc_set_opts2, why) &&
      resolve(resample, "swr_init", l.swr_init, why) && resolve(resample, "swr_free", l.swr_free, why) &&
      resolve(resample, "swr_convert", l.swr_convert, why) &&
      resolve(resample, "swr_get_out_samples", l.swr_get_out_samples, why);
  if (!ok) return nullptr;
  library = l;
  loaded = true;
  return &library;
}

}  // namespace eng
