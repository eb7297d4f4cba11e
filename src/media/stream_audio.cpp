/*
 * Streams a looping sound for an image target and lets copies of the same content drive one shared
 * stream. Owners enter themselves in the map in Awake and every shared component looks its owner
 * up in Start, so the order of those two phases matters. The found and lost handlers pick the
 * stream through Stream(), then prepare, resume or pause it. The routines run on the component
 * that was found but write the state of the stream passed to them.
 */
#include "media/stream_audio.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "media/content_address.h"
#include "media/media_lookup.h"
#include "platform/log.h"
#include "tracking/listeners/base_event_listener.h"

std::map<std::string, engine::Ref<StreamAudio>>& StreamAudio::staticStreamingAudioSources() {
  static std::map<std::string, engine::Ref<StreamAudio>> streams;
  return streams;
}

std::string StreamAudio::ParentName() const { return media::ParentName(*this); }

std::string StreamAudio::GrandparentName() const {
  const engine::GameObject* parent = gameObject().parent();
  const engine::GameObject* grandparent = parent ? parent->parent() : nullptr;
  return grandparent ? grandparent->name() : std::string();
}

void StreamAudio::Awake() {
  if (!isStatic) return;
  auto& streams = staticStreamingAudioSources();
  const auto entry = streams.find(GrandparentName());
  // The first live component keeps the entry; one whose object is gone is replaced.
  if (entry == streams.end() || !entry->second) streams[GrandparentName()] = this;
}

void StreamAudio::Start() {
  if (isStatic) {
    const auto& streams = staticStreamingAudioSources();
    const auto entry = streams.find(GrandparentName());
    if (entry == streams.end() || !entry->second) {
      platform::Log::Error("no static stream in dictionary but should be static!");
    } else {
      // The owner finds itself here, so its staticStream points to itself and it needs no separate
      // path.
      staticStream = entry->second;
      platform::Log::Info("<color=green> We have static AudiosStream for object " + ParentName() +
                          " in trackable " + staticStream->ParentName() + "</color>");
    }
  }
  imageTargetListener = gameObject().GetComponentInParent<ImageTargetEventListener>(true);
  if (!imageTargetListener) return;
  imageTargetListener->ImageFound.AddListener(this, &StreamAudio::TargetFound);
  imageTargetListener->ImageLost.AddListener(this, &StreamAudio::TargetLost);
}

void StreamAudio::OnDestroy() {
  if (imageTargetListener) {
    imageTargetListener->ImageFound.RemoveListener(this, &StreamAudio::TargetFound);
    imageTargetListener->ImageLost.RemoveListener(this, &StreamAudio::TargetLost);
  }
  auto& streams = staticStreamingAudioSources();
  // Copies share the key, so the entry is erased only by the component it points to; a destroyed
  // copy leaves the owner's entry in place.
  if (const auto entry = streams.find(GrandparentName());
      entry != streams.end() && entry->second.get() == this)
    streams.erase(entry);
}

StreamAudio* StreamAudio::Stream() const {
  // Null for a shared component that found no owner in Start, which is why the callers check the
  // result.
  return isStatic ? staticStream.get() : const_cast<StreamAudio*>(this);
}

void StreamAudio::TargetFound() {
  if (!resumeOnFound) return;
  StreamAudio* stream = Stream();
  if (!stream) return;
  // Another copy may have prepared the shared stream already; taking over its flag avoids fetching
  // the sound again.
  if (isStatic) isPrepared = stream->isPrepared;
  if (!isPrepared) {
    platform::Log::Info("Playing New Audio " + ParentName());
    StartCoroutine(PrepareAudio(*stream));
  } else if (stream->isPaused) {
    platform::Log::Info("Resuming Audio " + ParentName());
    StartCoroutine(PlayAudio(*stream));
  }
}

void StreamAudio::TargetLost() {
  if (!isPrepared) return;
  if (StreamAudio* stream = Stream()) stream->PauseAudio();
}

void StreamAudio::PauseAudio() {
  isPaused = true;
  if (audioSource) audioSource->Pause();
}

engine::Routine StreamAudio::PrepareAudio(StreamAudio& stream) {
  // The reference alone cannot show that the stream was destroyed during a wait; this Ref turns
  // null and is tested after the waits.
  const engine::Ref<StreamAudio> owner = &stream;
  stream.isPaused = false;
  engine::AudioSource* source = stream.gameObject().GetComponent<engine::AudioSource>();
  if (!source) source = stream.gameObject().AddComponent<engine::AudioSource>();
  stream.audioSource = source;
  auto request =
      engine::AudioClipRequest::GetAudioClip(media::ContentAddress(stream.url), stream.audioType);
  request->streamAudio = true;
  stream.request_ = request;
  request->SendWebRequest();
  // Polls every 0.1 s until a tenth has arrived. An error or a finished request also ends the
  // loop, since a failed one may stay at 0.
  while (request->downloadProgress() < 0.1f && request->error().empty() && !request->isDone()) {
    platform::Log::Info(fmt::format("{}", request->downloadProgress()));
    co_await engine::WaitForSeconds(0.1);
  }
  if (!owner) co_return;
  if (!request->error().empty()) platform::Log::Error(request->error() + " (" + stream.url + ")");
  source->playOnAwake = false;
  source->loop = true;
  source->clip = request->clip();
  stream.isPrepared = true;
  platform::Log::Info("AudioClip for " + stream.ParentName() + " is prepared.");
  co_await engine::Run(PlayAudio(stream));
  if (!owner) co_return;
  stream.isPaused = false;
  while (!request->isDone()) co_await engine::WaitForSeconds(0.1);
}

engine::Routine StreamAudio::PlayAudio(StreamAudio& stream) {
  const engine::Ref<StreamAudio> owner = &stream;
  // Without a source yet, playback waits for the preparation. The test for a lost owner lets the
  // wait end when the stream is destroyed first.
  if (!stream.audioSource)
    co_await engine::WaitUntil([&owner] { return !owner || owner->isPrepared; });
  if (!owner || !owner->audioSource) co_return;
  platform::Log::Info(" Now we play.");
  owner->isPaused = false;
  owner->audioSource->Play();
}
