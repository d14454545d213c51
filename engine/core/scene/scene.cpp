/*
 * Builds window-sized scenes and layers, runs the hand-over between two scenes, and draws node
 * trees. A transition takes the running scene as the outgoing one when it is initialised, enters
 * the incoming one in onEnter(), swaps their visibility in hideOutShowIn(), and hands the incoming
 * scene to the Director in finish(). Its onExit() shuts down the outgoing scene and turns input
 * back on. Drawing goes through drawTree(), which flattens a tree with visitTree() and calls
 * draw() on the nodes in that order.
 */
#include "core/scene/scene.h"

#include "base/trace.h"
#include "core/director/director.h"
#include "core/input/event_dispatcher.h"
#include "core/scene/visit.h"
#include "render/render_context.h"

namespace eng {

Scene* Scene::create() {
  auto* scene = new Scene();
  scene->init();
  scene->autorelease();
  return scene;
}

bool Scene::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::instance().getWinSize());
  return true;
}

std::string Scene::sceneName() const {
  // Returns on the first pass, so the first child names the scene; a scene without children falls
  // back to its own kind().
  for (const auto& child : getChildren()) return child->kind();
  return kind();
}

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
  auto* t = new TransitionScene();
  t->initWithDuration(duration, incoming);
  t->autorelease();
  return t;
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
  Scene::init();
  duration_ = duration;
  in_ = incoming;
  // Taken now, so the transition must be initialised while the outgoing scene is still the running
  // one.
  out_ = Director::instance().getRunningScene();
  return incoming != nullptr;
}

std::string TransitionScene::sceneName() const { return in_ ? in_->sceneName() : kind(); }

void TransitionScene::onEnter() {
  Scene::onEnter();
  Director::instance().eventDispatcher().setEnabled(false);
  Trace::instance().emit("transition", {{"phase", "start"}, {"to", sceneName()}});
  if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionScene::onExit() {
  Scene::onExit();
  Director::instance().eventDispatcher().setEnabled(true);
  if (out_) {
    // A scene that has already exited must not exit twice, but it still gets its cleanup.
    if (out_->isRunning()) out_->onExit();
    out_->cleanup();
  }
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  out_ = nullptr;
}

void TransitionScene::hideOutShowIn() {
  if (in_) in_->setVisible(true);
  if (out_) out_->setVisible(false);
  Trace::instance().emit("transition", {{"phase", "swap"}, {"to", sceneName()}});
}

void TransitionScene::finish() {
  // Repeated calls must not replace the scene or trace the end again.
  if (finished_) return;
  finished_ = true;
  if (in_) in_->setVisible(true);
  // Undoes hideOutShowIn(), so an outgoing scene that someone keeps for later is not left hidden.
  if (out_) out_->setVisible(true);
  Trace::instance().emit("transition", {{"phase", "end"}, {"to", sceneName()}});
  Director::instance().replaceScene(in_.get());
}

void TransitionScene::draw(RenderContext& ctx, const Affine& world, uint8_t) {
  // The two scenes under the transition's own children.
  if (out_ && out_->isVisible()) drawTree(out_.get(), ctx, world);
  if (in_ && in_->isVisible()) drawTree(in_.get(), ctx, world);
  // While the incoming scene is hidden its pictures go to the window a few
  // each frame, so that the frame that shows it does not carry them all.
  if (in_ && !in_->isVisible() && ctx.uploadsAhead()) {
    RenderContext ahead(ctx.device(), Director::instance().getWinSize());
    ahead.setUploadOnly(kUploadAheadBytes);
    // visitTree() leaves hidden subtrees out, so the scene is made visible for this upload-only
    // pass and hidden again before draw() returns.
    in_->setVisible(true);
    drawTree(in_.get(), ahead, world);
    in_->setVisible(false);
  }
}

Layer* Layer::create() {
  auto* layer = new Layer();
  layer->init();
  layer->autorelease();
  return layer;
}

bool Layer::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::instance().getWinSize());
  return true;
}

void drawTree(Node* root, RenderContext& ctx, const Affine& base) {
  for (const VisitItem& item : visitTree(root, base, false)) {
    // A context with an upload budget can end the walk early; the nodes after that point are not
    // drawn in this call.
    if (ctx.budgetSpent()) return;
    item.node->draw(ctx, item.world, item.opacity);
  }
}

}  // namespace eng
