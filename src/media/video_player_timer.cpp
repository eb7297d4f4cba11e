/*
 * Drives a time label from a video player. Update polls the player each frame, starting Timer when
 * it plays and hiding the label when it does not, while Timer rewrites the text between one-second
 * waits. They share timerRunning, which keeps a second Timer from starting beside the first.
 */
#include "media/video_player_timer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_object.h"

void VideoPlayerTimer::Awake() {
  if (!videoPlayer) videoPlayer = gameObject().GetComponent<engine::VideoPlayer>();
}

void VideoPlayerTimer::Update() {
  if (!timerText) return;
  const bool playing = videoPlayer && videoPlayer->isPlaying();
  if (playing && !timerRunning) {
    timerText->gameObject().SetActive(true);
    StartCoroutine(Timer());
  } else if (!playing && timerText->gameObject().activeSelf()) {
    timerText->gameObject().SetActive(false);
  }
}

engine::Routine VideoPlayerTimer::Timer() {
  timerRunning = true;
  videoLenght = PrettyTimeFormat(videoPlayer->length());
  while (true) {
    // Tested again after every wait, because the player or label may have gone or playback stopped
    // meanwhile.
    if (!videoPlayer || !videoPlayer->isPlaying() || !timerText) {
      timerRunning = false;
      co_return;
    }
    currentTime = PrettyTimeFormat(videoPlayer->time());
    timerText->SetText(currentTime + " - " + videoLenght);
    co_await engine::WaitForSeconds(1.0);
  }
}

std::string VideoPlayerTimer::PrettyTimeFormat(double seconds) {
  // Fractions are dropped and negative times become zero: 125.9 gives "02:05" and 3725 gives
  // "01:02:05".
  const long long whole = std::max(0LL, static_cast<long long>(std::floor(seconds)));
  const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  if (hours < 1) return fmt::format("{:02}:{:02}", minutes, rest);
  return fmt::format("{:02}:{:02}:{:02}", hours, minutes, rest);
}
