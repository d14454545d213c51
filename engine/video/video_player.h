#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/ref.h"
#include "core/scene/node.h"
#include "render/texture.h"
#include "video/video_decoder.h"
#include "video/video_device.h"

namespace eng {

// A video in the scene graph. Position, scale, anchor and content size place
// it like any node; the picture fills the content rectangle (fitted inside it,
// centred, when keep-aspect-ratio is on). Full screen covers the area it was
// laid out for (layoutFor), or the whole window when it never was.
//
// Playback state lives in a VideoDevice (by default the headless one, which
// traces every request). Pictures are decoded only when the player is drawn
// (a window, a screenshot) and lies on screen, so headless frames never
// touch the file; a device that decodes by itself (the window's
// ThreadedVideoDevice) hands them over ready instead.
//
// pause() and resume() here are the video's; Node::pause() and Node::resume()
// still pause the node's actions and timers.
class VideoPlayer : public Node {
 public:
  static VideoPlayer* create();
  ~VideoPlayer() override;
  const char* kind() const override { return "VideoPlayer"; }

  // An asset name.
  void setFileName(const std::string& file);
  const std::string& getFileName() const;
  void play();
  void stop();
  void pause();
  void resume();
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds played of the current file.
  double currentTime() const;

  void setVisible(bool visible) override;
  void setKeepAspectRatioEnabled(bool on) { keepAspect_ = on; }
  bool isKeepAspectRatioEnabled() const { return keepAspect_; }
  void setFullScreenEnabled(bool on) { fullScreen_ = on; }
  bool isFullScreenEnabled() const { return fullScreen_; }
  // The size of the area, in the parent's coordinates from its origin, that
  // full screen covers.
  void layoutFor(Size parentSize) { layoutSize_ = parentSize; }
  Size layoutSize() const { return layoutSize_; }

  VideoDevice& device() { return *device_; }
  // Whether a picture was ever shown: false when the file could not be
  // decoded (one log line each time the file changes).
  bool hasPicture() const { return picture_ != nullptr; }

  void update(float dt) override;
  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;
  void describe(nlohmann::ordered_json& out) const override;

  // The backend every player made from now on gets.
  using DeviceFactory = std::function<std::unique_ptr<VideoDevice>()>;
  static void setDeviceFactory(DeviceFactory factory);

 private:
  VideoPlayer();
  // The player's own decoder, at the device's position.
  bool updatePicture();
  // The picture a device that decodes by itself has ready.
  bool takeDevicePicture();
  bool upload(const VideoFrame& frame);

  std::unique_ptr<VideoDevice> device_;
  std::unique_ptr<VideoDecoder> decoder_;
  std::string decoderFile_;  // the file the decoder was asked to open
  RefPtr<Texture> picture_;
  double pictureTime_ = -1;
  uint64_t pictureSerial_ = 0;
  bool keepAspect_ = false;
  bool fullScreen_ = false;
  Size layoutSize_;
};

}  // namespace eng
