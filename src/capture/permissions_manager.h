#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/routines/routine.h"

// Asks once, when its scene starts, for the runtime permissions the scene switches on, and only
// when one of them is not granted yet. Answers are only logged: the scene goes on either way.
class PermissionsManager : public engine::Component {
 public:
  bool useCamera = false;
  bool useMicrophone = false;
  bool useLocation = false;
  bool useExtStorage = false;

  bool ShouldRequestPermissions();
  void RequestPermissions();
  // The form for systems that grant by kind: asks for the camera, then the microphone, each
  // waiting a frame at a time until granted.
  engine::Routine RequestPermissionsIOS();

 protected:
  void Start() override;

 private:
  std::string cameraPermission = "android.permission.CAMERA";
  std::string microphonePermission = "android.permission.RECORD_AUDIO";
  std::string locationPermission = "android.permission.ACCESS_FINE_LOCATION";
  std::string extStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
};
