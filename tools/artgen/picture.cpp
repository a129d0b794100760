/*
 * Draws one picture entry onto an in-memory ARGB surface and saves it as PNG. The size is worked
 * out first, since the surface and the variables `w` and `h` depend on it; then come the
 * background, the ops and the file.
 */
#include "picture.h"

#include <cairo.h>

#include <memory>
#include <stdexcept>

#include "painter.h"

namespace artgen {

Scope jobScope(const Job& job) {
  Scope scope;
  if (job.frame) {
    scope.setNumber(job.var, *job.frame);
    // `t` starts at 0 and stays below 1: four frames get 0, 0.25, 0.5 and 0.75, so a cyclic
    // animation does not show its start twice.
    scope.setNumber("t", static_cast<double>(*job.frame - job.first) / job.count);
  }
  return scope;
}

void renderPicture(const Job& job, const std::filesystem::path& out) {
  const Json& entry = *job.entry;
  checkMembers(entry, {"name", "frames", "var", "size", "background", "ops"}, "picture");
  Scope scope = jobScope(job);
  if (!entry.contains("size")) throw std::runtime_error("a picture needs \"size\"");
  // Evaluated before `w` and `h` are set, so the size can use only the job's own variables.
  auto [w, h] = point(entry["size"], scope);
  int width = static_cast<int>(w), height = static_cast<int>(h);
  if (width < 1 || height < 1 || width > 4096 || height > 4096) {
    throw std::runtime_error("size must be 1..4096 on each side");
  }
  scope.setNumber("w", width);
  scope.setNumber("h", height);

  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  if (entry.contains("background")) {
    Rgba c = colour(entry["background"], scope);
    cairo_set_source_rgba(cr.get(), c.r, c.g, c.b, c.a);
    cairo_paint(cr.get());
  }
  DrawContext context{*job.defs};
  drawOps(cr.get(), entry.value("ops", Json::array()), scope, context);
  // A Cairo context keeps its first error and ignores later drawing, so one check here also covers
  // a failed surface.
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cairo: ") +
                             cairo_status_to_string(cairo_status(cr.get())));
  }
  cairo_surface_flush(surface.get());
  if (cairo_surface_write_to_png(surface.get(), out.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + out.string());
  }
}

}  // namespace artgen
