#pragma once
// The spa activity (activity number 2): the pony gets a face mask, a shower, a towel rub, a
// shampoo and rinse, a blow-dry, a combing, its pimples plucked, a steam treatment and a new
// hairstyle, in eleven guided steps done with nine tools; then the level-up pop-up is shown.

#include <array>
#include <string>
#include <vector>

#include "activities/activity_scene.h"
#include "activities/spa_names.h"
#include "activities/swatch_grid.h"

namespace stage {
class Node;
class ParticleSystem;
class Stage;
}  // namespace stage

namespace stablestyle {

class GamePlaySceneSpa : public ActivityScene {
 public:
  explicit GamePlaySceneSpa(stage::Stage& stage);

  // Whether tool `tool` (0 .. 8), or the shower's rinse pass, takes a touch-down.
  bool isArmed(int tool) const { return tools[tool].enabled; }
  bool isRinseArmed() const { return rinse.enabled; }

 protected:
  std::vector<std::string> requiredNodes() const override;
  void initActivity() override;
  void startPlay() override;
  bool touchDownPlay(stage::Vec2 scenePoint, stage::Vec2 worldPoint) override;

 private:
  static constexpr int kToolCount = spa_names::kToolCount;
  static constexpr int kZoneCount = spa_names::kZoneCount;
  static constexpr int kPimpleCount = spa_names::kPimpleCount;

  void lookUpNodes();
  // The tools and the rinse pass: zones, rubs, what letting go undoes, the return calls, and
  // the order of the move blocks.
  void setUpHeldObjects();
  void setUpRub(int tool, int zone, RubRule rub);
  void returnTool();
  void returnShower();

  void chooseStyle(int swatch);

  // A rubbing tool (or the rinse) whose layer has crossed its threshold: the end of the rub,
  // the sparkles, the pony's animation and the done sound, and the flight home.
  void rubDone(HeldObject& object, const char* ponyAnimation, const char* doneSound);
  // A touch tool on its zone: it stays where it is.
  void touchToolArrived(int tool, const char* animation);

  // The steps' successes and the rows that follow them.
  void creamDone();
  void showerDone();
  void towelDone();
  void shampooArrived();
  void foamUp();
  void foamDone();
  void armRinse();
  void rinseDone();
  void bringDryer();
  void dryerDone();
  void bringComb();
  void combDone();
  void tweezersDone();
  void steamerArrived();
  void steamDone();
  void bringStyleGrid();
  void styleChosen();
  void armStylingBrush();
  void stylingDone();

  // Shared pieces of the steps.
  // A step praised: `busy` false, the finish burst, the completion sound and a praise sound.
  void praiseStep();
  void showerUpright();
  void armTool(int tool);
  void hideToolExtras();

  std::array<stage::Node*, kToolCount> toolButtons{};
  std::array<stage::Node*, kZoneCount> targetZones{};
  stage::Node* showerSpray = nullptr;
  stage::Node* dryerAir = nullptr;
  stage::Node* towelFoam = nullptr;
  stage::ParticleSystem* shineStars = nullptr;
  SwatchGrid styleGrid;
  stage::Node* maskLayer = nullptr;
  stage::Node* wetFace = nullptr;
  std::array<stage::Node*, 2> shampooBubbles{};
  std::array<stage::Node*, 2> waterDrops{};
  stage::Node* roughHair = nullptr;
  std::array<stage::Node*, kPimpleCount> pimples{};
  stage::Node* messyHair = nullptr;
  stage::Node* styledHair = nullptr;

  // The objects a finger holds: `tools`[i] is `toolButtons`[i]; the rinse is tool 1 again.
  std::array<HeldObject, kToolCount> tools{};
  HeldObject rinse;
  int currentTool = 0;
  // The pick step's order: tools 0 to 8, then the rinse.
  std::vector<HeldObject*> pickOrder;
};

}  // namespace stablestyle
