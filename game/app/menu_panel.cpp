/*
 * Turns touch-downs into calls of the derived panel's tapAt between show and hide, while the layer
 * itself stays attached. The opened flag, set together with the visibility, decides whether a
 * touch is claimed, so a closed panel lets touches pass.
 */
#include "app/menu_panel.h"

#include "services/music.h"
#include "services/music_names.h"
#include "services/panel_parts.h"
#include "stage/stage.h"
#include "stage/touch.h"

namespace stablestyle {

bool MenuPanel::initPanel(const char* name) {
  if (!stage::Layer::init()) return false;
  setName(name);
  setStage(&stage_);
  setVisible(false);
  listenToTouchDowns(stage_, this);
  return true;
}

bool MenuPanel::onTouchBegan(stage::Touch* touch) {
  if (!opened) return false;
  // The flag is true when taps are allowed, so the fallback true leaves the panel usable.
  if (stage_.settings().getBool(music_names::kTouchStateKey, true)) tapAt(touch->getLocation());
  return true;
}

void MenuPanel::show() {
  opened = true;
  setVisible(true);
}

void MenuPanel::hide() {
  opened = false;
  setVisible(false);
}

stage::Sprite* MenuPanel::addPart(const char* picture, const char* name, stage::Vec2 position,
                                  int z) {
  return addNamedSprite(stage_, this, picture, name, position, z);
}

void MenuPanel::tapSound() { sound_.playEffect(music_names::kSelectionSound, false); }

}  // namespace stablestyle
