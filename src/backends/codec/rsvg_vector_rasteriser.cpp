/*
 * Draws an SVG file at a given scale into straight-alpha RGBA pixels. The picture's own size times
 * the scale gives the pixel size, which must pass the limits before a cairo surface is made for
 * it. librsvg draws onto that surface, and the result is then read out row by row and its
 * premultiplied colours are divided by their alpha. Each step that fails returns a failure with
 * its reason, and the owning pointers release the GLib and cairo objects on every path.
 */
#include "backends/codec/rsvg_vector_rasteriser.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <string>

namespace platform {
namespace {

using Made = Result<Image>;

struct HandleRelease {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// The error's message, and the error freed.
std::string Take(GError*& error) {
  // Clearing also sets the caller's pointer back to null, which GLib expects before the variable
  // is passed to another call.
  std::string message = error && error->message ? error->message : "no reason given";
  g_clear_error(&error);
  return message;
}

// The picture's own size: its width and height in pixels, else its view box.
bool OwnSize(RsvgHandle* handle, double& width, double& height) {
  // Fails when the size cannot be told in pixels, for example when width or height is a
  // percentage; the view box then decides.
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) return true;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle box{};
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
  if (!hasViewBox) return false;
  width = box.width;
  height = box.height;
  return true;
}

}  // namespace

Made RsvgVectorRasteriser::Rasterise(std::span<const std::uint8_t> file, float scale) const {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(scale > 0.f) || !std::isfinite(scale)) return Made::Failure("the scale must be above 0");
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, HandleRelease> handle(
      rsvg_handle_new_from_data(file.data(), file.size(), &error));
  if (!handle) return Made::Failure("not an SVG picture: " + Take(error));
  double ownWidth = 0, ownHeight = 0;
  if (!OwnSize(handle.get(), ownWidth, ownHeight))
    return Made::Failure("the SVG picture has no size (no width and height, no view box)");
  // Rounded up so that a partly covered last pixel is kept: 10.5 wide at scale 1.5 is 15.75, so 16
  // pixels.
  const double scaledWidth = std::ceil(ownWidth * scale),
               scaledHeight = std::ceil(ownHeight * scale);
  if (!(scaledWidth >= 1 && scaledHeight >= 1))
    return Made::Failure("the SVG picture has no area at this scale");
  // Compared while still doubles, because casting a value beyond int's range is undefined.
  if (scaledWidth > limits_.maxWidth || scaledHeight > limits_.maxHeight)
    return Made::Failure(
        fmt::format("the SVG picture would be {:.0f}x{:.0f} pixels, more than the limit of {}x{}",
                    scaledWidth, scaledHeight, limits_.maxWidth, limits_.maxHeight));
  const int width = static_cast<int>(scaledWidth), height = static_cast<int>(scaledHeight);
  if (std::string refusal = limits_.Refusal(width, height); !refusal.empty())
    return Made::Failure(refusal);

  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports failure through the surface's status, not through a null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return Made::Failure("no drawing surface of " + std::to_string(width) + " x " +
                         std::to_string(height));
  {
    // The inner block ends the drawing context before the pixels are read.
    std::unique_ptr<cairo_t, ContextRelease> context(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error))
      return Made::Failure("the SVG picture cannot be drawn: " + Take(error));
  }
  // Cairo may hold back drawing; a flush is required before its memory is read directly.
  cairo_surface_flush(surface.get());

  // Cairo keeps premultiplied ARGB in native-endian 32-bit words.
  Image image{width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  // Cairo's rows are stepped by its stride, which may include padding; the output rows are packed
  // at 4 bytes a pixel.
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = row[x];
      const unsigned alpha = pixel >> 24;
      // Undoes the premultiplication, rounding to nearest: 64 at alpha 128 gives (16320 + 64) /
      // 128 = 128. Alpha 0 gives 0 and avoids dividing by zero.
      auto straight = [alpha](unsigned premultiplied) {
        return static_cast<std::uint8_t>(alpha ? (premultiplied * 255 + alpha / 2) / alpha : 0);
      };
      // Shifting the whole word picks the same channel on either byte order.
      out[4 * x] = straight((pixel >> 16) & 0xFF);
      out[4 * x + 1] = straight((pixel >> 8) & 0xFF);
      out[4 * x + 2] = straight(pixel & 0xFF);
      out[4 * x + 3] = static_cast<std::uint8_t>(alpha);
    }
  }
  return Made::Success(std::move(image));
}

}  // namespace platform
