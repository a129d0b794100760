-- The window and modules of the drawing comparison: 960 x 640, no vsync, no sound.
function love.conf(t)
  t.identity = "stablestyle-bench"
  t.window.title = "bench"
  t.window.width = 960
  t.window.height = 640
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
end
