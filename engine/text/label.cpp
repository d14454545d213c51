/*
 * Measures text at once but renders it lazily, keeping the picture as a texture between draws.
 * Changes to the string, dimensions or outline width go through relayout(), which sets the content
 * size and marks the picture stale. Colour and alignment changes only mark it stale, since they
 * leave the measurements alone. The next texture() call, usually from draw(), renders the stored
 * layout and records where the box lies within the picture.
 */
#include "text/label.h"

#include <SDL.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "render/render_context.h"

namespace eng {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size, Size dimensions,
                            TextHAlign hAlign, TextVAlign vAlign) {
  return make(text, FontLibrary::instance().assetFace(fontFile), size, dimensions, hAlign, vAlign);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& family, float size, Size dimensions,
                                   TextHAlign hAlign, TextVAlign vAlign) {
  return make(text, FontLibrary::instance().systemFace(family), size, dimensions, hAlign, vAlign);
}

Label* Label::make(const std::string& text, const FontFace& face, float size, Size dimensions, TextHAlign hAlign,
                   TextVAlign vAlign) {
  FontLibrary& fonts = FontLibrary::instance();
  // Rounds to whole pixels and keeps at least 1, as the font library refuses sizes of 0 or less:
  // 12.5 becomes 13 and 0.3 becomes 1.
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  FontFace usable = face;
  // Opening here tests the face before a label exists; the font stays cached for the layout.
  if (!fonts.open(usable, px)) usable = fonts.defaultFace();
  if (!fonts.open(usable, px)) return nullptr;
  auto* label = new Label();
  label->text_ = text;
  label->face_ = usable;
  label->size_ = px;
  label->dimensions_ = dimensions;
  label->paint_.fill = {255, 255, 255, 255};
  label->paint_.hAlign = hAlign;
  label->paint_.vAlign = vAlign;
  // Needs the text, face, size and dimensions set above.
  label->relayout();
  label->autorelease();
  return label;
}

void Label::relayout() {
  // A wrap width of 0 stands for no fixed width.
  const int wrap = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : 0;
  layout_ = layoutText(text_, face_, size_, wrap);
  const Size text = layout_.extent();
  // The outline widens both sides: text of 50 by 20 with an outline of 2 measures 54 by 24. A
  // fixed dimension replaces the padded value on its axis.
  const float pad = 2.0f * static_cast<float>(paint_.outlineWidth);
  Size size{text.width + pad, text.height + pad};
  if (dimensions_.width > 0) size.width = dimensions_.width;
  if (dimensions_.height > 0) size.height = dimensions_.height;
  // Without this, empty text would still take up the outline's padding or a line's height.
  if (text_.empty() && dimensions_.width <= 0) size = {0, 0};
  setContentSize(size);
  pictureStale_ = true;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setTextColor(Color4B color) {
  if (color == paint_.fill) return;
  paint_.fill = color;
  pictureStale_ = true;
}

void Label::enableOutline(Color4B color, int width) {
  // Clamping comes before the comparison, so a negative width on a label without outline counts as
  // 0 and not as a change of width.
  width = std::max(width, 0);
  if (color == paint_.outline && width == paint_.outlineWidth) return;
  paint_.outline = color;
  const bool resize = width != paint_.outlineWidth;
  paint_.outlineWidth = width;
  if (resize) relayout();
  // Covers a change of colour alone, which skips relayout().
  pictureStale_ = true;
}

void Label::setDimensions(Size dimensions) {
  if (dimensions == dimensions_) return;
  dimensions_ = dimensions;
  relayout();
}

void Label::setHorizontalAlignment(TextHAlign a) {
  if (a == paint_.hAlign) return;
  paint_.hAlign = a;
  pictureStale_ = true;
}

void Label::setVerticalAlignment(TextVAlign a) {
  if (a == paint_.vAlign) return;
  paint_.vAlign = a;
  pictureStale_ = true;
}

Texture* Label::texture() {
  // Rounds up so that a fractional size does not cut off the last pixel row or column.
  const int w = static_cast<int>(std::ceil(contentSize_.width));
  const int h = static_cast<int>(std::ceil(contentSize_.height));
  if (w <= 0 || h <= 0) return nullptr;
  if (!pictureStale_ && texture_) return texture_.get();
  TextPicture picture = renderText(layout_, paint_, w, h);
  // The stale flag stays set on failure, so the next call tries again.
  if (!picture.surface) return nullptr;
  if (texture_) {
    // Replacing the contents keeps the same Texture object, so pointers from earlier calls still
    // refer to this label's picture.
    texture_->replaceSurface(picture.surface);
  } else {
    texture_ = Texture::createWithSurface(picture.surface, "");
  }
  inkLeft_ = picture.left;
  inkTop_ = picture.top;
  pictureStale_ = false;
  return texture_.get();
}

void Label::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (opacity == 0 || text_.empty()) return;
  Texture* picture = texture();
  if (!picture) return;
  const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
  // The picture may reach past the box on any side; the box stays where it is.
  const float boxTop = std::ceil(contentSize_.height);
  // y points up here, while inkTop_ counts down from the picture's top edge. With a box 20 high,
  // inkTop_ 3 and a picture 26 high, y is 20 + 3 - 26 = -3, so the picture reaches 3 pixels past
  // the box above and below.
  const Rect local{static_cast<float>(-inkLeft_), boxTop + static_cast<float>(inkTop_) - h, w, h};
  // Fill and outline colours are already in the picture; the node's own colour and opacity are
  // passed separately, so changing them needs no new rendering.
  ctx.drawQuad(picture, world, local, {0, 0, w, h}, {color_.r, color_.g, color_.b, opacity});
}

void Label::describe(nlohmann::ordered_json& out) const { out["text"] = text_; }

}  // namespace eng
