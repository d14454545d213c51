/*
 * Loads FFmpeg's shared libraries at run time and shares one table of their functions among all
 * users. The first acquire() opens the libraries and fills the table, later ones only count up,
 * and the release() that brings the count to zero unloads everything. One mutex guards the count,
 * the handles and the filling of the table. A user calls through the table without the lock, so
 * its pointers hold good only between its own acquire() and release().
 */
#include "video/ffmpeg/ffmpeg_library.h"

#include <dlfcn.h>
#include <link.h>

#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include "base/shared_library.h"

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC tells of AddressSanitizer, which brings LeakSanitizer along, by a macro; Clang is asked
// through __has_feature. That test is nested because a preprocessor without __has_feature could
// not parse the call.
#define MIRABELT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRABELT_LEAK_CHECKED 1
#endif
#endif

#ifdef MIRABELT_LEAK_CHECKED
// LeakSanitizer reads every thread's thread-local blocks when the program
// ends and faults on those of a library unloaded meanwhile ("Tracer caught
// signal 11", now and then). Under it, the libraries with thread-local
// storage that FFmpeg brings in (libgnutls, librsvg, ...) stay loaded.
void keepThreadLocalLibraries() {
  // Holds copies of the names, since they are used after the walk is over. The lambda captures
  // nothing, as a C callback must, and gets the list through its last parameter.
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The main program is listed with an empty name and cannot be unloaded anyway. Returning 0
        // keeps the walk going.
        if (!info->dlpi_name || !*info->dlpi_name) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type == PT_TLS) {
            static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            break;
          }
        }
        return 0;
      },
      &names);
  // Not inside the walk, which holds the loader's lock.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

// For example, "libfoo" and 3 give "libfoo.so.3".
std::string soname(const char* base, int major) { return std::string(base) + ".so." + std::to_string(major); }

// The state shared by the whole process. Outside acquire() and release(), which hold the mutex,
// the handles are set exactly while users is above 0.
struct Opened {
  std::mutex mutex;
  FfmpegLibrary functions{};
  int users = 0;
  // In the order of opening: avutil, avcodec, avformat, swscale, swresample.
  void* handles[5] = {};

  // Call with the mutex held and users at 0. Closes in reverse order, so that a library goes
  // before the ones opened ahead of it, and skips null handles, so it also cleans up after a
  // loading that stopped halfway. The table is emptied because its pointers lead into the unloaded
  // code.
  void closeAll() {
    for (int i = 4; i >= 0; --i) {
      if (handles[i]) dlclose(handles[i]);
      handles[i] = nullptr;
    }
    functions = FfmpegLibrary{};
  }
};

Opened& opened() {
  static Opened o;
  return o;
}

}  // namespace

// The answer can be out of date as soon as the lock is dropped; only a hold from acquire() keeps
// the libraries open.
bool FfmpegLibrary::isOpen() {
  Opened& o = opened();
  std::lock_guard<std::mutex> lock(o.mutex);
  return o.users > 0;
}

void FfmpegLibrary::release() {
  Opened& o = opened();
  std::lock_guard<std::mutex> lock(o.mutex);
  // After two acquire() calls the first release() takes users from 2 to 1 and the second closes
  // the libraries. One more at 0 does nothing.
  if (o.users > 0 && --o.users == 0) o.closeAll();
}

// Each non-null result needs one release(). A null result takes no hold.
const FfmpegLibrary* FfmpegLibrary::acquire(std::string& why) {
  Opened& o = opened();
  std::lock_guard<std::mutex> lock(o.mutex);
  if (o.users > 0) {
    ++o.users;
    return &o.functions;
  }
  const char* bases[5] = {"libavutil", "libavcodec", "libavformat", "libswscale", "libswresample"};
  // The major versions come from the headers compiled against: callers read FFmpeg's structs
  // directly, so the layouts must match those of the loaded libraries.
  const int majors[5] = {LIBAVUTIL_VERSION_MAJOR, LIBAVCODEC_VERSION_MAJOR, LIBAVFORMAT_VERSION_MAJOR,
                         LIBSWSCALE_VERSION_MAJOR, LIBSWRESAMPLE_VERSION_MAJOR};
  for (int i = 0; i < 5; ++i) {
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps FFmpeg's symbols from serving libraries loaded later.
    o.handles[i] = dlopen(soname(bases[i], majors[i]).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!o.handles[i]) {
      // Copied into why before closeAll(), whose dlclose calls may overwrite the loader's message.
      const char* error = dlerror();
      why = error ? error : "FFmpeg's libraries cannot be opened";
      o.closeAll();
      return nullptr;
    }
  }
  void *util = o.handles[0], *codec = o.handles[1], *format = o.handles[2], *scale = o.handles[3],
       *resample = o.handles[4];
  // Libraries the codecs bring in that allocate at start-up and never free
  // stay loaded: unloading them would leave those blocks behind at every
  // video (pixman, through the SVG decoder: 12 KB each time).
  for (const char* keep : {"libpixman-1.so.0"}) dlopen(keep, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#ifdef MIRABELT_LEAK_CHECKED
  // Has to come after the opening, as the walk sees only libraries already loaded.
  keepThreadLocalLibraries();
#endif
  // Filled on the side and copied to the shared table only when complete. The chain of lookups
  // stops at the first function not found.
  FfmpegLibrary l{};
  const bool ok = findFunction(format, "avformat_open_input", l.avformat_open_input, why) &&
                  findFunction(format, "av_find_input_format", l.av_find_input_format, why) &&
                  findFunction(format, "avformat_find_stream_info", l.avformat_find_stream_info, why) &&
                  findFunction(format, "avformat_close_input", l.avformat_close_input, why) &&
                  findFunction(format, "av_find_best_stream", l.av_find_best_stream, why) &&
                  findFunction(format, "av_read_frame", l.av_read_frame, why) &&
                  findFunction(format, "av_seek_frame", l.av_seek_frame, why) &&
                  findFunction(format, "avio_size", l.avio_size, why) &&
                  findFunction(format, "avformat_index_get_entries_count", l.avformat_index_get_entries_count, why) &&
                  findFunction(format, "avformat_index_get_entry", l.avformat_index_get_entry, why) &&
                  findFunction(codec, "avcodec_alloc_context3", l.avcodec_alloc_context3, why) &&
                  findFunction(codec, "avcodec_free_context", l.avcodec_free_context, why) &&
                  findFunction(codec, "avcodec_parameters_to_context", l.avcodec_parameters_to_context, why) &&
                  findFunction(codec, "avcodec_open2", l.avcodec_open2, why) &&
                  findFunction(codec, "avcodec_send_packet", l.avcodec_send_packet, why) &&
                  findFunction(codec, "avcodec_receive_frame", l.avcodec_receive_frame, why) &&
                  findFunction(codec, "avcodec_flush_buffers", l.avcodec_flush_buffers, why) &&
                  findFunction(codec, "av_packet_alloc", l.av_packet_alloc, why) &&
                  findFunction(codec, "av_packet_free", l.av_packet_free, why) &&
                  findFunction(codec, "av_packet_unref", l.av_packet_unref, why) &&
                  findFunction(util, "av_frame_alloc", l.av_frame_alloc, why) &&
                  findFunction(util, "av_frame_free", l.av_frame_free, why) &&
                  findFunction(util, "av_frame_unref", l.av_frame_unref, why) &&
                  findFunction(util, "av_frame_move_ref", l.av_frame_move_ref, why) &&
                  findFunction(util, "av_strerror", l.av_strerror, why) &&
                  findFunction(util, "av_log_set_level", l.av_log_set_level, why) &&
                  findFunction(scale, "sws_getCachedContext", l.sws_getCachedContext, why) &&
                  findFunction(scale, "sws_scale", l.sws_scale, why) &&
                  findFunction(scale, "sws_freeContext", l.sws_freeContext, why) &&
                  findFunction(util, "av_channel_layout_default", l.av_channel_layout_default, why) &&
                  findFunction(util, "av_channel_layout_copy", l.av_channel_layout_copy, why) &&
                  findFunction(util, "av_channel_layout_uninit", l.av_channel_layout_uninit, why) &&
                  findFunction(resample, "swr_alloc_set_opts2", l.swr_alloc_set_opts2, why) &&
                  findFunction(resample, "swr_init", l.swr_init, why) &&
                  findFunction(resample, "swr_free", l.swr_free, why) &&
                  findFunction(resample, "swr_convert", l.swr_convert, why) &&
                  findFunction(resample, "swr_get_out_samples", l.swr_get_out_samples, why);
  if (!ok) {
    // users is still 0, so the next acquire() tries again from the start.
    o.closeAll();
    return nullptr;
  }
  o.functions = l;
  o.users = 1;
  return &o.functions;
}

// Tries the MP4 demuxer first for names such as "Clip.MOV", which spares FFmpeg guessing the
// format. When that fails, or for another ending or a path under four characters, FFmpeg probes
// the content. Returns 0 or more on success, otherwise FFmpeg's negative error code.
int openMediaFile(const FfmpegLibrary& ff, const std::string& path, AVFormatContext** format) {
  std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  // tolower is undefined for negative values, which a plain char may hold in a non-ASCII name.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".mp4" || ext == ".m4v" || ext == ".mov") {
    if (const AVInputFormat* mp4 = ff.av_find_input_format("mp4")) {
      if (ff.avformat_open_input(format, path.c_str(), mp4, nullptr) >= 0) return 0;
    }
  }
  // A failed avformat_open_input frees the context and sets *format to null, so this attempt
  // starts afresh.
  return ff.avformat_open_input(format, path.c_str(), nullptr, nullptr);
}

}  // namespace eng
