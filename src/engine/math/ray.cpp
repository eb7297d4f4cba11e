/*
 * Writes a ray as text by streaming its two vectors.
 */
#include "engine/math/ray.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, const Ray& ray) {
  return out << "Origin: " << ray.origin << ", Dir: " << ray.direction;
}

}  // namespace engine
