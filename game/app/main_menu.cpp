/*
 * Runs the main menu: it builds the screen, plays the intro and routes touches to its buttons,
 * overlays and panels. init() makes the nodes and sets the starting flags, onEnter() adds music,
 * sound button and sparkle, and the intro is scheduled once the transition is over. The shared
 * busy flag blocks the whole menu, while ready flags block single buttons. Privacy and more-fun
 * hold the menu through waitForOverlay(), which polls a setting and then arms the buttons again.
 * The rate-us dialog has a listener of its own that claims touches while rateDialogUp is true.
 */
#include "app/main_menu.h"

#include <string>

#include "activities/activity_names.h"
#include "activities/activity_scene.h"
#include "activities/screen_parts.h"
#include "activities/timed_steps.h"
#include "app/app_names.h"
#include "app/scene_factories.h"
#include "app/shell_names.h"
#include "app/snapshot_album.h"
#include "app/sound_settings.h"
#include "promotion/game_play.h"
#include "promotion/lorvik_policy.h"
#include "promotion/promotion.h"
#include "promotion/promotion_feed_names.h"
#include "promotion/promotion_names.h"
#include "promotion/promotion_owner.h"
#include "promotion/root.h"
#include "services/grown_up_names.h"
#include "services/listener_removal.h"
#include "services/music_names.h"
#include "services/one_touch_listener.h"
#include "services/parental_gate.h"
#include "services/poll_until.h"
#include "services/scene_with_layer.h"
#include "services/way_out.h"
#include "stage/actions.h"
#include "stage/event_listener.h"
#include "stage/particle_system.h"
#include "stage/scene.h"
#include "stage/scene_files.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace shell_names;

namespace {

// Bottom right, clear of the sound button, the rate-us answers and the privacy pop-up's cross.
constexpr stage::Vec2 kAlbumButtonPosition{800, 68};
constexpr stage::Vec2 kSettingsButtonPosition{690, 56};
constexpr int kGrownUpButtonZ = 1;
// Panels and grown-up buttons are children of the same layer, so 40 against 1 draws an open panel
// over both buttons.
constexpr int kGrownUpPanelZ = 40;

}  // namespace

std::shared_ptr<stage::Scene> MainMenu::scene(stage::Stage& stage) {
  return sceneWithLayer<MainMenu>(stage);
}

bool MainMenu::init() {
  if (!stage::Layer::init()) return false;
  setName(kMainMenuLayerName);
  stage().textures().removeAll();
  // Launch clears this flag and the first menu sets it, so coming back to the menu later in the
  // same run does not ask for the feed again.
  if (!stage().settings().getBool(app_names::kDDoneKey, false)) {
    stage().settings().setBool(app_names::kDDoneKey, true);
    promotionOf(stage()).callforMoreApps();
  }
  rootOf(stage()).showAds(promotion_names::kBannerPlacement);

  listenToOneTouch(this);
  busy = false;
  // The title waits for introDone, which the intro sets at its last step, and the dialog's answers
  // wait for rateUsTap(). Play and more-fun are armed from the start.
  introDone = false;
  playReady = true;
  moreFunReady = true;
  privacyReady = false;
  yesReady = false;
  noReady = false;

  addBlackBand(stage(), this);
  stage().settings().setBool(feed_names::kInternetOffKey, false);

  buildSceneRoot();
  buildButtons();
  startButterflies(*this, sceneRoot);
  buildCharacters();
  rateUsButton = sceneRoot->lookup(kRateUsButtonNode);
  buildRateDialog();
  buildGrownUpButtons();
  return true;
}

void MainMenu::buildSceneRoot() {
  std::shared_ptr<stage::Node> root = stage::loadSceneNode(stage(), kMainMenuFile);
  // With an empty root the lookups have a node to work on, and the buttons they fail to find are
  // skipped by the null tests in onTouchBegan().
  if (root == nullptr) root = stage::Node::create();
  sceneRoot = root.get();
  addChild(root, 0);
  sceneTimeline = heldTimelineOn(stage(), sceneRoot, kMainMenuFile, 0);
}

void MainMenu::buildButtons() {
  privacyButton = sceneRoot->lookup(kPrivacyButtonNode);
  playButton = sceneRoot->lookup(kPlayButtonNode);
  playTimeline = heldTimelineOn(stage(), playButton, kPlayButtonFile, 0);
  if (playButton != nullptr) {
    playBurst = dynamic_cast<stage::ParticleSystem*>(playButton->lookup(kPlayBurstPath));
    // Held still here until playTap() resets it, so the burst belongs to the tap.
    if (playBurst != nullptr) playBurst->stopSystem();
  }
  moreFunButton = sceneRoot->lookup(kMoreFunNode);
  moreFunTimeline = heldTimelineOn(stage(), moreFunButton, kMoreFunFile, 0);
  titleNode = sceneRoot->lookup(kTitleNode);
  titleTimeline = heldTimelineOn(stage(), titleNode, kTitleFile, 0);
}

void MainMenu::buildCharacters() {
  girlNode = sceneRoot->lookup(kGirlNode);
  // Two timelines on one node let the breathing loop, started here, go on while the character
  // animation starts on the other after the transition. The pony below is set up the same way.
  girlBreathing = heldTimelineOn(stage(), girlNode, kGirlFile, kGirlStartFrame);
  girlTimeline = heldTimelineOn(stage(), girlNode, kGirlFile, kGirlStartFrame);
  playOn(girlBreathing, activity_names::kBreathingAnimation, true);
  ponyNode = sceneRoot->lookup(activity_names::kPonyNode);
  ponyBreathing = heldTimelineOn(stage(), ponyNode, kPonyFile, kPonyStartFrame);
  ponyTimeline = heldTimelineOn(stage(), ponyNode, kPonyFile, kPonyStartFrame);
  playOn(ponyBreathing, activity_names::kBreathingAnimation, true);
}

void MainMenu::buildRateDialog() {
  std::shared_ptr<stage::Node> dialog = stage::loadSceneNode(stage(), kRateDialogFile);
  if (dialog == nullptr) dialog = stage::Node::create();
  // Centre of the 960 by 640 design area, matched by the half anchor on the next line.
  dialog->setPosition(480, 320);
  dialog->setAnchorPoint({0.5f, 0.5f});
  rateDialog = dialog.get();
  addChild(dialog, kRateDialogZ);
  rateTimeline = heldTimelineOn(stage(), rateDialog, kRateDialogFile, 0);
  yesButton = rateDialog->lookup(kRateYesNode);
  noButton = rateDialog->lookup(kRateNoNode);
  // The dialog is drawn over the menu, so its listener hears a touch before the menu's.
  auto listener = stage::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](stage::Touch* touch) { return rateDialogTouch(touch); };
  stage().dispatcher().addEventListenerWithSceneGraphPriority(listener, rateDialog);
}

void MainMenu::buildGrownUpButtons() {
  auto albumSprite = stage::Sprite::create(stage(), grown_up_names::kAlbumButtonPicture);
  albumSprite->setName("albumButton");
  albumSprite->setPosition(kAlbumButtonPosition);
  // The layer keeps the sprite as a child, and this bare pointer borrows it. Both buttons are made
  // in code and not looked up in the scene file, which is why onTouchBegan() uses them without a
  // null test.
  albumButton = albumSprite.get();
  addChild(albumSprite, kGrownUpButtonZ);
  auto settingsSprite = stage::Sprite::create(stage(), grown_up_names::kSettingsButtonPicture);
  settingsSprite->setName("settingsButton");
  settingsSprite->setPosition(kSettingsButtonPosition);
  settingsButton = settingsSprite.get();
  addChild(settingsSprite, kGrownUpButtonZ);
}

void MainMenu::onEnter() {
  playbackGroundMusic(music_names::kBackgroundMusic);
  addSoundButton(kMenuSoundButtonX, kMenuSoundButtonY, this);
  touchSparkle = addTouchSparkle(stage(), this, shell_names::kTouchSparkleFile);
  addExitMenu(stage(), this);
  stage::Layer::onEnter();
}

void MainMenu::onEnterTransitionDidFinish() {
  stage::Layer::onEnterTransitionDidFinish();
  // Times count from the end of the transition. The incoming animations start at 0.9 s and the
  // idle loops replace them at 2.9 s, which leaves 2 s for the entrance. The title answers from
  // that last step on, so a tap cannot break into its entrance.
  TimedSteps(this)
      .at(0.0,
          [this] {
            playOn(girlTimeline, kCharacterAnimation, true);
            playOn(ponyTimeline, kCharacterAnimation, true);
            busy = false;
          })
      .at(0.5, [this] { playEffect(kWelcomeSound, false); })
      .at(0.9,
          [this] {
            playOn(moreFunTimeline, kIncomingAnimation, false);
            playOn(titleTimeline, kIncomingAnimation, false);
            playOn(playTimeline, kIncomingAnimation, false);
            playOn(sceneTimeline, activity_names::kBirdAnimation, true);
          })
      .at(2.9,
          [this] {
            playOn(playTimeline, kIdleAnimation, true);
            playOn(moreFunTimeline, kIdleAnimation, true);
            playOn(titleTimeline, kIdleAnimation, true);
            introDone = true;
          })
      .run();
}

void MainMenu::logTouchDown() const {
  // A setting that was not stored yet reads as true and is logged as 1.
  const bool touchState = stage().settings().getBool(music_names::kTouchStateKey, true);
  stage().log().debug(" __ %d  __ e = %d", touchState ? 1 : 0, busy ? 1 : 0);
}

bool MainMenu::onTouchBegan(stage::Touch* touch) {
  logTouchDown();
  // Covers the overlay waits, the way out through play and the movements of the rate-us dialog. It
  // returns before the sparkle restarts, so a blocked menu shows no trail.
  if (busy) return false;
  const stage::Vec2 point = touch->getLocation();
  restartSparkle(touchSparkle, convertToNodeSpace(point));
  // The buttons of the scene file may be missing from a broken file.
  if (privacyReady && privacyButton != nullptr && privacyButton->hitTest(point)) privacyTap();
  // The order matters where buttons overlap: moreFunTap() clears playReady, so the play test on
  // the next line fails for the same touch.
  if (moreFunReady && moreFunButton != nullptr && moreFunButton->hitTest(point)) moreFunTap();
  if (playReady && playButton != nullptr && playButton->hitTest(point)) {
    playTap();
    return false;
  }
  if (introDone && titleNode != nullptr && titleNode->hitTest(point)) titleTap();
  if (rateUsButton != nullptr && rateUsButton->hitTest(point)) rateUsTap();
  // Scene touch is tested as well as the hit because openPrivacy() switches it off: a privacy page
  // opened by this same touch keeps the album and settings from opening too.
  if (albumButton->hitTest(point) && isSceneTouchEnable()) albumTap();
  if (settingsButton->hitTest(point) && isSceneTouchEnable()) settingsTap();
  return true;
}

// The privacy page comes from the web: with the parental gate on, a grown-up opens it.
void MainMenu::privacyTap() {
  askGrownUp(stage(), [this] { openPrivacy(); });
}

void MainMenu::openPrivacy() {
  stopAllEffect();
  busy = true;
  // Paired with enableSceneTouch() in waitForOverlay(), which gives touch back when the page
  // reports that it is closed.
  disableSceneTouch();
  playReady = false;
  moreFunReady = false;
  playEffect(music_names::kSelectionSound, false);
  // Has to be false before the wait starts, or a true left by an earlier visit would release the
  // menu at the first poll.
  stage().settings().setBool(promotion_names::kPrivacyLoadKey, false);
  if (std::shared_ptr<lorvikPolicy> policy =
          lorvikPolicy::createlorvikPolicy(stage(), nullptr, this)) {
    addChild(policy, kPrivacyZ);
    policy->showpolicyBg();
  }
  privacyReady = false;
  waitForOverlay(promotion_names::kPrivacyLoadKey);
}

void MainMenu::moreFunTap() {
  stopAllEffect();
  playEffect(music_names::kSelectionSound, false);
  // busy is set by the poll in waitForOverlay(), not here, so these three flags are what blocks
  // the buttons from the tap itself on.
  privacyReady = false;
  moreFunReady = false;
  playReady = false;
  stage().settings().setBool(promotion_names::kMoreAppClickKey, false);
  if (std::shared_ptr<GamePlay> moreApps = GamePlay::scene(stage(), 1, 2)) {
    addChild(moreApps, promotion_names::kPromotionLocalZ);
  }
  waitForOverlay(promotion_names::kMoreAppClickKey);
}

// The selection sound is cut with every other effect and plays again with the change.
void MainMenu::playTap() {
  stopAllEffect();
  playEffect(music_names::kSelectionSound, false);
  if (playBurst != nullptr) playBurst->resetSystem();
  busy = true;
  playOn(playTimeline, kOutgoingAnimation, false);
  // No further touch or key may reach the menu during the 1.5 s in which the play button animates
  // out.
  removeTouchAndKeyListeners(stage());
  // Comes before the new step is scheduled, so that clearing the old actions cannot take the scene
  // change with it.
  stopAllActions();
  stopAllEffect();
  TimedSteps(this)
      .at(1.5,
          [this] {
            playEffect(music_names::kSelectionSound, false);
            runScene(makeSelectionScene(stage()));
          })
      .run();
}

// The title answers again 2 s later (a delayed call on the title itself).
void MainMenu::titleTap() {
  // Taking the flag down keeps a second tap from restarting the animation and the sound while they
  // play.
  introDone = false;
  playEffect(kTitleWelcomeSound, false);
  playOn(titleTimeline, kTitleTouchAnimation, false);
  TimedSteps(titleNode).at(2.0, [this] { introDone = true; }).run();
}

// While the rate-us dialog is up (from the tap that brings it in to the end of its way out) it
// claims and swallows every touch: nothing under it answers, only its own yes and no (with no
// sparkle: the menu's trail is not drawn over the dialog).
bool MainMenu::rateDialogTouch(stage::Touch* touch) {
  // Returning false leaves the touch to the menu's listener while the dialog is away.
  if (!rateDialogUp) return false;
  logTouchDown();
  // During the 0.5 s ways in and out the touch is claimed but answers nothing, so it reaches
  // neither the dialog's buttons nor the menu.
  if (busy) return true;
  const stage::Vec2 point = touch->getLocation();
  // Both answers are there whenever the dialog is up (rateUsTap).
  if (yesReady && yesButton->hitTest(point)) yesTap();
  if (noReady && noButton->hitTest(point)) noTap();
  return true;
}

void MainMenu::rateUsTap() {
  playOn(rateTimeline, kRateShowAnimation, false);
  // A dialog that a broken scene file left without its answers never holds the menu.
  rateDialogUp = rateTimeline != nullptr && yesButton != nullptr && noButton != nullptr;
  // Blocks the answers until the dialog has come in; the step 0.5 s later arms yes and no and
  // lifts the block together.
  busy = true;
  TimedSteps(this)
      .at(0.5,
          [this] {
            yesReady = true;
            noReady = true;
            busy = false;
          })
      .run();
}

void MainMenu::yesTap() {
  leaveGame(stage(), std::string(kStoreLinkPrefix) + kPackageId);
  closeRateDialog();
  // The other answer's flag stays set, which has no effect while the dialog is down, since
  // rateDialogTouch() returns before reading it. The next rateUsTap() sets both again. The same
  // holds for noTap().
  yesReady = false;
}

void MainMenu::noTap() {
  closeRateDialog();
  noReady = false;
}

void MainMenu::closeRateDialog() {
  playOn(rateTimeline, kRateOutAnimation, false);
  // busy and rateDialogUp are released in one step at 0.5 s, so the dialog goes on claiming
  // touches until it is gone.
  busy = true;
  TimedSteps(this)
      .at(0.5,
          [this] {
            busy = false;
            rateDialogUp = false;
          })
      .run();
}

// The panel kept in `slot`, made over the menu on first use and opened.
template <class Panel>
void MainMenu::openPanel(Panel*& slot) {
  if (slot == nullptr) {
    std::shared_ptr<Panel> made = Panel::create(stage(), *this);
    // The slot stays null when making the panel fails, so the next tap tries again.
    if (made == nullptr) return;
    // The slot borrows the panel and the layer owns it as a child. Later taps find the slot filled
    // and reopen the same panel.
    slot = made.get();
    addChild(made, kGrownUpPanelZ);
  }
  slot->open();
}

void MainMenu::albumTap() {
  playEffect(music_names::kSelectionSound, false);
  openPanel(album);
}

void MainMenu::settingsTap() {
  playEffect(music_names::kSelectionSound, false);
  // The panel is made inside the callback, so nothing is built until the question has been passed.
  askGrownUp(stage(), [this] { openPanel(settingsPanel); });
}

void MainMenu::waitForOverlay(const char* key) {
  pollUntil(this, activity_names::kGatePollSeconds, [this, key] {
    // Set again at each poll, because other timed steps, such as the intro's first one, clear busy
    // on their own schedule.
    busy = true;
    if (!stage().settings().getBool(key, false)) return false;
    busy = false;
    enableSceneTouch();
    rearmButtons();
    return true;
  });
}

void MainMenu::rearmButtons() {
  // Privacy and more-fun each take all three flags down, so whichever overlay closes, all three
  // come back together.
  privacyReady = true;
  moreFunReady = true;
  playReady = true;
}

void MainMenu::onTouchMoved(stage::Touch* touch) {
  // The sparkle lives in this layer's space, so the touch location is converted before it is used.
  touchSparkle->setPosition(convertToNodeSpace(touch->getLocation()));
}

void MainMenu::onTouchEnded(stage::Touch*) { touchSparkle->stopSystem(); }

void MainMenu::onTouchCancelled(stage::Touch*) { touchSparkle->stopSystem(); }

}  // namespace stablestyle
