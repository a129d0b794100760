#pragma once
// The per-scene values of the activity frame: one row for each of the four activity scenes.
// The frame code takes a row; nothing in it switches on the kind of scene.

#include <array>
#include <cstddef>
#include <memory>

#include "activities/activity_exits.h"
#include "activities/held_object.h"
#include "stage/geometry.h"

namespace stablestyle {

// The frame's own tests of a touch-down, run in a scene's order before the activity's own.
enum class FrameTouchTest { promotion, home, next, camera };

struct ActivityFrameValues {
  using SceneFactory = std::shared_ptr<stage::Scene> (*)(stage::Stage&);

  const char* className;
  int activityNumber;  // 1 cleaning, 2 spa, 3 make-up, 4 dress-up
  const char* mainFile;
  const char* backdropTimelineFile;
  const char* ponyFile;
  int ponyStartFrame;  // where the pony timeline is held until the play starts it
  stage::Vec2 homePosition;
  SceneFactory homeLeadsTo;
  stage::Vec2 nextPosition;
  float nextScale;  // 0: the next button is never shown
  SceneFactory nextLeadsTo;
  bool hasCamera;
  stage::Vec2 cameraPosition;
  stage::Vec2 soundButtonPosition;
  stage::Vec2 finishBurstPosition;
  const char* startSound;  // played when the banner has closed; null for none
  // The praise sounds: prefix + 0 .. count - 1 + ".mp3", one drawn at random.
  const char* praiseSoundPrefix;
  int praiseSoundCount;
  std::array<FrameTouchTest, 4> touchTests;
  std::size_t touchTestCount;
  DragRules dragRules;  // how held objects follow the finger and go home
};

inline constexpr ActivityFrameValues kCleaningFrame{
    .className = "GamePlaySceneCleaning",
    .activityNumber = 1,
    .mainFile = "Cleaning.csb",
    .backdropTimelineFile = "CleaningBack.csb",
    .ponyFile = "CleaningPony.csb",
    .ponyStartFrame = 1,
    .homePosition = {120, 30},
    .homeLeadsTo = &makeSelectionScene,
    .nextPosition = {880, 30},
    .nextScale = 1,
    .nextLeadsTo = &makeSpaScene,
    .hasCamera = false,
    .cameraPosition = {},
    .soundButtonPosition = {800, 30},
    .finishBurstPosition = {480, 320},
    .startSound = nullptr,
    .praiseSoundPrefix = "sounds/CleaningExp/",
    .praiseSoundCount = 7,
    .touchTests = {FrameTouchTest::promotion, FrameTouchTest::home, FrameTouchTest::next},
    .touchTestCount = 3,
    .dragRules = {.topBandY = 544, .flightSeconds = 0.3},
};

inline constexpr ActivityFrameValues kSpaFrame{
    .className = "GamePlaySceneSpa",
    .activityNumber = 2,
    .mainFile = "Spa.csb",
    .backdropTimelineFile = "MakeUpBackBg.csb",
    .ponyFile = "SpaPony.csb",
    .ponyStartFrame = 1,
    .homePosition = {120, 30},
    .homeLeadsTo = &makeSelectionScene,
    .nextPosition = {280, 30},
    .nextScale = 1,
    .nextLeadsTo = &makeMakeUpScene,
    .hasCamera = false,
    .cameraPosition = {},
    .soundButtonPosition = {200, 30},
    .finishBurstPosition = {480, 320},
    .startSound = "sounds/spastart.mp3",
    .praiseSoundPrefix = "sounds/Exp/",
    .praiseSoundCount = 11,
    .touchTests = {FrameTouchTest::promotion, FrameTouchTest::home, FrameTouchTest::next},
    .touchTestCount = 3,
    .dragRules = {.topBandY = 544, .flightSeconds = 0.3},
};

inline constexpr ActivityFrameValues kMakeUpFrame{
    .className = "GamePlaySceneMakeUp",
    .activityNumber = 3,
    .mainFile = "MakeUp.csb",
    .backdropTimelineFile = "MakeUpBackBg.csb",
    .ponyFile = "MakeUpPony.csb",
    .ponyStartFrame = 1,
    .homePosition = {120, 40},
    .homeLeadsTo = &makeSelectionScene,
    .nextPosition = {360, 40},
    .nextScale = 1,
    .nextLeadsTo = &makeDressUpScene,
    .hasCamera = true,
    .cameraPosition = {280, 40},
    .soundButtonPosition = {200, 40},
    .finishBurstPosition = {480, 320},
    .startSound = "sounds/Makeupstart.mp3",
    .praiseSoundPrefix = "sounds/Exp/",
    .praiseSoundCount = 11,
    .touchTests = {FrameTouchTest::promotion, FrameTouchTest::home, FrameTouchTest::next,
                   FrameTouchTest::camera},
    .touchTestCount = 4,
    .dragRules = {.topBandY = 544, .flightSeconds = 0.3},
};

inline constexpr ActivityFrameValues kDressUpFrame{
    .className = "GamePlayScenceDressUp",
    .activityNumber = 4,
    .mainFile = "DressUp.csb",
    .backdropTimelineFile = "MakeUpBackBg.csb",
    .ponyFile = "DressUpPony.csb",
    .ponyStartFrame = 0,
    .homePosition = {620, 40},
    .homeLeadsTo = &makeMainMenuScene,
    .nextPosition = {200, 520},
    .nextScale = 0,
    .nextLeadsTo = nullptr,
    .hasCamera = true,
    .cameraPosition = {780, 40},
    .soundButtonPosition = {700, 40},
    .finishBurstPosition = {480, 30},
    .startSound = "sounds/DressUpstart.mp3",
    .praiseSoundPrefix = "sounds/Exp/",
    .praiseSoundCount = 11,
    .touchTests = {FrameTouchTest::home, FrameTouchTest::promotion, FrameTouchTest::next,
                   FrameTouchTest::camera},
    .touchTestCount = 4,
    .dragRules = {.topBandY = 544, .flightSeconds = 0.3},
};

}  // namespace stablestyle
