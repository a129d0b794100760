// The web-view node hands the platform a panel: its box in design space and its address.

#include "stage/web_view.h"

#include <gtest/gtest.h>

#include "stage/draw_list.h"
#include "stage/layer.h"
#include "stage/scene.h"
#include "support/headless_stage.h"

namespace {

TEST(WebView, EmitsAPanelCentredOnItsPosition) {
  stagetest::HeadlessStage h;
  auto scene = stage::Scene::create();
  auto layer = stage::Layer::create();
  layer->setPosition(10, 0);
  auto page = stage::WebView::create();
  page->loadURL("https://example.test/privacy-mobile.html");
  page->setScalesPageToFit(true);
  page->setPosition(470, 320);
  page->setContentSize({800, 400});
  layer->addChild(page);
  scene->addChild(layer);
  h->runWithScene(scene);

  stage::DrawList list;
  h->collectDrawList(list);
  ASSERT_EQ(list.webViews().size(), 1u);
  // The layer's offset moves the centre to (470 + 10, 320) = (480, 320); taking off half of
  // 800x400 gives the corner (80, 120).
  EXPECT_EQ(list.webViews()[0].frame, (stage::Rect{{80, 120}, {800, 400}}));
  EXPECT_EQ(list.webViews()[0].url, "https://example.test/privacy-mobile.html");
  page->setVisible(false);
  // Emptied first, so that the panel collected while the page was visible cannot be mistaken for
  // one emitted by the hidden page.
  list.clear();
  h->collectDrawList(list);
  EXPECT_TRUE(list.webViews().empty());
}

}  // namespace
