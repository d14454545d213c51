#pragma once

#include <string>

#include "base/ref.h"
#include "core/scene/node.h"
#include "render/texture.h"
#include "text/text_layout.h"

namespace eng {

// A text node. The font is a TrueType file among the assets or an installed
// family; the content size comes from the glyphs' real metrics (plus the
// outline on each side), or is the fixed dimensions when these are set, in
// which case the text wraps within their width and is aligned inside them.
// The picture is made when the label is first drawn after a change, so a
// label that is never drawn costs only its measuring.
class Label : public Node {
 public:
  // nullptr only when no font at all can be opened; a font file that cannot
  // be opened logs a line and the default font stands in.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                              Size dimensions = {0, 0}, TextHAlign hAlign = TextHAlign::Left,
                              TextVAlign vAlign = TextVAlign::Top);
  static Label* createWithSystemFont(const std::string& text, const std::string& family, float size,
                                     Size dimensions = {0, 0}, TextHAlign hAlign = TextHAlign::Left,
                                     TextVAlign vAlign = TextVAlign::Top);
  const char* kind() const override { return "Label"; }

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setTextColor(Color4B color);
  Color4B getTextColor() const { return paint_.fill; }
  // Strokes every glyph by width pixels in the colour, under the fill; a
  // width of 0 or less removes it.
  void enableOutline(Color4B color, int width);
  int getOutlineSize() const { return paint_.outlineWidth; }
  // {0, 0}: the size follows the text. A height of 0 with a width: the text
  // wraps within the width and the height follows it.
  void setDimensions(Size dimensions);
  Size getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextHAlign a);
  void setVerticalAlignment(TextVAlign a);
  TextHAlign getHorizontalAlignment() const { return paint_.hAlign; }
  TextVAlign getVerticalAlignment() const { return paint_.vAlign; }
  const FontFace& fontFace() const { return face_; }
  int fontSize() const { return size_; }

  // The current layout (lines and runs); the picture, made now if needed. The
  // picture holds all the ink, which may reach past the content size: the
  // box's top-left corner lies at inkOrigin() within it.
  const TextLayout& layout() const { return layout_; }
  Texture* texture();
  Vec2 inkOrigin() const { return {static_cast<float>(inkLeft_), static_cast<float>(inkTop_)}; }

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;
  void describe(nlohmann::ordered_json& out) const override;

 private:
  Label() = default;
  static Label* make(const std::string& text, const FontFace& face, float size, Size dimensions, TextHAlign hAlign,
                     TextVAlign vAlign);
  void relayout();

  std::string text_;
  FontFace face_;
  int size_ = 12;
  Size dimensions_;
  TextPaint paint_;
  TextLayout layout_;
  RefPtr<Texture> texture_;
  int inkLeft_ = 0, inkTop_ = 0;
  bool pictureStale_ = true;
};

}  // namespace eng
