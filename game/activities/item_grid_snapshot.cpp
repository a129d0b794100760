// The snapshot of the make-up and dress-up scenes: the camera tap, the screen capture and its
// callback, the frame of "snapShot.csb" with the picture, and its save and close buttons.

#include "activities/item_grid_scene.h"
#include "activities/timed_steps.h"
#include "services/album_files.h"
#include "stage/actions.h"
#include "stage/node.h"
#include "stage/scene_files.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace item_grid_names;

void ItemGridScene::loadExtras() { buildSnapshotFrame(); }

void ItemGridScene::buildSnapshotFrame() {
  std::shared_ptr<stage::Node> frame = stage::loadSceneNode(stage(), kSnapshotFile);
  if (frame == nullptr) frame = stage::Node::create();
  snapshotFrame = frame.get();
  if (stage::Node* inner = snapshotFrame->lookup(kFrameNode)) {
    snapshotPicture = dynamic_cast<stage::Sprite*>(inner->lookup(kPictureNode));
    saveButton = inner->lookup(kSaveNode);
    closeButton = inner->lookup(kCrossNode);
  }
  for (stage::Node* button : {saveButton, closeButton}) {
    if (button != nullptr) button->setGlobalZOrder(kSnapshotButtonGlobalZ);
  }
  addChild(frame, kSnapshotFrameZ);
  snapshotTimeline = runTimelineOn(stage(), snapshotFrame, kSnapshotFile);
  snapshotTimeline->gotoFrameAndPause(0);
}

void ItemGridScene::setButtonsShown(bool shown) {
  homeButton->setVisible(shown);
  cameraButton->setVisible(shown);
  if (grid_.snapshotHidesNextButton) nextButton->setVisible(shown);
}

// The capture is taken after the next drawn frame, so it shows the scene without the buttons.
void ItemGridScene::cameraTap() {
  disableSceneTouch();
  playEffect(kCameraSound, false);
  playEffect(kCompletionSound, false);
  setButtonsShown(false);
  if (gridNode != nullptr) gridNode->setVisible(false);
  hideSoundBtn();
  stage().textures().removeAll();
  stage().captureScreen(kGalleryImageName, [this](bool succeeded, const std::string& path) {
    onScreenShot(succeeded, path);
  });
}

// The texture cache was emptied at the camera tap, so the picture is read from the new file,
// not taken from an earlier capture under the same name.
void ItemGridScene::onScreenShot(bool succeeded, const std::string&) {
  if (!succeeded) {
    TimedSteps(this).after(0.2, [this] { enableSceneTouch(); }).run();
    return;
  }
  snapshotTimeline->play(kSnapAnimation, false);
  TimedSteps(this).after(3.5, [this] { enableSceneTouch(); }).run();
  const std::string path = stage().assets().writablePath() + kGalleryImageName;
  keepInAlbum(stage(), path);
  std::shared_ptr<stage::Sprite> picture = stage::Sprite::create(stage(), path);
  if (snapshotPicture != nullptr) snapshotPicture->setTexture(picture->texture());
}

bool ItemGridScene::saveTap(stage::Vec2 worldPoint) {
  if (saveButton == nullptr || !saveButton->hitTest(worldPoint)) return false;
  setButtonsShown(true);
  showSoundBtn();
  snapshotTimeline->play(kSnapOutAnimation, false);
  playEffect(kSaveSound, false);
  return true;
}

bool ItemGridScene::closeTap(stage::Vec2 worldPoint) {
  if (closeButton == nullptr || !closeButton->hitTest(worldPoint)) return false;
  closeButton->runAction(stage::Spawn::create({
      stage::Sequence::create(stage::ScaleTo::create(0.2, 1.0f), stage::ScaleTo::create(0.2, 1.2f)),
      stage::Sequence::create(stage::TintTo::create(0.2, {190, 190, 190}),
                              stage::TintTo::create(0.2, {255, 255, 255})),
  }));
  setButtonsShown(true);
  showSoundBtn();
  snapshotTimeline->play(kSnapOutAnimation, false);
  return true;
}

bool ItemGridScene::snapshotButtonTaps(stage::Vec2 worldPoint) {
  return saveTap(worldPoint) || closeTap(worldPoint);
}

}  // namespace stablestyle
