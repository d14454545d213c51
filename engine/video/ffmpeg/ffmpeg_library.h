#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace eng {

// FFmpeg's libraries, opened on first use rather than at program start:
// they and the codecs they bring in are most of what the loader would
// otherwise map and relocate at every launch, and only a drawn video needs
// them. The functions keep their FFmpeg names and types.
struct FfmpegLibrary {
  decltype(&::avformat_open_input) avformat_open_input;
  decltype(&::av_find_input_format) av_find_input_format;
  decltype(&::avformat_find_stream_info) avformat_find_stream_info;
  decltype(&::avformat_close_input) avformat_close_input;
  decltype(&::av_find_best_stream) av_find_best_stream;
  decltype(&::av_read_frame) av_read_frame;
  decltype(&::av_seek_frame) av_seek_frame;
  decltype(&::avio_size) avio_size;
  decltype(&::avformat_index_get_entries_count) avformat_index_get_entries_count;
  decltype(&::avformat_index_get_entry) avformat_index_get_entry;
  decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
  decltype(&::avcodec_free_context) avcodec_free_context;
  decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
  decltype(&::avcodec_open2) avcodec_open2;
  decltype(&::avcodec_send_packet) avcodec_send_packet;
  decltype(&::avcodec_receive_frame) avcodec_receive_frame;
  decltype(&::avcodec_flush_buffers) avcodec_flush_buffers;
  decltype(&::av_packet_alloc) av_packet_alloc;
  decltype(&::av_packet_free) av_packet_free;
  decltype(&::av_packet_unref) av_packet_unref;
  decltype(&::av_frame_alloc) av_frame_alloc;
  decltype(&::av_frame_free) av_frame_free;
  decltype(&::av_frame_unref) av_frame_unref;
  decltype(&::av_frame_move_ref) av_frame_move_ref;
  decltype(&::av_strerror) av_strerror;
  decltype(&::av_log_set_level) av_log_set_level;
  decltype(&::sws_getCachedContext) sws_getCachedContext;
  decltype(&::sws_scale) sws_scale;
  decltype(&::sws_freeContext) sws_freeContext;
  decltype(&::av_channel_layout_default) av_channel_layout_default;
  decltype(&::av_channel_layout_copy) av_channel_layout_copy;
  decltype(&::av_channel_layout_uninit) av_channel_layout_uninit;
  decltype(&::swr_alloc_set_opts2) swr_alloc_set_opts2;
  decltype(&::swr_init) swr_init;
  decltype(&::swr_free) swr_free;
  decltype(&::swr_convert) swr_convert;
  decltype(&::swr_get_out_samples) swr_get_out_samples;

  // The libraries of the major versions the engine was built against, opened
  // for one more user; nullptr, with the reason in `why`, when one of them or
  // one of the functions is missing (asked again, it tries again). Each
  // pointer handed out is given back with release().
  static const FfmpegLibrary* acquire(std::string& why);
  // One user fewer. The last one closes the libraries: with the codecs they
  // bring in they are a fifth of the app's resident memory, and a video is
  // seldom on. The functions are not to be called after it.
  static void release();
  // Whether the libraries are open now.
  static bool isOpen();
};

// avformat_open_input for a media file. A file named as MP4 is tried with
// that demuxer first: probing runs every demuxer's test and brings most of
// FFmpeg's format library into memory. Anything else, or an MP4 that is
// not one, is probed as usual.
int openMediaFile(const FfmpegLibrary& ff, const std::string& path, AVFormatContext** format);

}  // namespace eng
