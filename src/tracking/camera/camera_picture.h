#pragma once

namespace engine {
class Texture2D;
}
namespace platform {
struct CameraFrame;
}

namespace tracking {

// Writes a camera picture (8-bit RGB from the top row) into a texture of its size (rows from the
// bottom), opaque, in one pass straight into the texture's pixels, and applies it. At 720×1280
// each pass over the picture costs the frame about a millisecond, so there is no copy in between.
// `mirrored`: each row reversed, as a front camera's picture is shown.
void CopyCameraPicture(const platform::CameraFrame& frame, engine::Texture2D& texture,
                       bool mirrored = false);

}  // namespace tracking
