#include "promotion/game_play.h"

#include "promotion/all_touches_listener.h"
#include "promotion/downloaded_picture.h"
#include "promotion/promoted_link.h"
#include "promotion/promotion.h"
#include "promotion/promotion_feed_names.h"
#include "promotion/promotion_names.h"
#include "promotion/promotion_owner.h"
#include "promotion/root.h"
#include "services/music.h"
#include "services/music_names.h"
#include "stage/actions.h"
#include "stage/event_listener.h"
#include "stage/scene_files.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace promotion_names;

std::shared_ptr<GamePlay> GamePlay::scene(stage::Stage& stage, int, int) {
  return stage::createNode<GamePlay>(stage);
}

bool GamePlay::init() {
  if (!stage::Layer::init()) return false;
  setName(kMoreAppsLayerName);
  createAllListener();
  return true;
}

void GamePlay::createAllListener() {
  listenToAllTouches(this);
  initGame();
}

void GamePlay::initGame() {
  promotionOf(stage()).callforMoreApps();
  stage().settings().setBool(kHideTestBannerKey, true);
  rootOf(stage()).hideAds(kBannerPlacement);

  auto root = stage::loadSceneNode(stage(), kMoreAppsFile);
  if (root == nullptr) {
    closeWithoutCross();
    return;
  }
  root->setPosition(480, 320);
  root->setAnchorPoint({0.5f, 0.5f});
  root->setGlobalZOrder(3);
  moreAppsRoot = root.get();
  addChild(root, 0);
  auto timeline = stage::loadTimeline(stage(), kMoreAppsFile);
  moreAppsTimeline = timeline.get();
  moreAppsRoot->runAction(timeline);
  moreAppsTimeline->gotoFrameAndPause(0);
  moreAppsTimeline->play(kFirstPageAnimation, false);

  closeCross = moreAppsRoot->lookup(kMoreAppsCrossNode);
  nextPageButton = moreAppsRoot->lookup(kMoreAppsNextNode);
  backPageButton = moreAppsRoot->lookup(kMoreAppsBackNode);
  for (int i = 0; i < kTileCount; ++i) {
    tiles[i] = dynamic_cast<stage::Sprite*>(moreAppsRoot->lookup(moreAppsTileNode(i)));
  }
  if (closeCross == nullptr) closeWithoutCross();

  picturesReady = stage().settings().getBool(feed_names::kMoreAppsDoneKey, false);
  if (!picturesReady) return;
  for (int i = 0; i < kTileCount; ++i) {
    if (tiles[i] != nullptr) {
      showDownloadedPicture(stage(), tiles[i],
                            stage().settings().getString(feed_names::moreAppPathKey(i)));
    }
  }
}

void GamePlay::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
  if (touches.empty() || moreAppsRoot == nullptr) return;
  const stage::Vec2 point = touches.front()->getLocation();
  // Each test stands on its own: a tap inside a button and a tile runs both. The buttons and
  // the tiles answer only while their pages show them.
  if (closeCross != nullptr && closeCross->hitTestWhileVisible(point)) closeScreen();
  if (nextPageButton != nullptr && nextPageButton->hitTestWhileVisible(point)) {
    moreAppsTimeline->play(kSecondPageAnimation, false);
  }
  if (backPageButton != nullptr && backPageButton->hitTestWhileVisible(point)) {
    moreAppsTimeline->play(kFirstPageAnimation, false);
  }
  for (int i = 0; i < kTileCount; ++i) {
    if (tiles[i] != nullptr && tiles[i]->hitTestWhileVisible(point) && picturesReady) {
      openTileLink(i);
    }
  }
}

void GamePlay::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
  if (!touches.empty()) touchPoint = touches.front()->getLocation();
}

void GamePlay::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
  if (!touches.empty()) touchPoint = touches.front()->getLocation();
}

void GamePlay::onTouchesCancelled(const std::vector<stage::Touch*>&) {}

void GamePlay::closeScreen() {
  stage().settings().setBool(kMoreAppClickKey, true);
  rootOf(stage()).loadAds(kBannerPlacement);
  rootOf(stage()).showAds(kBannerPlacement);
  stage().settings().setBool(kHideTestBannerKey, false);
  stage::after(this, 0.5, [this] { releaseSceneTouch(stage().settings()); });
  if (moreAppsTimeline != nullptr) moreAppsTimeline->play(kEmptyAnimation, false);
}

// A screen without a cross could never be closed and would hold the screen below for good.
void GamePlay::closeWithoutCross() {
  stage().log().warning("more-apps screen: no cross to close it with, closed at once");
  closeScreen();
}

void GamePlay::openTileLink(int tile) {
  const std::string link = stage().settings().getString(feed_names::moreAppLinkKey(tile));
  if (!link.empty()) openPromotedLink(stage(), link);
}

}  // namespace stablestyle
