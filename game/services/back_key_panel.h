#pragma once
// Panels that take the back key while they are open (the parental gate, the album, the sound
// settings). The exit menu, which listens to the back key on every screen, first offers the key
// to the panel drawn last among the open ones; only when there is none does it show or hide its
// own panel.

namespace stage {
class Stage;
}

namespace stablestyle {

class BackKeyPanel {
 public:
  virtual ~BackKeyPanel() = default;
  // True while the panel is open and the back key is its own.
  virtual bool takesBackKey() const = 0;
  virtual void onBackKey() = 0;
};

// Hands the back key to the open panel of the running scene that is drawn last (the topmost);
// false when no panel is open.
bool offerBackKeyToPanel(stage::Stage& stage);

}  // namespace stablestyle
