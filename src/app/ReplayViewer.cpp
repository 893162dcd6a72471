/*
 * Carries out the two replay commands: a one-line verdict on a file, or playing its run again.
 * Both start with readReplay(), which on failure fills a verdict that is printed like any other.
 * Without a window the viewer is a verification that can also write a report and a new recording.
 * With one, a callback per window frame turns real time into a budget of recorded time and spends
 * it in the recording's own frame times.
 */
#include "app/ReplayViewer.h"

#include <algorithm>
#include <ostream>

#include "app/CommandLine.h"
#include "app/ReplaySession.h"
#include "app/ReplayVerifier.h"
#include "app/WindowedRunner.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/services/Files.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayPlayer.h"
#include "vehicle/RunReporter.h"

namespace cr {

namespace {
// The file's replay, or the verdict that refuses it.
bool readReplay(const std::string& path, Replay& r, ReplayVerdict& refusal) {
  std::string error;
  auto bytes = readFile(path, kMaxReplayFileBytes, &error);
  if (!bytes) {
    refusal.kind = ReplayVerdict::Kind::Unreadable;
    refusal.reason = path + ": " + error;
    return false;
  }
  // Only a view of the bytes; the string behind it lives until decoding is done.
  auto span = std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  switch (decodeReplay(span, r, error)) {
    case ReplayReadStatus::Ok: return true;
    case ReplayReadStatus::Unreadable: refusal.kind = ReplayVerdict::Kind::Unreadable; break;
    case ReplayReadStatus::OtherVersion: refusal.kind = ReplayVerdict::Kind::OtherVersion; break;
  }
  // Only the Unreadable reason gets its prefix here; verdictLine() puts "unverifiable: " before
  // the OtherVersion one.
  refusal.reason = path + ": " + (refusal.kind == ReplayVerdict::Kind::Unreadable ? "unreadable: " : "") + error;
  return false;
}
// The speeds the viewer steps through with - and +.
constexpr float kSpeeds[] = {0.25f, 0.5f, 1.f, 2.f, 4.f};
// An index into kSpeeds: entry 2 is 1x.
constexpr int kNormalSpeed = 2;

int runReplayWindow(const CommandLine& cl, const Replay& r, std::ostream& out) {
  ReplaySession session(r, cl.game.contentDir, /*headless=*/false);
  if (!session.ok()) {
    out << r.level << ": " << session.error() << "\n";
    return 2;
  }
  Game& game = session.game();
  ReplayPlayer& player = session.player();
  int speed = kNormalSpeed;
  bool paused = false;
  double budget = 0;  // recorded real seconds the viewer may run now
  WindowedOptions wo;
  wo.fullscreen = cl.fullscreen;
  // The height counts only when a width was given; otherwise both keep the defaults.
  if (cl.windowWidth > 0) {
    wo.width = cl.windowWidth;
    wo.height = cl.windowHeight;
  }
  wo.frames = cl.frames;
  // Captures this function's locals by reference, so it may only be called while runReplayWindow()
  // is running.
  wo.driver = [&](float realDt, const std::vector<std::string>& keys) {
    // The speed stops at the ends of kSpeeds; the 4 below is its last index and has to follow the
    // table's length.
    for (const std::string& k : keys) {
      if (k == "space" || k == "p") paused = !paused;
      else if (k == "-" || k == "keypad -") speed = std::max(0, speed - 1);
      else if (k == "=" || k == "+" || k == "keypad +") speed = std::min(4, speed + 1);
      else if (k == "backspace" || k == "r") {
        session.restart();
        // Time saved up before the restart must not be spent on the new run's first frames.
        budget = 0;
      }
    }
    if (!paused) budget += double(realDt) * kSpeeds[speed];
    // The recording's own frame times, as many as the speed allows; at its end (or paused) the
    // scene stays on screen.
    bool ran = false;
    float dt = 0;
    // With recorded frames of 16 ms and a window frame of 16 ms, 2x adds 32 ms and runs two of
    // them; 1/4x adds 4 ms, so one runs at every fourth call. What is left over carries into the
    // next call.
    while (player.nextFrame(dt) && budget >= dt) {
      budget -= dt;
      game.frame(dt);
      ran = true;
    }
    // At the end of the recording the budget is dropped, so it does not grow while the last scene
    // is shown.
    if (!player.nextFrame(dt)) budget = 0;
    // No recorded frame was due, so the scene is drawn again without advancing the simulation.
    if (!ran)
      if (auto* render = game.world().system<RenderSystem>()) render->render(game.world());
  };
  WindowedRunner window(game, wo);
  if (!window.open()) return 1;
  if (!session.start()) {
    out << r.level << ": the level does not load in this content\n";
    return 2;
  }
  out << r.level << ": watching a run of " << (r.lapMs >= 0 ? std::to_string(r.lapMs) + " ms" : std::string("no lap"))
      << " (Space pauses, - and + change the speed, Backspace starts over)\n";
  return window.run();
}
}  // namespace

int runReplayVerify(const CommandLine& cl, std::ostream& out) {
  Replay r;
  ReplayVerdict v;
  // When reading fails, v already holds the refusal and goes straight to the output below.
  if (readReplay(cl.verifyFile, r, v)) {
    // The one line is the command's answer; the game's own log lines stay in the log file.
    log::setQuiet(true);
    VerifyOptions o;
    o.contentDir = cl.game.contentDir;
    o.reportFile = cl.reportFile;
    v = verifyReplay(r, o);
    log::setQuiet(false);
  }
  out << verdictLine(v) << "\n";
  return verdictExitCode(v);
}

int runReplayViewer(const CommandLine& cl, std::ostream& out) {
  Replay r;
  ReplayVerdict refusal;
  if (!readReplay(cl.replayFile, r, refusal)) {
    out << verdictLine(refusal) << "\n";
    return 2;
  }
  // The same check as `replay verify`, but the log is not silenced and the run can be recorded
  // again.
  if (cl.game.headless) {
    VerifyOptions o;
    o.contentDir = cl.game.contentDir;
    o.reportFile = cl.reportFile;
    o.recordFile = cl.recordFile;
    ReplayVerdict v = verifyReplay(r, o);
    out << verdictLine(v) << "\n";
    return verdictExitCode(v);
  }
  return runReplayWindow(cl, r, out);
}

}  // namespace cr
