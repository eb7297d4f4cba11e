/*
 * Tells the type registry about the render components and the enums they use, with the fields,
 * properties and operations each one offers. One function does it all on the registry it is given:
 * enums first, then the camera, the renderers, and the mesh, model and light components. Every
 * entry has a short name and a second one with the `engine.` prefix; these are string literals, so
 * renaming a C++ type or member leaves them as they were.
 */
#include "engine/render/render_types.h"

#include "engine/reflection/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/whole_model.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& r) {
  // Each pair ties a name to its constant, so a new enumerator must be added to this list as well.
  r.RegisterEnum<CameraClearFlags>("CameraClearFlags",
                                   {{"Skybox", CameraClearFlags::Skybox},
                                    {"SolidColor", CameraClearFlags::SolidColor},
                                    {"Depth", CameraClearFlags::Depth},
                                    {"Nothing", CameraClearFlags::Nothing}},
                                   "engine.CameraClearFlags");
  r.RegisterEnum<BackgroundFit>("BackgroundFit",
                                {{"Fill", BackgroundFit::Fill},
                                 {"Fit", BackgroundFit::Fit},
                                 {"Stretch", BackgroundFit::Stretch}},
                                "engine.BackgroundFit");
  r.RegisterEnum<PrimitiveShape>("PrimitiveShape",
                                 {{"Quad", PrimitiveShape::Quad},
                                  {"Plane", PrimitiveShape::Plane},
                                  {"Sphere", PrimitiveShape::Sphere}},
                                 "engine.PrimitiveShape");
  // Area can be chosen like the others, but LightUniforms leaves area lights out of the frame's
  // list.
  r.RegisterEnum<LightType>("LightType",
                            {{"Spot", LightType::Spot},
                             {"Directional", LightType::Directional},
                             {"Point", LightType::Point},
                             {"Area", LightType::Area}},
                            "engine.LightType");

  // The aspect and the matrices are not fields: they follow the target and the settings unless a
  // script sets them, and a copied value would freeze them.
  r.Register<Camera>("Camera", "engine.Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("backgroundFit", &Camera::backgroundFit)
      .Operation("ResetAspect", &Camera::ResetAspect)
      .Operation("ResetProjectionMatrix", &Camera::ResetProjectionMatrix)
      .Operation("ResetWorldToCameraMatrix", &Camera::ResetWorldToCameraMatrix);

  // The material list is private in Renderer, so it goes through a getter and setter instead of a
  // member pointer.
  r.Register<Renderer>("Renderer", "engine.Renderer")
      .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials);
  r.Register<MeshRenderer, Renderer>("MeshRenderer", "engine.MeshRenderer");
  r.Register<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer", "engine.SkinnedMeshRenderer");
  r.Register<SpriteRenderer, Renderer>("SpriteRenderer", "engine.SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color);
  r.Register<MeshFilter>("MeshFilter", "engine.MeshFilter")
      .Field("sharedMesh", &MeshFilter::sharedMesh);
  // `animation` is an index into the model's animations; a negative or too large one plays
  // nothing. Start places objects only while none are placed, so setting another `model` after
  // that does not rebuild them.
  r.Register<WholeModel>("WholeModel", "engine.WholeModel")
      .Field("model", &WholeModel::model)
      .Field("playAnimation", &WholeModel::playAnimation)
      .Field("animation", &WholeModel::animation);
  r.Register<PrimitiveMesh>("PrimitiveMesh", "engine.PrimitiveMesh")
      .Field("shape", &PrimitiveMesh::shape);

  // `spotAngle` is the full cone in degrees: LightUniforms halves it, so 60 reaches 30 to each
  // side of the axis.
  r.Register<Light>("Light", "engine.Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
}

}  // namespace engine
