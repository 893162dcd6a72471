#include "app/ReplayViewer.h"

#include <ostream>

#include "app/CommandLine.h"
#include "app/ReplaySession.h"
#include "app/ReplayVerifier.h"
#include "app/WindowedRunner.h"
#include "platform/core/Log.h"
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
  auto span = std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  switch (decodeReplay(span, r, error)) {
    case ReplayReadStatus::Ok: return true;
    case ReplayReadStatus::Unreadable: refusal.kind = ReplayVerdict::Kind::Unreadable; break;
    case ReplayReadStatus::OtherVersion: refusal.kind = ReplayVerdict::Kind::OtherVersion; break;
  }
  refusal.reason = path + ": " + (refusal.kind == ReplayVerdict::Kind::Unreadable ? "unreadable: " : "") + error;
  return false;
}
int runReplayWindow(const CommandLine&, const Replay&, std::ostream& out) {
  out << "watching a replay in a window is not available in this build\n";
  return 2;
}
}  // namespace

int runReplayVerify(const CommandLine& cl, std::ostream& out) {
  Replay r;
  ReplayVerdict v;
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
  if (cl.game.headless) {
    VerifyOptions o;
    o.contentDir = cl.game.contentDir;
    o.reportFile = cl.reportFile;
    ReplayVerdict v = verifyReplay(r, o);
    out << verdictLine(v) << "\n";
    return verdictExitCode(v);
  }
  return runReplayWindow(cl, r, out);
}

}  // namespace cr
