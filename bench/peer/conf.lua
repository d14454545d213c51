-- The peer of window_bench: a 1024 x 768 window without waiting for the
-- display's refresh, and none of the modules the frame does not use.
function love.conf(t)
  t.identity = "mirabelt-peer"
  t.window.title = "peer"
  t.window.width = 1024
  t.window.height = 768
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.touch = false
  t.modules.video = false
end
