#include "navigation/set_target_framerate.h"

#include "engine/engine.h"

// Both Start and the property setter apply the stored rate through here.
void SetTargetFramerate::SetFrameRate() { engine().time().SetTargetFrameRate(m_TargetFrameRate); }
