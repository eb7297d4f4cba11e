#pragma once

#include <string>

#include "engine/core/component.h"

class BaseEventListener;
class ImageTargetController;

namespace media {

// The nearest listener strictly above the component's object (inactive ones included: content is
// switched off while its target is lost).
BaseEventListener* ListenerAbove(const engine::Component& component);
// The nearest image-target component at or above the component's object.
ImageTargetController* ImageTargetAtOrAbove(const engine::Component& component);
// The name of the component's parent object; empty at a root.
std::string ParentName(const engine::Component& component);

// Whether the intro animation of the content loader under the nearest listener above has ended.
// The loader sits in the layer above the media, so it is reached through the type registry by its
// name ("ContentLoader") and its `doneAnimating` field. Without a loader there is nothing to wait
// for: true.
bool ContentIntroDone(const engine::Component& component);

// The single scene component whose registered type is (or derives from) `typeName`.
engine::Component* FindComponentOfTypeName(const engine::Component& from,
                                           const std::string& typeName);

}  // namespace media
