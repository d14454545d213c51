// The browser's video element decodes the pictures (web_video_device), so the
// player never opens a decoder of its own in this build; FFmpeg is not there.
#include "video/ffmpeg/ffmpeg_video_decoder.h"

namespace eng {

FfmpegVideoDecoder::FfmpegVideoDecoder() = default;
FfmpegVideoDecoder::~FfmpegVideoDecoder() = default;
bool FfmpegVideoDecoder::open(const std::string&) { return false; }
void FfmpegVideoDecoder::close() {}
const VideoFrame* FfmpegVideoDecoder::frameAt(double) { return nullptr; }

}  // namespace eng
