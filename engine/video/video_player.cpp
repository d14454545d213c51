/*
 * Puts a video into the scene graph by joining a device, which keeps the playback state, to a
 * texture, which draw() puts on screen. Requests such as play and pause go straight to the device,
 * and update() moves its clock on. draw() works out where the picture goes, then either tells the
 * device to show it there, takes a picture the device decoded, or decodes one at the device's
 * position. Both picture paths end in upload(), which fills the one texture.
 */
#include "video/video_player.h"

#include <SDL.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "core/director/director.h"
#include "render/render_context.h"
#include "video/ffmpeg/ffmpeg_video_decoder.h"
#include "video/headless/headless_video_device.h"

namespace eng {

namespace {

VideoPlayer::DeviceFactory& deviceFactory() {
  static VideoPlayer::DeviceFactory factory;
  return factory;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: an area ending
// at x = 0 is off a window starting at 0.
bool overlaps(const Rect& a, const Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

void VideoPlayer::setDeviceFactory(DeviceFactory factory) { deviceFactory() = std::move(factory); }

VideoPlayer* VideoPlayer::create() {
  auto* player = new VideoPlayer();
  player->autorelease();
  return player;
}

VideoPlayer::VideoPlayer() {
  if (deviceFactory()) device_ = deviceFactory()();
  // Covers both an unset factory and one that returns nothing. The other methods use device_
  // without a null check and rely on this.
  if (!device_) device_ = std::make_unique<HeadlessVideoDevice>();
  scheduleUpdate();
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setFileName(const std::string& file) { device_->setFile(file); }
const std::string& VideoPlayer::getFileName() const { return device_->file(); }
void VideoPlayer::play() { device_->play(); }
void VideoPlayer::stop() { device_->stop(); }
void VideoPlayer::pause() { device_->pause(); }
void VideoPlayer::resume() { device_->resume(); }
bool VideoPlayer::isPlaying() const { return device_->state() == VideoDevice::State::Playing; }
bool VideoPlayer::isPaused() const { return device_->state() == VideoDevice::State::Paused; }
double VideoPlayer::currentTime() const { return device_->position(); }

void VideoPlayer::setVisible(bool visible) {
  Node::setVisible(visible);
  // The device needs this too: one that shows its own picture hides it by its own flag, not the
  // node's.
  device_->setVisible(visible);
}

void VideoPlayer::update(float dt) {
  device_->advance(dt);
  // A stopped video starts again from its beginning, which opening the file
  // anew gives as well: meanwhile the decoder's frames (and, with no other
  // video open, FFmpeg's libraries) are let go.
  if (decoder_ && device_->state() == VideoDevice::State::Stopped) {
    decoder_.reset();
    // Forgetting the name makes the next updatePicture() see a change and open the file again,
    // even when it is the same one.
    decoderFile_.clear();
  }
}

bool VideoPlayer::updatePicture() {
  const std::string& file = device_->file();
  if (file != decoderFile_) {
    // Recorded before the file is opened, so a file that fails is not tried again on every draw,
    // only after the name changes or is cleared.
    decoderFile_ = file;
    // Without a texture, upload() makes a new one in the new video's size.
    picture_ = nullptr;
    pictureTime_ = -1;
    decoder_ = std::make_unique<FfmpegVideoDecoder>();
    if (!decoder_->open(Files::instance().assetPath(file))) decoder_.reset();
  }
  if (!decoder_) return false;
  const VideoFrame* frame = decoder_->frameAt(device_->position());
  // A frame that cannot be had leaves the last picture standing, if there is one.
  if (!frame) return picture_ != nullptr;
  // Several draws often fall within one frame. With frames at 0.04 and 0.08 s, draws at 0.05 and
  // 0.07 s both get the first, and it is uploaded once.
  if (picture_ && frame->time == pictureTime_) return true;
  if (upload(*frame)) pictureTime_ = frame->time;
  return picture_ != nullptr;
}

bool VideoPlayer::takeDevicePicture() {
  uint64_t serial = 0;
  const VideoFrame* frame = device_->picture(serial);
  if (!frame) return false;
  if (picture_ && serial == pictureSerial_) return true;
  if (upload(*frame)) pictureSerial_ = serial;
  return picture_ != nullptr;
}

bool VideoPlayer::upload(const VideoFrame& frame) {
  if (!picture_) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    picture_ = Texture::createWithSurface(surface, device_->file());
  }
  picture_->updatePixels(frame.rgba.data(), frame.width, frame.height);
  return true;
}

void VideoPlayer::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (opacity == 0 || device_->state() == VideoDevice::State::Stopped || device_->file().empty()) return;
  // Where the picture goes, in the space of 'transform'.
  Affine transform = world;
  Rect area{0, 0, contentSize_.width, contentSize_.height};
  const Size window = Director::instance().getWinSize();
  if (fullScreen_) {
    if (layoutSize_.width > 0 && layoutSize_.height > 0) {
      // Undoing the node's own transform leaves the parent's, the space layoutSize_ is given in.
      // With the parent at x = 100 and the node at 30 inside it, world is at 130 and the result at
      // 100.
      transform = world * nodeToParentTransform().inverse();
      area = {0, 0, layoutSize_.width, layoutSize_.height};
    } else {
      transform = Affine::identity();
      area = {0, 0, window.width, window.height};
    }
  }
  if (area.size.width <= 0 || area.size.height <= 0) return;
  // Off screen (the app parks hidden players far away): nothing to decode.
  const Rect onScreen = transform.applyToRect(area);
  if (!overlaps(onScreen, {0, 0, window.width, window.height})) return;
  if (device_->showsPictures()) {
    device_->showAt(onScreen, keepAspect_);
    return;
  }
  if (!(device_->decodesPictures() ? takeDevicePicture() : updatePicture())) return;
  const float w = static_cast<float>(picture_->width()), h = static_cast<float>(picture_->height());
  Rect target = area;
  if (keepAspect_) {
    // The smaller ratio lets both sides fit. A 1920x1080 picture in an 800x600 area scales by
    // 0.4167 to 800x450, and centring leaves 75 above and below.
    const float scale = std::min(area.size.width / w, area.size.height / h);
    target.size = {w * scale, h * scale};
    target.origin = {area.origin.x + (area.size.width - target.size.width) / 2,
                     area.origin.y + (area.size.height - target.size.height) / 2};
  }
  ctx.drawQuad(picture_.get(), transform, target, {0, 0, w, h}, {color_.r, color_.g, color_.b, opacity});
}

void VideoPlayer::describe(nlohmann::ordered_json& out) const {
  if (!device_->file().empty()) out["file"] = device_->file();
}

}  // namespace eng
