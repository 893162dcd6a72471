#pragma once
// Sign-in to the game-services platform and the cloud copy of the progress. Before its first
// frame it signs in silently, once per run of the app (the progress store's FirstStart says
// whether this run still has to); a failed sign-in may be followed by one interactive attempt per
// component while a network is reachable. The cloud-save panel's buttons call LoginBtnClicked and
// OpenSave; the snapshot "MyFileName" holds the cloud save string (online/CloudSaveString.h).
//
// Panels: the scene's buttons show _waitingPanel when a request begins; this component only hides
// it, and shows _successPanel after a save, _failurePanel after a failed save or read (a download
// that does not parse counts as a failed read). A successful load replaces the progress store's
// fields and loads "MainMenu1"; it writes no save file (the next save of the store does).
//
// Platform answers arrive in later frames (GameServices::poll); an answer that arrives after
// this component is destroyed is dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/GameServices.h"

namespace cr {

class GameObject;
class MainLevelManager;

inline constexpr const char* kCloudSnapshotName = "MyFileName";
inline constexpr const char* kLastSaveDatePattern = "dd/MM/yyyy hh:mm tt";

class GPGSManager : public Component {
 public:
  GameObject* _waitingPanel = nullptr;  // only ever hidden here
  GameObject* _successPanel = nullptr;
  GameObject* _failurePanel = nullptr;
  int32_t _amountOfAuthetincationManualy = 0;  // interactive retries left after a failed sign-in
  MainLevelManager* _mainLevelManager = nullptr;
  bool isSaving = false;  // mode of the latest OpenSave: true save, false load

  void start() override;

  // Interactive sign-in, whatever the retry counter says; no activation.
  void LoginBtnClicked();
  // true: the progress to the cloud; false: the cloud copy into the progress store. Signed out:
  // nothing but the log line.
  void OpenSave(bool saving);
  // The cloud save string of the current progress; empty without a progress store.
  std::string GetSaveString();

 private:
  void ProcessAuthentication(SignInStatus status);
  void SaveGameOpen(SnapshotStatus status, SnapshotHandle metadata);
  void LoadCallBack(SnapshotStatus status, std::vector<uint8_t> bytes);
  void SaveCallBack(SnapshotStatus status, SnapshotHandle metadata);
  void LoadSavedString(const std::string& cloudData);

  GameServices* services(const char* step) const;
  void showFailureAfterRead();
  void refreshSaveDateLabels();
  // `f` wrapped so that it does nothing once this component is gone.
  template <class F>
  auto whileAlive(F f);

  std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

}  // namespace cr
