#pragma once

#include "engine/audio/audio_listener.h"
#include "platform/capture/microphone.h"

// The microphone library's virtual device over an audio listener: it hears the listener's mix
// (the in-game sound), delivered on the frame loop as the listener mixes it.
class ListenerMicrophone : public platform::MicrophoneDevice {
 public:
  explicit ListenerMicrophone(engine::AudioListener& listener) : listener_(&listener) {}
  ~ListenerMicrophone() override { StopRecording(); }

  std::string name() const override { return "in-game sound"; }
  bool StartRecording(int sampleRate, int channelCount,
                      platform::SampleBufferCallback processor) override;
  void StopRecording() override;
  bool isRecording() const override { return subscription_ != 0; }

 private:
  engine::Ref<engine::AudioListener> listener_;
  engine::Event<std::span<const float>, int, int>::ListenerId subscription_ = 0;
};
