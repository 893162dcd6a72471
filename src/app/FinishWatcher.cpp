/*
 * Asks the device to quit once the level's finish line reports finished and the panel's summary,
 * if the scene has one, is filled.
 */
#include "app/FinishWatcher.h"

#include "game/ObjectNames.h"
#include "level/FinishLine.h"
#include "level/FinishRewardUI.h"
#include "platform/core/GameObject.h"
#include "platform/services/Device.h"

namespace cr {

void FinishWatcher::afterUpdate(World& w) {
  if (_finished) return;
  // The cached pointers are used only at the hierarchy revision they were looked up at.
  if (_revision != w.hierarchyRevision()) {
    GameObject* g = w.find(names::FinishLine);
    _finish = g ? g->getComponent<FinishLine>() : nullptr;
    _revision = w.hierarchyRevision();
  }
  if (!_finish || !_finish->IsFinished) return;
  if (_summaryRevision != w.hierarchyRevision()) {
    // The panel (and its summary) is hidden until the finish's routine opens it.
    _summary = w.findObjectOfType<FinishRewardUI>(true);
    _summaryRevision = w.hierarchyRevision();
  }
  if (_summary && !_summary->filled()) return;
  _finished = true;
  if (Device* d = w.services().device) d->requestQuit();
}

}  // namespace cr
