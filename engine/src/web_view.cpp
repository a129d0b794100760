// The web-view node: it emits a panel (its box in design space and its address) for the
// platform to show.

#include "stage/web_view.h"

#include "stage/draw_list.h"

namespace stage {

std::shared_ptr<WebView> WebView::create() {
  auto view = std::make_shared<WebView>();
  return view->init() ? view : nullptr;
}

// Centred on its position, as a page placed by its middle expects.
WebView::WebView() { setAnchorPoint({0.5f, 0.5f}); }

void WebView::loadURL(const std::string& url) { url_ = url; }

void WebView::draw(DrawList& out, const Affine& world, Color4) const {
  out.addWebView({world.applyToRect({{0, 0}, contentSize()}), url_});
}

}  // namespace stage
