#include "platform/services/GameServices.h"

namespace cr {

void RecordingGameServices::authenticate(bool silent, std::function<void(SignInStatus)> done) {
  ++signInRequests;
  silentLast = silent;
  SignInStatus s = nextSignIn;
  _pending.push_back([this, s, done] {
    _signedIn = s == SignInStatus::Success;
    if (done) done(s);
  });
}

void RecordingGameServices::reportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) {
  reports.push_back({score, boardId});
  if (done) _pending.push_back([done, this] { done(_signedIn); });
}

void RecordingGameServices::openSnapshot(const std::string& name,
                                         std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  SnapshotStatus s = _signedIn ? nextSnapshotStatus : SnapshotStatus::AuthenticationError;
  _pending.push_back([=, this] { done(s, SnapshotHandle{name, descriptions[name], s == SnapshotStatus::Success}); });
}

void RecordingGameServices::readSnapshot(const SnapshotHandle& h,
                                         std::function<void(SnapshotStatus, std::vector<uint8_t>)> done) {
  SnapshotStatus s = h.valid ? nextSnapshotStatus : SnapshotStatus::BadInputError;
  _pending.push_back([=, this] { done(s, s == SnapshotStatus::Success ? snapshots[h.name] : std::vector<uint8_t>{}); });
}

void RecordingGameServices::commitSnapshot(const SnapshotHandle& h, const std::string& description,
                                           std::vector<uint8_t> bytes,
                                           std::function<void(SnapshotStatus, SnapshotHandle)> done) {
  SnapshotStatus s = h.valid ? nextSnapshotStatus : SnapshotStatus::BadInputError;
  _pending.push_back([=, this] {
    if (s == SnapshotStatus::Success) {
      snapshots[h.name] = bytes;
      descriptions[h.name] = description;
    }
    done(s, SnapshotHandle{h.name, description, h.valid});
  });
}

void RecordingGameServices::poll() {
  std::vector<std::function<void()>> now;
  now.swap(_pending);
  for (auto& f : now) f();
}

}  // namespace cr
