#pragma once

#include <functional>
#include <string>

#include "core/scene/node.h"

namespace eng {

class Texture;
class Touch;

// An image button: a normal and a selected picture and a call-back.
class MenuItemImage : public Node {
 public:
  using Callback = std::function<void(MenuItemImage*)>;
  // nullptr when the normal picture cannot be loaded.
  static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback);
  const char* kind() const override { return "MenuItemImage"; }

  bool setNormalImage(const std::string& file);
  bool setSelectedImage(const std::string& file);
  const std::string& normalImage() const { return normalFile_; }
  void setCallback(Callback callback) { callback_ = std::move(callback); }
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  void selected() { selected_ = true; }
  void unselected() { selected_ = false; }
  void activate();

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;
  void describe(nlohmann::ordered_json& out) const override;

 private:
  RefPtr<Texture> normal_, selectedTexture_;
  std::string normalFile_, selectedFile_;
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// Holds image buttons. It claims and swallows a touch only when the touch
// begins on an enabled, visible item of an enabled, visible menu, and fires
// the item when the touch ends over it.
class Menu : public Node {
 public:
  static Menu* create();
  static Menu* createWithItem(MenuItemImage* item);
  bool init() override;
  const char* kind() const override { return "Menu"; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

 private:
  MenuItemImage* itemAt(const Touch* touch) const;
  bool enabled_ = true;
  MenuItemImage* tracked_ = nullptr;
};

}  // namespace eng
