/*
 * Draws image buttons and turns touches into presses on them. A menu registers one swallowing
 * listener; its began handler picks the item under the touch and remembers it in tracked_, moves
 * switch that item's highlight, and the end fires it if the touch is still over it. Items only
 * hold state and a call-back and do no touch handling themselves.
 */
#include "core/scene/menu.h"

#include <nlohmann/json.hpp>

#include "core/director/director.h"
#include "core/input/event_dispatcher.h"
#include "render/render_context.h"
#include "render/texture.h"

namespace eng {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
  auto* item = new MenuItemImage();
  // Handed to the autorelease pool before loading, so the early return below leaks nothing.
  item->autorelease();
  if (!item->setNormalImage(normal)) return nullptr;
  // The result is ignored: if the selected picture fails to load, draw falls back to the normal
  // one.
  item->setSelectedImage(selected.empty() ? normal : selected);
  item->callback_ = std::move(callback);
  return item;
}

// On failure the old picture and size stay. On success the content size becomes the picture's
// pixel size, which also sets the touch area.
bool MenuItemImage::setNormalImage(const std::string& file) {
  Texture* t = TextureCache::instance().load(file);
  if (!t) return false;
  normal_ = t;
  normalFile_ = file;
  setContentSize({static_cast<float>(t->width()), static_cast<float>(t->height())});
  return true;
}

bool MenuItemImage::setSelectedImage(const std::string& file) {
  Texture* t = TextureCache::instance().load(file);
  if (!t) return false;
  selectedTexture_ = t;
  selectedFile_ = file;
  return true;
}

void MenuItemImage::activate() {
  if (!enabled_ || !callback_) return;
  // The call-back may remove this item from its menu; the reference keeps the item and its
  // callback_ alive until the call returns.
  RefPtr<MenuItemImage> keep(this);
  callback_(this);
}

void MenuItemImage::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  Texture* t = (selected_ && selectedTexture_) ? selectedTexture_.get() : normal_.get();
  if (!t || opacity == 0) return;
  const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  // The whole picture is stretched over the content size, so a 110x44 selected picture on a 100x40
  // item is drawn at 100x40.
  ctx.drawQuad(t, world, {0, 0, contentSize_.width, contentSize_.height}, {0, 0, w, h},
               {color_.r, color_.g, color_.b, opacity});
}

void MenuItemImage::describe(nlohmann::ordered_json& out) const {
  if (!normalFile_.empty()) out["file"] = normalFile_;
}

Menu* Menu::create() {
  auto* menu = new Menu();
  menu->init();
  menu->autorelease();
  return menu;
}

Menu* Menu::createWithItem(MenuItemImage* item) {
  Menu* menu = create();
  if (item) menu->addChild(item);
  return menu;
}

bool Menu::init() {
  // With the anchor ignored, the position places the menu's origin. In a 1024x768 window the
  // origin lies at (512, 384), so an item at (0, 0) appears in the centre.
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  Size win = Director::instance().getWinSize();
  setContentSize(win);
  // Centred on the window until placed; items keep their own positions.
  setPosition(win.width / 2, win.height / 2);
  setCascadeOpacityEnabled(true);
  auto* listener = TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    if (!enabled_) return false;
    // The dispatcher does not test visibility, so a hidden ancestor has to be found here.
    for (const Node* n = this; n; n = n->getParent()) {
      if (!n->isVisible()) return false;
    }
    tracked_ = itemAt(touch);
    if (!tracked_) return false;
    tracked_->selected();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    MenuItemImage* over = itemAt(touch);
    // Sliding off drops the highlight and sliding back restores it; sliding onto another item
    // never switches to that item.
    if (tracked_) over == tracked_ ? tracked_->selected() : tracked_->unselected();
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    MenuItemImage* item = tracked_;
    tracked_ = nullptr;
    if (!item) return;
    item->unselected();
    // Comes last, after tracked_ and the highlight are reset, because the call-back may change or
    // remove the menu.
    if (enabled_ && itemAt(touch) == item) item->activate();
  };
  listener->onTouchCancelled = [this](Touch*, Event*) {
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
  };
  addTouchListener(listener);
  return true;
}

// The touch is brought into the menu's space, where the items' bounding boxes lie. Walking the
// drawing order backwards lets the topmost of overlapping items win.
MenuItemImage* Menu::itemAt(const Touch* touch) const {
  Vec2 local = convertToNodeSpace(touch->getLocation());
  auto children = sortedChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItemImage*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(local)) return item;
  }
  return nullptr;
}

}  // namespace eng
