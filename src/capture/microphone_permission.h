#pragma once

namespace engine {
class Engine;
}

// Asks for the microphone (the requester blocks until the user answers) and logs an answer that
// is not a grant ("Permission state: Denied"). With `checkFirst`, a microphone already granted
// is not asked for again.
void RequestMicrophoneAccess(engine::Engine& engine, bool checkFirst);
