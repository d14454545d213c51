/*
 * Walks forward through a file with two decoded frames in hand, the one to show and the one after
 * it, until the second lies past the asked time; just the frame it stops at is converted to RGBA.
 * open() sets up demuxer, decoder and timing, then decodes the first picture as its last test, and
 * a step that fails there closes everything again. Going back, or far forward, drops both frames
 * and restarts from a key frame. A non-null ff_ means one use of the library is held, which
 * close() gives back.
 */
#include "video/ffmpeg/ffmpeg_video_decoder.h"

#include <algorithm>
#include <cmath>

#include "base/files.h"
#include "base/log.h"
#include "video/ffmpeg/ffmpeg_library.h"

namespace eng {

namespace {
// Further ahead than this, seeking beats decoding every frame in between.
constexpr double kSeekAhead = 2.0;
}  // namespace

FfmpegVideoDecoder::FfmpegVideoDecoder() = default;

FfmpegVideoDecoder::~FfmpegVideoDecoder() { close(); }

// A negative err is an FFmpeg code and its text is appended; callers without a code pass 0 or 1.
// The line is built before close(), which clears the ff_ needed for that text.
bool FfmpegVideoDecoder::fail(const std::string& path, const char* what, int err) {
  std::string line = "video: cannot open \"" + path + "\": " + what;
  if (err < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    ff_->av_strerror(err, text, sizeof text);
    line += std::string(" (") + text + ")";
  }
  if (reporter_)
    reporter_(line);
  else
    logLine(line);
  close();
  return false;
}

bool FfmpegVideoDecoder::open(const std::string& path) {
  std::string why;
  // Taken before the file open now is let go, so that the libraries stay open.
  const FfmpegLibrary* ff = FfmpegLibrary::acquire(why);
  close();
  if (!ff) {
    logf("video: cannot open \"%s\": %s", path.c_str(), why.c_str());
    return false;
  }
  ff_ = ff;
  // The decoder reports its own failures; FFmpeg's messages would repeat them.
  ff_->av_log_set_level(AV_LOG_QUIET);
  // FFmpeg would wait on a FIFO and read a folder's name as a stream.
  if (!checkReadableFile(path, FileKind::Streamed, &why)) return fail(path, why.c_str(), 0);
  int err = openMediaFile(*ff_, path, &format_);
  if (err < 0) return fail(path, "not a readable media file", err);
  if ((err = ff_->avformat_find_stream_info(format_, nullptr)) < 0) return fail(path, "no stream information", err);
  const AVCodec* decoder = nullptr;
  stream_ = ff_->av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) return fail(path, "no video stream", 1);
  AVStream* stream = format_->streams[stream_];
  // A file cut short still plays up to the cut, but its index points past its
  // end; say so, since nothing else will.
  const int64_t size = format_->pb ? ff_->avio_size(format_->pb) : -1;
  // Finds the furthest byte the index refers to: an entry at 9000 of 500 bytes gives 9500, so a
  // file of 8000 bytes is reported as cut short. An unknown size or an empty index reports
  // nothing.
  int64_t indexed = 0;
  for (int i = 0, n = ff_->avformat_index_get_entries_count(stream); i < n; ++i) {
    if (const AVIndexEntry* e = ff_->avformat_index_get_entry(stream, i)) indexed = std::max(indexed, e->pos + e->size);
  }
  if (size > 0 && indexed > size) {
    logf("video: \"%s\" is cut short (%lld of %lld bytes)", path.c_str(), static_cast<long long>(size),
         static_cast<long long>(indexed));
  }
  codec_ = ff_->avcodec_alloc_context3(decoder);
  if (!codec_) return fail(path, "out of memory", 1);
  if ((err = ff_->avcodec_parameters_to_context(codec_, stream->codecpar)) < 0)
    return fail(path, "unusable codec parameters", err);
  if ((err = ff_->avcodec_open2(codec_, decoder, nullptr)) < 0) return fail(path, "the decoder would not start", err);
  timeBase_ = av_q2d(stream->time_base);
  // Positions count from the stream's own start: a first timestamp of 500 at a time base of 1/1000
  // gives 0.5 s, which timeOf() subtracts and seekTo() adds back.
  startTime_ = stream->start_time != AV_NOPTS_VALUE ? static_cast<double>(stream->start_time) * timeBase_ : 0;
  // The stream's duration is in its time base, the container's in AV_TIME_BASE units. With neither
  // known, duration_ stays 0.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    duration_ = static_cast<double>(stream->duration) * timeBase_;
  else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
    duration_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
  shown_ = ff_->av_frame_alloc();
  ahead_ = ff_->av_frame_alloc();
  packet_ = ff_->av_packet_alloc();
  if (!shown_ || !ahead_ || !packet_) return fail(path, "out of memory", 1);
  // A file whose header parses but whose pictures do not is no video either.
  if (!frameAt(0)) return fail(path, "no picture could be decoded", 1);
  width_ = picture_.width;
  height_ = picture_.height;
  return true;
}

// Can be called repeatedly, also on a half-opened decoder: without ff_ there is nothing to free or
// release.
void FfmpegVideoDecoder::close() {
  if (!ff_) return;
  if (scaler_) ff_->sws_freeContext(scaler_);
  scaler_ = nullptr;
  ff_->av_frame_free(&shown_);
  ff_->av_frame_free(&ahead_);
  ff_->av_packet_free(&packet_);
  ff_->avcodec_free_context(&codec_);
  if (format_) ff_->avformat_close_input(&format_);
  stream_ = -1;
  timeBase_ = startTime_ = duration_ = 0;
  width_ = height_ = 0;
  haveShown_ = haveAhead_ = draining_ = ended_ = false;
  picture_ = VideoFrame{};
  pictureValid_ = false;
  // Last, since the frees above call through ff_ and the functions may be gone after release().
  ff_ = nullptr;
  FfmpegLibrary::release();
}

double FfmpegVideoDecoder::timeOf(const AVFrame* frame) const {
  int64_t ts = frame->best_effort_timestamp;
  if (ts == AV_NOPTS_VALUE) ts = frame->pts;
  // A frame without a timestamp counts as time 0, so frameAt() treats it as already due.
  if (ts == AV_NOPTS_VALUE) return 0;
  return static_cast<double>(ts) * timeBase_ - startTime_;
}

// Overwrites ahead_, so it is called only once that frame has been moved on. The decoder is asked
// for a frame before it gets another packet, because one packet may yield several frames or none.
bool FfmpegVideoDecoder::decodeAhead() {
  if (ended_) return false;
  for (;;) {
    int err = ff_->avcodec_receive_frame(codec_, ahead_);
    if (err == 0) {
      haveAhead_ = true;
      return true;
    }
    if (err != AVERROR(EAGAIN)) {
      ended_ = true;  // the end, or a decoder that gave up
      return false;
    }
    // Wanting more input while draining means nothing is left. ended_ then holds until seekTo() or
    // close().
    if (draining_) {
      ended_ = true;
      return false;
    }
    err = ff_->av_read_frame(format_, packet_);
    if (err < 0) {
      // No more packets: let the decoder hand out what it still holds.
      ff_->avcodec_send_packet(codec_, nullptr);
      draining_ = true;
      continue;
    }
    if (packet_->stream_index == stream_) ff_->avcodec_send_packet(codec_, packet_);  // a bad packet is skipped
    // Packets of other streams come through here too; each must be let go before the next read.
    ff_->av_packet_unref(packet_);
  }
}

void FfmpegVideoDecoder::seekTo(double seconds) {
  // Undoes timeOf(): with a time base of 1/1000 and a start of 0.5 s, 2 s becomes tick 2500.
  const int64_t target = static_cast<int64_t>(std::floor((seconds + startTime_) / timeBase_));
  ff_->av_seek_frame(format_, stream_, target, AVSEEK_FLAG_BACKWARD);
  // Drops the reference pictures of the old position, and lets a drained decoder take packets
  // again.
  ff_->avcodec_flush_buffers(codec_);
  ff_->av_frame_unref(shown_);
  ff_->av_frame_unref(ahead_);
  haveShown_ = haveAhead_ = draining_ = ended_ = false;
}

const VideoFrame* FfmpegVideoDecoder::frameAt(double seconds) {
  if (!codec_) return nullptr;
  if (haveShown_) {
    // With a frame shown at 5.0, asking for 4.9 or 7.5 seeks, while 6.0 just decodes on.
    const double shownAt = timeOf(shown_);
    // The picture converted last stays as the answer if the seek finds nothing.
    if (seconds < shownAt || seconds > shownAt + kSeekAhead) seekTo(std::max(seconds, 0.0));
  }
  bool changed = false;
  for (;;) {
    if (!haveAhead_ && !decodeAhead()) break;
    // With frames at 0, 0.04 and 0.08, asking for 0.05 shows 0.04 and holds 0.08 back. The first
    // frame is taken whatever its time, so there is a picture even if it starts later than asked.
    if (haveShown_ && timeOf(ahead_) > seconds) break;
    ff_->av_frame_unref(shown_);
    ff_->av_frame_move_ref(shown_, ahead_);
    haveAhead_ = false;
    haveShown_ = true;
    changed = true;
  }
  if (!haveShown_) return pictureValid_ ? &picture_ : nullptr;
  // Frames passed over in the loop are not converted, and an unchanged frame returns the picture
  // already made.
  if (changed || !pictureValid_) pictureValid_ = convert(shown_);
  return pictureValid_ ? &picture_ : nullptr;
}

bool FfmpegVideoDecoder::convert(const AVFrame* frame) {
  if (frame->width <= 0 || frame->height <= 0) return false;
  // Reuses the scaler while size and pixel format stay the same and replaces it when they change
  // mid-stream.
  scaler_ =
      ff_->sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return false;
  picture_.width = frame->width;
  picture_.height = frame->height;
  picture_.time = timeOf(frame);
  // Widened before multiplying, so a large picture cannot overflow int; 1920 by 1080 takes 8294400
  // bytes.
  picture_.rgba.resize(static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height) * 4);
  uint8_t* planes[4] = {picture_.rgba.data(), nullptr, nullptr, nullptr};
  int strides[4] = {frame->width * 4, 0, 0, 0};
  ff_->sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, planes, strides);
  return true;
}

}  // namespace eng
