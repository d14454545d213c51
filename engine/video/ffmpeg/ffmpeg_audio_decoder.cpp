/*
 * Pulls a file's sound through FFmpeg's demuxer, decoder and resampler on demand. open() builds
 * that chain, and fail() takes a half-built one down again through close(). read() copies from
 * pending_ and, when that is used up, has decodeMore() refill it. The end comes in three steps,
 * each with its flag: the decoder is drained, the resampler flushed, then the stream is ended.
 * FFmpeg is called through the function table in ff_, held until close().
 */
#include "video/ffmpeg/ffmpeg_audio_decoder.h"

#include "base/files.h"
#include "video/ffmpeg/ffmpeg_library.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

namespace eng {

FfmpegAudioDecoder::~FfmpegAudioDecoder() { close(); }

// Leaves the object closed with error_ set. The FFmpeg text is fetched first because close() drops
// ff_, and the message is put aside because close() clears error_. An err of 0 adds no FFmpeg
// text.
bool FfmpegAudioDecoder::fail(const char* what, int err) {
  error_ = what;
  if (err < 0 && ff_) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    ff_->av_strerror(err, text, sizeof text);
    error_ += std::string(" (") + text + ")";
  }
  const std::string keep = error_;
  close();
  error_ = keep;
  return false;
}

bool FfmpegAudioDecoder::open(const std::string& path, int rate, int channels) {
  std::string why;
  // Taken before the file open now is let go, so that the libraries stay open.
  const FfmpegLibrary* ff = FfmpegLibrary::acquire(why);
  close();
  ff_ = ff;
  path_ = path;
  // The checks start only now that ff_ is set, so that fail() gives the new hold back.
  if (rate <= 0 || channels <= 0) return fail("no output format", 0);
  if (!ff_) return fail(("FFmpeg cannot be loaded: " + why).c_str(), 0);
  if (!checkReadableFile(path, FileKind::Streamed, &why)) return fail(why.c_str(), 0);
  int err = openMediaFile(*ff_, path, &format_);
  if (err < 0) return fail("not a readable media file", err);
  if ((err = ff_->avformat_find_stream_info(format_, nullptr)) < 0) return fail("no stream information", err);
  const AVCodec* decoder = nullptr;
  stream_ = ff_->av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) return fail("no sound stream", 0);
  codec_ = ff_->avcodec_alloc_context3(decoder);
  if (!codec_) return fail("out of memory", 0);
  if ((err = ff_->avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar)) < 0)
    return fail("unusable codec parameters", err);
  if ((err = ff_->avcodec_open2(codec_, decoder, nullptr)) < 0) return fail("the decoder would not start", err);

  AVChannelLayout in{}, out{};
  // A stream may state only how many channels it has, not which ones; the resampler then gets the
  // usual layout for that count, such as stereo for 2.
  if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    ff_->av_channel_layout_default(&in, codec_->ch_layout.nb_channels);
  else
    ff_->av_channel_layout_copy(&in, &codec_->ch_layout);
  ff_->av_channel_layout_default(&out, channels);
  err = ff_->swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, rate, &in, codec_->sample_fmt,
                                 codec_->sample_rate, 0, nullptr);
  // Released before err is looked at, so that the failing paths need not do it.
  ff_->av_channel_layout_uninit(&in);
  ff_->av_channel_layout_uninit(&out);
  if (err < 0 || !resampler_) return fail("no resampler for the sound's format", err);
  if ((err = ff_->swr_init(resampler_)) < 0) return fail("no resampler for the sound's format", err);
  frame_ = ff_->av_frame_alloc();
  packet_ = ff_->av_packet_alloc();
  if (!frame_ || !packet_) return fail("out of memory", 0);
  rate_ = rate;
  channels_ = channels;
  error_.clear();
  return true;
}

void FfmpegAudioDecoder::close() {
  // A null ff_ means nothing is held, so a second close() does not release the libraries twice.
  if (!ff_) return;
  ff_->swr_free(&resampler_);
  ff_->av_frame_free(&frame_);
  ff_->av_packet_free(&packet_);
  ff_->avcodec_free_context(&codec_);
  if (format_) ff_->avformat_close_input(&format_);
  stream_ = -1;
  rate_ = channels_ = 0;
  draining_ = ended_ = flushed_ = false;
  pending_.clear();
  pendingAt_ = 0;
  position_ = 0;
  error_.clear();
  // The hold goes last: the calls above need functions that release() may unload.
  ff_ = nullptr;
  FfmpegLibrary::release();
}

void FfmpegAudioDecoder::rewind() {
  if (!codec_) return;
  // Opening again gives exactly the first samples, the encoder's priming
  // handled as on the first open; seeking would not promise that.
  const std::string path = path_;
  const int rate = rate_, channels = channels_;
  // A failure here leaves the decoder closed, and read() then returns 0.
  open(path, rate, channels);
}

bool FfmpegAudioDecoder::decodeMore() {
  if (pendingAt_ >= pending_.size()) {
    pending_.clear();
    pendingAt_ = 0;
  }
  for (;;) {
    if (ended_) return false;
    // Frames are asked for before packets are fed, as one packet may give several; EAGAIN means
    // the decoder wants another packet.
    int err = ff_->avcodec_receive_frame(codec_, frame_);
    const bool gotFrame = err == 0;
    if (!gotFrame && err == AVERROR(EAGAIN) && !draining_) {
      err = ff_->av_read_frame(format_, packet_);
      if (err < 0) {
        // No more packets: the decoder hands out what it still holds.
        ff_->avcodec_send_packet(codec_, nullptr);
        draining_ = true;
      } else {
        if (packet_->stream_index == stream_) ff_->avcodec_send_packet(codec_, packet_);  // a bad packet is skipped
        ff_->av_packet_unref(packet_);
      }
      continue;
    }
    // A frame to convert, or the end: the resampler then gives what it holds.
    const uint8_t** in = gotFrame ? const_cast<const uint8_t**>(frame_->extended_data) : nullptr;
    const int inCount = gotFrame ? frame_->nb_samples : 0;
    if (!gotFrame) {
      if (flushed_) {
        ended_ = true;
        return false;
      }
      flushed_ = true;
    }
    // An upper bound, so pending_ is cut back after converting: with 2 channels, a room of 1120
    // and 1114 frames converted, it grows by 2240 samples and ends at 2228.
    const int room = ff_->swr_get_out_samples(resampler_, inCount);
    if (room > 0) {
      const size_t at = pending_.size();
      pending_.resize(at + static_cast<size_t>(room) * static_cast<size_t>(channels_));
      uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(pending_.data() + at)};
      const int n = ff_->swr_convert(resampler_, outPlanes, room, in, inCount);
      pending_.resize(at + static_cast<size_t>(std::max(n, 0)) * static_cast<size_t>(channels_));
    }
    if (gotFrame) ff_->av_frame_unref(frame_);
    // The resampler may hold back what it was given; with nothing to hand out, the loop goes on to
    // the next frame.
    if (pending_.size() > pendingAt_) return true;
  }
}

size_t FfmpegAudioDecoder::read(int16_t* out, size_t frames) {
  if (!codec_) return 0;
  size_t written = 0;
  const size_t ch = static_cast<size_t>(channels_);
  while (written < frames) {
    if (pendingAt_ >= pending_.size() && !decodeMore()) break;
    // Counts whole frames: asked for 1000 stereo frames with 48 samples pending, the first pass
    // copies 24 frames and leaves 976 for later passes.
    const size_t n = std::min(frames - written, (pending_.size() - pendingAt_) / ch);
    std::memcpy(out + written * ch, pending_.data() + pendingAt_, n * ch * sizeof(int16_t));
    pendingAt_ += n * ch;
    written += n;
  }
  position_ += static_cast<int64_t>(written);
  return written;
}

}  // namespace eng
