/*
 * Runs PermissionsManager in an engine whose permission service is a recording double, then
 * compares what was checked, asked and logged. The table of cases covers the automatic request at
 * start: states go in before the frames run, answers come back from the request. The last test
 * covers the coroutine form, which asks for one kind and waits for its grant before it goes on to
 * the next.
 */
#include "capture/permissions_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/capture_log_sink.h"
#include "support/recording_permissions.h"

namespace {

using platform::PermissionStatus;
const std::string kCamera = "android.permission.CAMERA";
const std::string kMicrophone = "android.permission.RECORD_AUDIO";
const std::string kLocation = "android.permission.ACCESS_FINE_LOCATION";
const std::string kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

struct Wanted {
  bool camera = false, microphone = false, location = false, storage = false;
};

struct Case {
  const char* what;
  Wanted wanted;
  // A permission left out of this map counts as not granted: with an empty map and all four
  // wanted, all four are asked for.
  std::map<std::string, PermissionStatus> states;
  std::map<std::string, PermissionStatus> answers;
  // One inner list stands for one request. {{kCamera, kMicrophone}} is a single request for two
  // permissions, while {{kCamera}, {kMicrophone}} would be two requests.
  std::vector<std::vector<std::string>> expectedRequests;
  std::vector<std::string> expectedLines;
};

class PermissionsManagerTest : public ::testing::TestWithParam<Case> {
 protected:
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  // Declared before the engine, which keeps its address, so that it is destroyed after the engine.
  platform::RecordingPermissions permissions;
  engine::Engine engine{{.permissions = &permissions}};
};

TEST_P(PermissionsManagerTest, AsksOnceAtStartForWhatIsWantedAndNotGranted) {
  const Case& c = GetParam();
  permissions.states = c.states;
  permissions.answersOnRequest = c.answers;
  auto* manager = engine.CreateGameObject("permissions").AddComponent<PermissionsManager>();
  // The flags are set after AddComponent but before the first frame, because the manager reads
  // them when it starts.
  manager->useCamera = c.wanted.camera;
  manager->useMicrophone = c.wanted.microphone;
  manager->useLocation = c.wanted.location;
  manager->useExtStorage = c.wanted.storage;
  // Three frames rather than one, so that a query or request repeated in a later frame would
  // lengthen the recorded lists.
  engine.RunFrames(3);

  // Every start queries all four, whether wanted or not, microphone first.
  EXPECT_EQ(permissions.checks,
            (std::vector<std::string>{kMicrophone, kCamera, kLocation, kStorage}));
  EXPECT_EQ(permissions.requests, c.expectedRequests);
  EXPECT_EQ(log->Messages(platform::LogLevel::Info), c.expectedLines);
}

const PermissionStatus G = PermissionStatus::Granted, D = PermissionStatus::Denied;

// The last argument makes the test name out of the text in `what`, so those texts must be unique
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PermissionsManagerTest,
    ::testing::Values(
        Case{"NothingWanted", {}, {}, {}, {}, {}},
        Case{"CameraGrantedMicrophoneNot",
             {.camera = true, .microphone = true},
             {{kCamera, G}},
             {{kCamera, G}, {kMicrophone, D}},
             {{kCamera, kMicrophone}},
             {"We have permission to access!Granted", "Permission state: Denied"}},
        Case{"AllWantedAlreadyGranted",
             {.camera = true, .microphone = true, .location = true, .storage = true},
             {{kCamera, G}, {kMicrophone, G}, {kLocation, G}, {kStorage, G}},
             {},
             {},
             {}},
        Case{"OnlyStorageRefused",
             {.storage = true},
             {},
             {{kStorage, D}},
             {{kStorage}},
             {"Permission state: Denied"}},
        Case{
            "UnwantedMissingPermissionsDoNotAsk", {.location = true}, {{kLocation, G}}, {}, {}, {}},
        Case{"AllInOneRequestInOrder",
             {.camera = true, .microphone = true, .location = true, .storage = true},
             {},
             {{kCamera, G},
              {kMicrophone, G},
              {kLocation, PermissionStatus::ShouldAsk},
              {kStorage, G}},
             {{kCamera, kMicrophone, kLocation, kStorage}},
             {"We have permission to access!Granted", "We have permission to access!Granted",
              "Permission state: ShouldAsk", "We have permission to access!Granted"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PermissionsManagerKindsTest, TheKindByKindFormWaitsForEachGrantInTurn) {
  platform::RecordingPermissions permissions;
  engine::Engine engine{{.permissions = &permissions}};
  auto* manager = engine.CreateGameObject("permissions").AddComponent<PermissionsManager>();
  manager->useCamera = true;
  manager->useMicrophone = true;
  permissions.states = {{kCamera, G}, {kMicrophone, G}};  // nothing to ask at start
  engine.RunFrames(1);
  // Dropping the grants makes both kinds missing again, now that the start is over.
  permissions.states.clear();
  permissions.requests.clear();

  bool ended = false;
  // The manager and the flag are passed as parameters, not captured: the closure is a temporary
  // that dies with this statement, while the coroutine keeps its parameters until it ends.
  manager->StartCoroutine([](PermissionsManager& m, bool& done) -> engine::Routine {
    co_await engine::Run(m.RequestPermissionsIOS());
    done = true;
  }(*manager, ended));
  engine.RunFrames(3);
  EXPECT_EQ(permissions.requests, (std::vector<std::vector<std::string>>{{kCamera}}));
  EXPECT_FALSE(ended);
  // Only the stored state changes here, so the waiting routine has to notice the grant by itself
  // in a later frame.
  permissions.states[kCamera] = G;
  engine.RunFrames(2);
  EXPECT_EQ(permissions.requests,
            (std::vector<std::vector<std::string>>{{kCamera}, {kMicrophone}}));
  permissions.states[kMicrophone] = G;
  engine.RunFrames(2);
  EXPECT_TRUE(ended);
}

}  // namespace
