#pragma once

namespace engine {

class TypeRegistry;

// Camera, Renderer (MeshRenderer, SkinnedMeshRenderer, SpriteRenderer), MeshFilter and Light with
// their plain fields and operations. Fields that hold shared assets (materials, meshes, sprites,
// render textures) are not among them: the registry has no kind for assets yet.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
