#include "online/GPGSManager.h"

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "online/CloudSaveString.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/Device.h"
#include "platform/services/Prefs.h"
#include "progress/MainLevelManager.h"
#include "progress/SaveConfirmationDate.h"

namespace cr {

namespace {

// Used for both writing and reading the cloud string, so the two agree on the decimal separator
// while the culture stays the same.
const Culture& cultureOf(World& w) {
  const Culture* c = w.services().culture;
  return c ? *c : Culture::invariant();
}

DateTime nowLocal(World& w) {
  const Clock* clock = w.services().clock;
  return clock ? clock->nowLocal() : SystemClock().nowLocal();
}

// Panels are optional: one not set in the scene is skipped.
void setActive(GameObject* panel, bool on) {
  if (panel) panel->setActive(on);
}

}  // namespace

// The wrapper holds only a weak reference to _alive, which dies with the component; lock() then
// fails and `f`, with its raw `this`, is not called. Nothing else may keep a shared copy of
// _alive, or the test would pass too long. The definition has to stand above its first use,
// because its return type is deduced.
template <class F>
auto GPGSManager::whileAlive(F f) {
  return [alive = std::weak_ptr<char>(_alive), f = std::move(f)](auto&&... args) {
    if (alive.lock()) f(std::forward<decltype(args)>(args)...);
  };
}

GameServices* GPGSManager::services(const char* step) const {
  GameServices* gs = world().services().gameServices;
  if (!gs) log::error(std::string("GPGSManager: no game-services platform for ") + step);
  return gs;
}

void GPGSManager::start() {
  // Set on each start, so a scene value does not count and each component has one retry.
  _amountOfAuthetincationManualy = 1;
  GameObject* store = world().find(names::MainLevelManager);
  _mainLevelManager = store ? store->getComponent<MainLevelManager>() : nullptr;
  if (!_mainLevelManager) return log::error("GPGSManager: no MainLevelManager to sign in for");
  if (!_mainLevelManager->FirstStart) return;  // this run has signed in, or is still trying
  GameServices* gs = services("the silent sign-in");
  if (!gs) return;
  gs->authenticate(true, whileAlive([this](SignInStatus s) { ProcessAuthentication(s); }));
  gs->activate();
}

void GPGSManager::ProcessAuthentication(SignInStatus status) {
  if (status == SignInStatus::Success) {
    log::info("Play Game Service Works");
    if (_mainLevelManager) _mainLevelManager->FirstStart = false;
    return;
  }
  // An offline start is normal: the line is for the log file, not a fault shown on the terminal.
  log::info("Play Game Service Not workking at all!!!!");
  // Without a network, or with the retry used, FirstStart stays set: the next GPGSManager of this
  // run (the next scene's) tries the silent sign-in again.
  Network* net = world().services().network;
  if (!net || !net->reachable()) return;
  if (_amountOfAuthetincationManualy <= 0) return;
  GameServices* gs = services("the interactive sign-in");
  if (!gs) return;
  --_amountOfAuthetincationManualy;
  gs->authenticate(false, whileAlive([this](SignInStatus s) { ProcessAuthentication(s); }));
  gs->activate();
  if (_mainLevelManager) _mainLevelManager->FirstStart = false;
}

// The answer takes the same path as the silent sign-in, so a failure here can still use up the
// automatic retry.
void GPGSManager::LoginBtnClicked() {
  if (GameServices* gs = services("the sign-in button"))
    gs->authenticate(false, whileAlive([this](SignInStatus s) { ProcessAuthentication(s); }));
}

void GPGSManager::OpenSave(bool saving) {
  log::info("Open Save Pressed");
  GameServices* gs = world().services().gameServices;
  if (!gs || !gs->isAuthenticated()) return;
  // Must be set before the request, since SaveGameOpen reads it in a later frame to choose between
  // saving and loading.
  isSaving = saving;
  gs->openSnapshot(kCloudSnapshotName,
                   whileAlive([this](SnapshotStatus s, SnapshotHandle h) { SaveGameOpen(s, std::move(h)); }));
}

void GPGSManager::SaveGameOpen(SnapshotStatus status, SnapshotHandle metadata) {
  if (status != SnapshotStatus::Success) return;
  GameServices* gs = services("the snapshot");
  if (!gs) return;
  if (!isSaving) {
    gs->readSnapshot(metadata, whileAlive([this](SnapshotStatus s, std::vector<uint8_t> bytes) {
                       LoadCallBack(s, std::move(bytes));
                     }));
    return;
  }
  // Without a store the string would be empty, and committing it would wipe the cloud copy.
  if (!_mainLevelManager) return log::error("GPGSManager: no MainLevelManager to save to the cloud");
  const std::string text = GetSaveString();
  std::vector<uint8_t> bytes(text.begin(), text.end());  // the string is 7-bit ASCII
  const std::string description = "Game Updated at: " + cultureOf(world()).formatDateTime(nowLocal(world()));
  gs->commitSnapshot(metadata, description, std::move(bytes),
                     whileAlive([this](SnapshotStatus s, SnapshotHandle h) { SaveCallBack(s, std::move(h)); }));
}

std::string GPGSManager::GetSaveString() {
  if (!_mainLevelManager) {
    log::error("GPGSManager: no MainLevelManager to build the cloud save string from");
    return {};
  }
  return buildCloudSaveString(_mainLevelManager->toPlayerData(), cultureOf(world()));
}

void GPGSManager::SaveCallBack(SnapshotStatus status, SnapshotHandle /*metadata*/) {
  if (status != SnapshotStatus::Success) {
    log::warning("Failed to save to Cloud");
    setActive(_failurePanel, true);
    return;
  }
  log::info("Successfully saved to the cloud");
  if (Preferences* prefs = world().services().prefs) {
    prefs->setString(keys::LastSaveDate, cultureOf(world()).formatDateTime(nowLocal(world()), kLastSaveDatePattern));
    refreshSaveDateLabels();
  } else {
    log::error("GPGSManager: no preference store for the last save date");
  }
  setActive(_waitingPanel, false);
  setActive(_successPanel, true);
}

void GPGSManager::LoadCallBack(SnapshotStatus status, std::vector<uint8_t> bytes) {
  if (status != SnapshotStatus::Success) return showFailureAfterRead();
  // The view is valid only while `bytes` lives; decodeCloudBytes returns its own string.
  LoadSavedString(decodeCloudBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

void GPGSManager::LoadSavedString(const std::string& cloudData) {
  if (!_mainLevelManager) return log::error("GPGSManager: no MainLevelManager to load the cloud save into");
  PlayerData loaded = _mainLevelManager->toPlayerData();
  // The parser replaces `loaded` only when every piece it reads parses and holds a value the game
  // can hold (its log line says why not); the store is untouched until then.
  if (!parseCloudProgress(cloudData, cultureOf(world()), loaded)) return showFailureAfterRead();
  _mainLevelManager->takeOver(loaded);
  world().loadScene(std::string(names::MainMenuScene));
}

void GPGSManager::showFailureAfterRead() {
  setActive(_waitingPanel, false);
  setActive(_failurePanel, true);
}

// The last-save labels read the key when they are enabled; an enabled one is switched off and on
// so it shows the save just made.
void GPGSManager::refreshSaveDateLabels() {
  for (SaveConfirmationDate* label : world().findObjectsOfType<SaveConfirmationDate>()) {
    // A disabled label must stay disabled; it reads the new date when it is next enabled.
    if (!label->enabled()) continue;
    label->setEnabled(false);
    label->setEnabled(true);
  }
}

}  // namespace cr
