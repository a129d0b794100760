/*
 * The more-apps overlay is built in one go: it requests the feed, hides the ad banner, looks up
 * its buttons and tiles, and fills the tiles from an earlier download if one is marked done. Both
 * pages live in one scene file, and the timeline's animations decide which nodes are visible.
 * Touch handling relies on that visibility instead of keeping a page number. Closing plays the
 * empty animation and restores the ad banner.
 */
#include "promotion/game_play.h"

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
  if (!initOverlay(stage(), kMoreAppsLayerName, "more-apps screen")) return false;
  initGame();
  return true;
}

void GamePlay::initGame() {
  promotionOf(stage()).callforMoreApps();
  stage().settings().setBool(kHideTestBannerKey, true);
  rootOf(stage()).hideAds(kBannerPlacement);

  if (!loadOverlay(stage(), kMoreAppsFile, kFirstPageAnimation)) return;
  closeCross = overlayRoot->lookup(kMoreAppsCrossNode);
  nextPageButton = overlayRoot->lookup(kMoreAppsNextNode);
  backPageButton = overlayRoot->lookup(kMoreAppsBackNode);
  // One index ties a tile to its data: tile 3 is node moreAppsTileNode(3), shows the file under
  // moreAppPathKey(3) and opens moreAppLinkKey(3). A node that is missing or is no sprite leaves
  // null, which later loops skip.
  for (int i = 0; i < kTileCount; ++i) {
    tiles[i] = dynamic_cast<stage::Sprite*>(overlayRoot->lookup(moreAppsTileNode(i)));
  }
  if (closeCross == nullptr) closeWithoutCross(stage());

  // Read once per build. While it is false the tiles keep the scene file's pictures and ignore
  // taps, even if the download requested above finishes while the screen is open.
  picturesReady = stage().settings().getBool(feed_names::kMoreAppsDoneKey, false);
  if (!picturesReady) return;
  for (int i = 0; i < kTileCount; ++i) {
    if (tiles[i] != nullptr) {
      showDownloadedPicture(stage(), tiles[i],
                            stage().settings().getString(feed_names::moreAppPathKey(i)));
    }
  }
}

void GamePlay::onTouchDown(stage::Vec2 point) {
  // Each test stands on its own: a tap inside a button and a tile runs both. The buttons and
  // the tiles answer only while their pages show them.
  if (closeCross != nullptr && closeCross->hitTestWhileVisible(point)) closeOverlay();
  if (nextPageButton != nullptr && nextPageButton->hitTestWhileVisible(point)) {
    overlayTimeline->play(kSecondPageAnimation, false);
  }
  // Going back replays the first page's opening animation, the same one loadOverlay was given.
  if (backPageButton != nullptr && backPageButton->hitTestWhileVisible(point)) {
    overlayTimeline->play(kFirstPageAnimation, false);
  }
  for (int i = 0; i < kTileCount; ++i) {
    if (tiles[i] != nullptr && tiles[i]->hitTestWhileVisible(point) && picturesReady) {
      openTileLink(i);
    }
  }
}

void GamePlay::closeOverlay() {
  stage().settings().setBool(kMoreAppClickKey, true);
  rootOf(stage()).loadAds(kBannerPlacement);
  rootOf(stage()).showAds(kBannerPlacement);
  stage().settings().setBool(kHideTestBannerKey, false);
  // Touch is released half a second after the tap, by a delay tied to this layer, so the closed
  // screen must stay attached until then.
  stage::after(this, 0.5, [this] { releaseSceneTouch(stage().settings()); });
  if (overlayTimeline != nullptr) overlayTimeline->play(kEmptyAnimation, false);
}

void GamePlay::openTileLink(int tile) {
  // Looked up at the tap, so it is the link stored at that moment; an empty one opens nothing.
  const std::string link = stage().settings().getString(feed_names::moreAppLinkKey(tile));
  if (!link.empty()) openPromotedLink(stage(), link);
}

}  // namespace stablestyle
