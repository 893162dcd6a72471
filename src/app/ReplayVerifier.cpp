/*
 * Plays a recorded run again without a window and judges whether it gives the same result. The
 * byte overload decodes and hands over to the other, which checks the game version, builds a
 * ReplaySession, loads the level, compares the content digest and then runs the recorded frames
 * until the player has no more. The reproduced lap, the player's divergence text and the number of
 * physics steps used decide between Identical and Different.
 */
#include "app/ReplayVerifier.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ReplaySession.h"
#include "game/ObjectNames.h"
#include "level/TimerManager.h"
#include "platform/core/GameObject.h"
#include "progress/MainLevelManager.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "vehicle/RunReporter.h"

namespace cr {

namespace {
std::mutex g_verifyLock;

// With a null replay the level stays empty and the lap -1; verdictLine() then leaves out the level
// prefix.
ReplayVerdict verdict(ReplayVerdict::Kind k, const Replay* r, std::string reason) {
  ReplayVerdict v;
  v.kind = k;
  if (r) {
    v.level = r->level;
    v.recordedLapMs = r->lapMs;
  }
  v.reason = std::move(reason);
  return v;
}

// The lap the finished run set, -1 when it set none (unfinished, or restarted from a checkpoint).
int lapOf(World& w) {
  GameObject* t = w.find(names::TimerManager);
  auto* timer = t ? t->getComponent<TimerManager>() : nullptr;
  GameObject* s = w.find(names::MainLevelManager);
  auto* store = s ? s->getComponent<MainLevelManager>() : nullptr;
  // A missing timer or an unfinished run gives no lap. A missing store does not void one; only a
  // store that says a checkpoint was used does.
  if (!timer || !timer->IsFinished || (store && store->CheckpointUsed)) return -1;
  // Whole milliseconds, rounded down: 23.4567 s gives 23456.
  return int(std::floor(timer->LapTime * 1000.f));
}
}  // namespace

ReplayVerdict verifyReplay(std::span<const std::uint8_t> bytes, const VerifyOptions& options) {
  Replay r;
  std::string error;
  switch (decodeReplay(bytes, r, error)) {
    case ReplayReadStatus::Ok: break;
    case ReplayReadStatus::Unreadable: return verdict(ReplayVerdict::Kind::Unreadable, nullptr, "unreadable: " + error);
    case ReplayReadStatus::OtherVersion: return verdict(ReplayVerdict::Kind::OtherVersion, nullptr, error);
  }
  return verifyReplay(r, options);
}

ReplayVerdict verifyReplay(const Replay& r, const VerifyOptions& options) {
  using Kind = ReplayVerdict::Kind;
  // Compared before the lock is taken, so a replay of another version neither waits nor creates a
  // folder.
  if (r.gameVersion != programVersion())
    return verdict(Kind::OtherVersion, &r,
                   "recorded with game version " + r.gameVersion + ", this is " + programVersion());
  // Declared before the session, so the lock is released only after the session has destroyed its
  // game and removed its folder.
  std::lock_guard lock(g_verifyLock);
  ReplaySession session(r, options.contentDir, /*headless=*/true);
  if (!session.ok()) return verdict(Kind::Unreadable, &r, session.error());
  Game& game = session.game();
  if (!options.reportFile.empty()) {
    auto reporter = std::make_unique<RunReporter>(options.reportFile);
    // ok() has to be asked here, before the reporter is moved into the game.
    if (!reporter->ok()) return verdict(Kind::Unreadable, &r, "the report file could not be written");
    game.addSystem(std::move(reporter));
  }
  if (!options.recordFile.empty()) {
    // The new recording gets the replay's own seed, ad mode and network state, because the game
    // was started with those.
    ReplayRecorder::Options ro;
    ro.gameVersion = programVersion();
    ro.contentDigest = [&game](const std::string& level) { return game.contentDigest(level); };
    ro.seed = r.seed;
    ro.adMode = r.adMode;
    ro.offline = r.offline;
    ro.keepGhosts = false;
    ro.recordPath = options.recordFile;
    game.addSystem(std::make_unique<ReplayRecorder>(std::move(ro)));
  }
  // Reporter and recorder were added above, so they are already in place when the level loads.
  if (!session.start())
    return verdict(Kind::OtherVersion, &r, "the level " + r.level + " does not load in this content");
  const std::string digest = game.contentDigest(r.level);
  if (digest != r.contentDigest)
    return verdict(Kind::OtherVersion, &r, "recorded on content " + r.contentDigest + ", this content is " + digest);
  ReplayPlayer& player = session.player();
  float dt = 0;
  while (player.nextFrame(dt)) game.frame(dt);
  ReplayVerdict v = verdict(Kind::Identical, &r, "");
  // Read before the extra frames run, so those cannot change the lap that is compared.
  v.reproducedLapMs = lapOf(game.world());
  for (int i = 0; i < options.extraFrames; ++i) game.frame(game.options().fixedFrameTime);
  // The lap is compared first, and -1 equals -1, so a run recorded without a lap can still be
  // Identical. An equal lap is not enough: a divergence text, or 1180 steps used of 1200 recorded,
  // also gives Different.
  if (v.reproducedLapMs != r.lapMs) {
    v.kind = Kind::Different;
    v.reason = player.divergence().empty() ? "the lap differs" : player.divergence();
  } else if (!player.divergence().empty()) {
    v.kind = Kind::Different;
    v.reason = player.divergence();
  } else if (player.stepsUsed() != r.steps.size()) {
    v.kind = Kind::Different;
    v.reason = "the run used " + std::to_string(player.stepsUsed()) + " of " + std::to_string(r.steps.size()) +
               " recorded physics steps";
  }
  return v;
}

std::string verdictLine(const ReplayVerdict& v) {
  auto lap = [](int ms) {
    if (ms < 0) return std::string("no lap");
    char b[32];
    // The remainder is padded to three digits: 5007 gives "5.007 s", not "5.7 s".
    std::snprintf(b, sizeof b, "%d.%03d s", ms / 1000, ms % 1000);
    return std::string(b);
  };
  switch (v.kind) {
    case ReplayVerdict::Kind::Identical:
      return v.level + ": recorded " + lap(v.recordedLapMs) + ", reproduced " + lap(v.reproducedLapMs) + ": identical";
    case ReplayVerdict::Kind::Different:
      return v.level + ": recorded " + lap(v.recordedLapMs) + ", reproduced " + lap(v.reproducedLapMs) +
             ": different (" + v.reason + ")";
    case ReplayVerdict::Kind::Unreadable: return (v.level.empty() ? "" : v.level + ": ") + v.reason;
    case ReplayVerdict::Kind::OtherVersion:
      return (v.level.empty() ? "" : v.level + ": ") + "unverifiable: " + v.reason;
  }
  return v.reason;
}

int verdictExitCode(const ReplayVerdict& v) {
  switch (v.kind) {
    case ReplayVerdict::Kind::Identical: return 0;
    case ReplayVerdict::Kind::Different: return 1;
    default: return 2;
  }
}

}  // namespace cr
