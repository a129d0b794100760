/*
 * Finds the spa's nodes, gives the tools their resting places, and turns a touch-down into a held
 * tool or a chosen hairstyle. initActivity() fills the node pointers first, because the tool homes
 * are read through them. startPlay() arms the first tool, and touchDownPlay() offers each touch to
 * the held objects before the swatches. A chosen swatch sets `busy`, changes the hair pictures and
 * leads through timed steps to the styling brush; praiseStep() clears `busy` again.
 */
#include "activities/game_play_scene_spa.h"

#include "activities/activity_frame_values.h"
#include "activities/activity_names.h"
#include "activities/timed_steps.h"
#include "services/music_names.h"
#include "stage/node.h"
#include "stage/particle_system.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace spa_names;

GamePlaySceneSpa::GamePlaySceneSpa(stage::Stage& stage) : ActivityScene(stage, kSpaFrame) {}

// Every node that lookUpNodes() takes, as a path below the scene root.
std::vector<std::string> GamePlaySceneSpa::requiredNodes() const {
  std::vector<std::string> paths;
  auto below = [](const std::string& parent, const std::string& name) {
    return parent + "/" + name;
  };
  for (int i = 0; i < kToolCount; ++i) paths.push_back(indexed(kToolNode, i));
  for (int z = 0; z < kZoneCount; ++z) paths.push_back(indexed(kZoneNode, z));
  // The spray and the air are children of their tool buttons, so they move with the tool; the
  // towel foam and the stars hang directly below the root.
  paths.push_back(below(indexed(kToolNode, kShowerTool), kShowerSprayNode));
  paths.push_back(below(indexed(kToolNode, kDryerTool), kDryerAirNode));
  paths.emplace_back(kTowelFoamNode);
  paths.emplace_back(kShineStarsNode);
  for (int j = 0; j < kSwatchCount; ++j) {
    paths.push_back(below(kStyleGridNode, indexed(kStyleSwatchNode, j)));
  }
  const std::string face = below(activity_names::kPonyNode, kFacePath);
  const std::string puff = below(face, kHairPuffBone);
  const std::string back = below(face, kHairBackBone);
  for (const char* name : {kMaskNode, kWetFaceNode}) paths.push_back(below(face, name));
  for (int k = 0; k < kPimpleCount; ++k) paths.push_back(below(face, indexed(kPimpleNode, k)));
  // Bubbles and drops come in pairs: index 0 belongs to the hair puff bone, index 1 to the hair
  // back bone. lookUpNodes() pairs them the same way, so change both together.
  paths.push_back(below(puff, kShampooBubbleNodes[0]));
  paths.push_back(below(back, kShampooBubbleNodes[1]));
  paths.push_back(below(puff, kWaterDropNodes[0]));
  paths.push_back(below(back, kWaterDropNodes[1]));
  paths.push_back(below(back, kRoughHairNode));
  paths.push_back(below(puff, kMessyHairNode));
  paths.push_back(below(puff, kStyledHairNode));
  return paths;
}

void GamePlaySceneSpa::initActivity() {
  lookUpNodes();
  setUpHeldObjects();
  // The layout's own positions serve as homes, so they must be read before a drag moves a button.
  for (int i = kCreamTool; i <= kShampooTool; ++i) tools[i].home = toolButtons[i]->position();
  tools[kStylingTool].home = kStylingToolHome;
  // The rinse is the shower picked up a second time, so it shares that home; the copy has to
  // follow the loop that sets it.
  rinse.home = tools[kShowerTool].home;
  if (shineStars != nullptr) shineStars->stopSystem();
}

void GamePlaySceneSpa::lookUpNodes() {
  for (int i = 0; i < kToolCount; ++i) toolButtons[i] = sceneRoot->lookup(indexed(kToolNode, i));
  for (int z = 0; z < kZoneCount; ++z) targetZones[z] = sceneRoot->lookup(indexed(kZoneNode, z));
  // Searched from the button rather than the root, so the tool loop above must have run.
  showerSpray = toolButtons[kShowerTool]->lookup(kShowerSprayNode);
  dryerAir = toolButtons[kDryerTool]->lookup(kDryerAirNode);
  towelFoam = sceneRoot->lookup(kTowelFoamNode);
  // The cast gives null when the node is not a particle system, which initActivity() tests before
  // stopping it.
  shineStars = dynamic_cast<stage::ParticleSystem*>(sceneRoot->lookup(kShineStarsNode));
  styleGrid.lookUp(sceneRoot->lookup(kStyleGridNode), kStyleSwatchNode, kSwatchCount);
  // `ponyNode` must already be set when this runs; the bones, the mask, the wet face and the
  // pimples are all found from the face.
  stage::Node* face = ponyNode->lookup(kFacePath);
  stage::Node* hairPuff = face->lookup(kHairPuffBone);
  stage::Node* hairBack = face->lookup(kHairBackBone);
  maskLayer = face->lookup(kMaskNode);
  wetFace = face->lookup(kWetFaceNode);
  shampooBubbles = {hairPuff->lookup(kShampooBubbleNodes[0]),
                    hairBack->lookup(kShampooBubbleNodes[1])};
  waterDrops = {hairPuff->lookup(kWaterDropNodes[0]), hairBack->lookup(kWaterDropNodes[1])};
  roughHair = hairBack->lookup(kRoughHairNode);
  for (int k = 0; k < kPimpleCount; ++k) pimples[k] = face->lookup(indexed(kPimpleNode, k));
  messyHair = hairPuff->lookup(kMessyHairNode);
  styledHair = hairPuff->lookup(kStyledHairNode);
}

void GamePlaySceneSpa::startPlay() {
  TimedSteps(this).after(1.0, [this] { armTool(kCreamTool); }).run();
}

// --- touch-down ----------------------------------------------------------------------------

// The pick step over the tools and the rinse; else the style swatches. The swatches have no
// stage flag: a tap on one arms the styling brush whenever the scene is not busy, wherever the
// grid's animations have put it.
bool GamePlaySceneSpa::touchDownPlay(stage::Vec2 p, stage::Vec2 worldPoint) {
  restartSparkleAt(p);
  // A held object wins over a swatch lying under the same point. The touch is claimed with true
  // either way, even when it hits nothing.
  if (pickHeldObject(pickOrder, worldPoint)) return true;
  styleGrid.tap(worldPoint, [this](int swatch) { chooseStyle(swatch); });
  return true;
}

void GamePlaySceneSpa::chooseStyle(int swatch) {
  playEffect(music_names::kSelectionSound, false);
  // Set before the timed steps start, so a second quick tap cannot queue them twice.
  busy = true;
  styleGrid.swatch(swatch)->setScale(kChosenSwatchScale);
  // Both hair layers take pictures of the same swatch index, so they stay a matching pair. A node
  // that is not a sprite keeps its picture.
  if (auto* messy = dynamic_cast<stage::Sprite*>(messyHair))
    messy->setTexture(stylePicture(swatch));
  if (auto* styled = dynamic_cast<stage::Sprite*>(styledHair)) {
    styled->setTexture(colourPicture(swatch));
  }
  shineStars->resetSystem();
  TimedSteps(this)
      .after(1.0, [this] { styleChosen(); })
      .after(0.5, [this] { armStylingBrush(); })
      .run();
}

// --- shared pieces -----------------------------------------------------------------------------

void GamePlaySceneSpa::praiseStep() {
  busy = false;
  celebrateAndPraise();
}

// The shower and the rinse use this one node, so a single reset serves both.
void GamePlaySceneSpa::showerUpright() { toolButtons[kShowerTool]->setRotation(0); }

// Arming loops the tool's own attention animation and lets a touch-down take it. Other tools keep
// their `enabled` flag, so arming one does not disarm another.
void GamePlaySceneSpa::armTool(int tool) {
  playRoot(indexed(kToolAttention, tool), true);
  tools[tool].enabled = true;
}

void GamePlaySceneSpa::hideToolExtras() {
  showerSpray->setVisible(false);
  dryerAir->setVisible(false);
  towelFoam->setVisible(false);
}

}  // namespace stablestyle
