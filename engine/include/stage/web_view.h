#pragma once
// An embedded web page. The node holds what to show; showing it is the platform's job (a
// placeholder panel on the desktop, nothing headless).

#include <memory>
#include <string>

#include "stage/node.h"

namespace stage {

class WebView : public Node {
 public:
  static std::shared_ptr<WebView> create();
  WebView();
  void loadURL(const std::string& url);
  const std::string& url() const { return url_; }
  void setScalesPageToFit(bool fit) { scalesToFit_ = fit; }
  bool scalesPageToFit() const { return scalesToFit_; }
  void draw(DrawList& out, const Affine& world, Color4 color) const override;

 private:
  std::string url_;
  bool scalesToFit_ = false;
};

}  // namespace stage
