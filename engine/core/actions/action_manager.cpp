/*
 * Keeps a list of actions and a pause flag for each target, and steps the lists once per update().
 * targets_ is for lookup and order_ fixes the stepping order; both must hold the same nodes, so
 * code that adds or drops a target changes both. Callbacks run by an action may add, remove or
 * pause actions, so update() walks copies and looks entries up again. Actions are retained while
 * listed, targets are not.
 */
#include "core/actions/action_manager.h"

#include <algorithm>

#include "core/scene/node.h"

namespace eng {

// paused counts only for a target that has no entry yet; an existing entry keeps its own flag. The
// action starts at once even when paused, so it records the node's values now and not on resuming.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  auto [it, inserted] = targets_.try_emplace(target);
  if (inserted) {
    it->second.paused = paused;
    order_.push_back(target);
  }
  it->second.actions.emplace_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& [target, element] : targets_) {
    auto& list = element.actions;
    auto it = std::find(list.begin(), list.end(), action);
    if (it != list.end()) {
      list.erase(it);
      return;
    }
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  auto it = targets_.find(target);
  // The entry stays, so a pause mark outlives the actions; update() drops it later if it is not
  // paused.
  if (it != targets_.end()) it->second.actions.clear();
}

void ActionManager::forgetTarget(const Node* target) {
  targets_.erase(target);
  std::erase(order_, target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  auto& list = it->second.actions;
  // Removes the first match only. kInvalidTag matches an action that was never given a tag.
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& a) { return a->getTag() == tag; });
  if (found != list.end()) list.erase(found);
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.actions.size();
}

// Makes an entry even for a target without actions, so that actions added later are held until
// resumeTarget().
void ActionManager::pauseTarget(Node* target) {
  auto [it, inserted] = targets_.try_emplace(target);
  if (inserted) order_.push_back(target);
  it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  auto it = targets_.find(target);
  return it != targets_.end() && it->second.paused;
}

std::vector<Node*> ActionManager::pauseAllRunningActions() {
  std::vector<Node*> paused;
  for (Node* target : order_) {
    auto& element = targets_[target];
    // Targets already paused are left out of the result, so resuming the returned list does not
    // wake those paused for another reason.
    if (!element.paused && !element.actions.empty()) {
      element.paused = true;
      paused.push_back(target);
    }
  }
  return paused;
}

void ActionManager::update(float dt) {
  // Snapshot: actions added during this update start stepping next frame.
  std::vector<Node*> targets = order_;
  for (Node* target : targets) {
    auto it = targets_.find(target);
    if (it == targets_.end() || it->second.paused || it->second.actions.empty()) continue;
    RefPtr<Node> keepTarget(target);  // a callback may remove the node from its parent
    // The copy stays valid when a callback edits the real list, and its references keep an action
    // alive through its own step.
    std::vector<RefPtr<Action>> actions = it->second.actions;
    for (auto& action : actions) {
      auto current = targets_.find(target);
      // A callback that pauses or forgets the target also holds back its remaining actions in this
      // frame.
      if (current == targets_.end() || current->second.paused) break;
      auto& list = current->second.actions;
      if (std::find(list.begin(), list.end(), action) == list.end()) continue;  // removed meanwhile
      action->step(dt);
      if (action->isDone()) {
        auto& after = targets_[target].actions;
        auto pos = std::find(after.begin(), after.end(), action);
        // An action removed during its own step is no longer listed and so is not stopped.
        if (pos != after.end()) {
          after.erase(pos);
          action->stop();
        }
      }
    }
  }
  // Forget targets that have neither actions nor a pause mark.
  std::erase_if(order_, [&](Node* t) {
    auto it = targets_.find(t);
    if (it == targets_.end()) return true;
    if (it->second.actions.empty() && !it->second.paused) {
      // The map entry goes together with the node's place in order_, which keeps the two in step.
      targets_.erase(it);
      return true;
    }
    return false;
  });
}

}  // namespace eng
