#pragma once

#include <filesystem>

namespace platform {

class WebService;
class SettingsStore;
class Device;
class Analytics;
class UrlOpener;
class ImageCodec;
class VectorImageRasteriser;
class AudioDecoder;
class TrackingLibrary;
class CameraDevice;
class ModelImporter;
class GraphicsDevice;
class FontService;
class PermissionRequester;
class Mp4RecorderFactory;
class ShareService;
class Gallery;
class MicrophoneLibrary;
class VideoDecoder;
class AudioOutput;
class SpectrumTransform;

// The platform services a run uses, wired in one place (the app, or a test fixture) and handed
// to the engine. The engine never owns them; whoever builds the bundle keeps them alive.
struct Services {
  WebService* web = nullptr;
  SettingsStore* settings = nullptr;
  Device* device = nullptr;
  Analytics* analytics = nullptr;
  UrlOpener* urlOpener = nullptr;
  ImageCodec* imageCodec = nullptr;
  // Draws the SVG pictures among the assets; none: they do not load.
  VectorImageRasteriser* vectorRasteriser = nullptr;
  AudioDecoder* audioDecoder = nullptr;
  TrackingLibrary* tracking = nullptr;
  // The AR camera; none when the run has no camera.
  CameraDevice* camera = nullptr;
  ModelImporter* modelImporter = nullptr;
  // Null: nothing is drawn (tests of the model alone).
  GraphicsDevice* graphics = nullptr;
  FontService* fonts = nullptr;
  PermissionRequester* permissions = nullptr;
  Mp4RecorderFactory* recorders = nullptr;
  ShareService* share = nullptr;
  Gallery* gallery = nullptr;
  MicrophoneLibrary* microphones = nullptr;
  VideoDecoder* videoDecoder = nullptr;
  // None: the engine mixes for the listener's tap only.
  AudioOutput* audioOutput = nullptr;
  // None: the audio spectrum reads 0 in every band (and says so once).
  SpectrumTransform* spectrumTransform = nullptr;
  std::filesystem::path persistentDataPath;
  // What can be fetched again, such as the content bundles; empty: the persistent data folder.
  std::filesystem::path cachePath;
  std::filesystem::path streamingAssetsPath;
};

}  // namespace platform
