#pragma once

#include <unordered_map>
#include <vector>

#include "core/actions/action.h"

namespace eng {

// Runs actions on their target nodes. Targets are not owned: a node removes
// its actions when it is destroyed or cleaned up.
class ActionManager {
 public:
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeAllActionsFromTarget(Node* target);
  // Drops every trace of a target (its destructor calls this).
  void forgetTarget(const Node* target);
  void removeActionByTag(int tag, Node* target);
  size_t numberOfRunningActions(const Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;
  // Pauses every target that has actions; returns them.
  std::vector<Node*> pauseAllRunningActions();

  void update(float dt);

 private:
  struct Element {
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
  };
  std::unordered_map<const Node*, Element> targets_;
  std::vector<Node*> order_;  // targets in the order they first got an action
};

}  // namespace eng
