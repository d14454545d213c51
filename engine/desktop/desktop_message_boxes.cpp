/*
 * Shows queued messages one at a time as a box with an OK button, drawn over the window's picture.
 * Messages enter through present() and wait in pending_ under a mutex; update() opens the next one
 * when no box is open and lays it out for the window's size. handle() takes the clicks and keys
 * meant for the box, and draw() paints it from the rectangles and labels that layout() left.
 * changed_ gathers what needs a new picture, and update() hands it to the caller once.
 */
#include "desktop/desktop_message_boxes.h"

#include <algorithm>
#include <cmath>

#include "core/scene/node.h"
#include "core/scene/scene.h"
#include "platform/device.h"
#include "render/render_context.h"
#include "render/render_device.h"
#include "text/label.h"

namespace eng {

namespace {

// The box's look at a 1024 x 768 window; other sizes scale it.
constexpr float kWidth = 520, kPad = 22, kGap = 10, kButtonGap = 20;
constexpr float kTitleSize = 28, kTextSize = 20, kButtonSize = 20;
constexpr float kButtonWidth = 110, kButtonHeight = 44;
constexpr const char* kFamily = "DejaVu Sans";

constexpr SDL_Color kShadow{0, 0, 0, 70}, kPanel{252, 248, 238, 255}, kBorder{110, 86, 60, 255};
constexpr SDL_Color kButton{47, 111, 214, 255}, kButtonDown{30, 78, 160, 255}, kButtonBorder{24, 60, 120, 255};
constexpr Color4B kTitleInk{40, 30, 20, 255}, kTextInk{60, 50, 40, 255}, kButtonInk{255, 255, 255, 255};

// The presenter is a plain function without an object, so it finds the installed instance here.
DesktopMessageBoxes* gInstalled = nullptr;

void presentInstalled(const std::string& text, const std::string& title) {
  // With no instance installed the message is dropped.
  if (gInstalled) gInstalled->present(text, title);
}

// The right and bottom edges are outside: a rectangle at x 10 with width 5 covers 10 to 14.
bool inside(const SDL_Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

void fill(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(r, &rect);
}

void frame(SDL_Renderer* r, SDL_Rect rect, SDL_Color c, int width) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  // Each pass draws a one-pixel outline and moves inwards, so the border stays within the
  // rectangle. It stops early when a small rectangle is used up.
  for (int i = 0; i < width && rect.w > 0 && rect.h > 0; ++i) {
    SDL_RenderDrawRect(r, &rect);
    rect = {rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2};
  }
}

}  // namespace

// The open message with its measured layout. root holds the labels as children, and the label
// pointers are plain views into it, usable as long as this root is kept. scale stays 0 until the
// first layout.
struct DesktopMessageBoxes::Box {
  std::string text, title;
  float scale = 0;  // the scale the labels were made at
  RefPtr<Node> root;
  Label* titleLabel = nullptr;
  Label* textLabel = nullptr;
  Label* okLabel = nullptr;
  SDL_Rect box{}, ok{};
};

DesktopMessageBoxes::DesktopMessageBoxes() = default;

DesktopMessageBoxes::~DesktopMessageBoxes() {
  // An instance that was not installed must leave the presenter of another one in place.
  if (installed_) {
    setMessageBoxPresenter(nullptr);
    gInstalled = nullptr;
  }
}

void DesktopMessageBoxes::present(const std::string& text, const std::string& title) {
  // The lock covers just the queue. Opening the box and making its labels is left to update(), so
  // present() touches no nodes.
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.emplace_back(text, title);
}

void DesktopMessageBoxes::install() {
  gInstalled = this;
  installed_ = true;
  setMessageBoxPresenter(presentInstalled);
}

// Returns true when the picture has to be drawn again. After a box closes, the next message is
// opened by the following call.
bool DesktopMessageBoxes::update(int width, int height) {
  if (!open_) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_.empty()) {
      open_ = std::make_unique<Box>();
      open_->text = std::move(pending_.front().first);
      open_->title = std::move(pending_.front().second);
      pending_.pop_front();
      // A press that began on an earlier box must not carry over to this one.
      pressed_ = pressedOk_ = false;
      changed_ = true;
    }
  }
  // A scale of 0 marks a box that has not been laid out, so a new one is laid out even if the
  // window kept its size.
  if (open_ && (width != width_ || height != height_ || open_->scale == 0)) {
    width_ = width;
    height_ = height;
    layout();
    changed_ = true;
  }
  width_ = width;
  height_ = height;
  return std::exchange(changed_, false);
}

void DesktopMessageBoxes::layout() {
  Box& b = *open_;
  // At least 1, so a minimised window of size 0 still gives usable numbers.
  const float w = static_cast<float>(std::max(width_, 1)), h = static_cast<float>(std::max(height_, 1));
  // The tighter side decides: 1024 x 768 gives 1, 800 x 600 gives about 0.78, and 400 x 300 would
  // give 0.39 but is held at 0.6 to stay readable.
  const float s = std::clamp(std::min(w / 1024.0f, h / 768.0f), 0.6f, 2.0f);
  // Leaves 12 pixels free on each side of a narrow window: at width 300 and scale 0.6 the box is
  // 276 wide instead of 312.
  const float boxWidth = std::min(kWidth * s, w - 24);
  const float pad = kPad * s, wrap = std::max(boxWidth - 2 * pad, 1.0f);
  if (b.scale != s) {
    // New labels at the new sizes: a label's size is its font's.
    b.root = Node::create();
    b.titleLabel = Label::createWithSystemFont(b.title, kFamily, kTitleSize * s, {wrap, 0}, TextHAlign::Center);
    b.textLabel = Label::createWithSystemFont(b.text, kFamily, kTextSize * s, {wrap, 0}, TextHAlign::Center);
    b.okLabel = Label::createWithSystemFont("OK", kFamily, kButtonSize * s);
    for (auto [label, ink] : {std::pair{b.titleLabel, kTitleInk}, {b.textLabel, kTextInk}, {b.okLabel, kButtonInk}}) {
      // A label that could not be made is left out; it counts as height 0 below and the box still
      // opens.
      if (!label) continue;
      label->setTextColor(ink);
      b.root->addChild(label);
    }
    b.scale = s;
  }
  auto height = [](Label* l) { return l ? l->getContentSize().height : 0.0f; };
  const float titleH = height(b.titleLabel), textH = height(b.textLabel);
  const float buttonW = kButtonWidth * s, buttonH = kButtonHeight * s;
  const float boxH = pad + titleH + kGap * s + textH + kButtonGap * s + buttonH + pad;
  // In a window 1024 wide the box starts at (1024 - 520) / 2 = 252. A box taller than the window
  // starts at the top edge, so its title stays in view.
  const float left = std::round((w - boxWidth) / 2), top = std::round(std::max((h - boxH) / 2, 0.0f));
  b.box = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::round(boxWidth)),
           static_cast<int>(std::round(boxH))};
  const float okTop = top + boxH - pad - buttonH;
  b.ok = {static_cast<int>(std::round(w / 2 - buttonW / 2)), static_cast<int>(std::round(okTop)),
          static_cast<int>(std::round(buttonW)), static_cast<int>(std::round(buttonH))};
  // Labels stand in y-up window pixels: each centred, the texts hanging from
  // their tops.
  const float cx = std::round(w / 2);
  if (b.titleLabel) {
    b.titleLabel->setAnchorPoint({0.5f, 1.0f});
    // The rectangles count y downwards from the top and the labels upwards from the bottom, hence
    // the subtraction from h.
    b.titleLabel->setPosition(cx, h - (top + pad));
  }
  if (b.textLabel) {
    b.textLabel->setAnchorPoint({0.5f, 1.0f});
    b.textLabel->setPosition(cx, h - (top + pad + titleH + kGap * s));
  }
  if (b.okLabel) {
    b.okLabel->setAnchorPoint({0.5f, 0.5f});
    b.okLabel->setPosition(cx, h - (okTop + buttonH / 2));
  }
}

void DesktopMessageBoxes::close() {
  open_.reset();
  pressed_ = pressedOk_ = false;
  ++closed_;
  // Asks for one more picture, now without the box.
  changed_ = true;
}

// Returns true when the box has used the event and the app must not see it. Clicks outside the box
// return false and go on to the app, so the box does not block the rest of the window.
bool DesktopMessageBoxes::handle(const SDL_Event& e) {
  if (!open_) return false;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || !inside(open_->box, e.button.x, e.button.y)) return false;
      pressed_ = true;
      pressedOk_ = inside(open_->ok, e.button.x, e.button.y);
      changed_ = true;
      return true;
    case SDL_MOUSEMOTION:
      // Moves are kept from the app just while a press that began in the box is held.
      return pressed_;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !pressed_) return false;
      // Closes if both press and release were on OK; sliding off before letting go cancels. The
      // release is used up in both cases, since the app did not see the press.
      if (pressedOk_ && inside(open_->ok, e.button.x, e.button.y)) {
        close();
      } else {
        pressed_ = pressedOk_ = false;
        changed_ = true;
      }
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.sym != SDLK_RETURN && e.key.keysym.sym != SDLK_KP_ENTER) return false;
      // The press is taken too but the box closes on release, so the release does not reach the
      // app after the box is gone.
      if (e.type == SDL_KEYUP) close();
      return true;
    default:
      return false;
  }
}

// Paints from back to front: shadow, panel, button, then the labels. Nothing is drawn before the
// first layout.
void DesktopMessageBoxes::draw(RenderDevice& device) {
  if (!open_ || open_->scale == 0) return;
  const Box& b = *open_;
  SDL_Renderer* r = device.renderer();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  // The shadow's offset follows the scale: 4 pixels at scale 1, 2 at 0.6, and not less than 2.
  const int lift = std::max(2, static_cast<int>(std::lround(4 * b.scale)));
  fill(r, {b.box.x + lift, b.box.y + lift, b.box.w, b.box.h}, kShadow);
  fill(r, b.box, kPanel);
  frame(r, b.box, kBorder, 2);
  fill(r, b.ok, pressedOk_ ? kButtonDown : kButton);
  frame(r, b.ok, kButtonBorder, 1);
  // The context is as large as the device, so one label unit is one pixel, as layout() assumed.
  RenderContext ctx(device, {static_cast<float>(device.width()), static_cast<float>(device.height())});
  drawTree(b.root.get(), ctx, Affine::identity());
}

std::string DesktopMessageBoxes::openTitle() const { return open_ ? open_->title : std::string(); }

SDL_Rect DesktopMessageBoxes::boxRect() const { return open_ ? open_->box : SDL_Rect{}; }

SDL_Rect DesktopMessageBoxes::okRect() const { return open_ ? open_->ok : SDL_Rect{}; }

// The label belongs to the open box, so do not keep the pointer past its closing or a layout at a
// new scale.
const Label* DesktopMessageBoxes::titleLabel() const { return open_ ? open_->titleLabel : nullptr; }

const Label* DesktopMessageBoxes::textLabel() const { return open_ ? open_->textLabel : nullptr; }

}  // namespace eng
