-- The drawing comparison in LÖVE 11: draws a frame's draw list as written by
-- `perf_suite draw-list` (pictures and quads in design space) and prints the milliseconds a
-- drawn frame costs, as perf_suite does for our renderer.
--
--   love tests/bench/love LISTFILE FRAMES [SHOT.png]
--
-- SHOT.png, when given, receives the frame as drawn (to compare it with ours).
-- Each quad is drawn the way a LÖVE game draws a sprite: its picture (the part shown as a
-- Quad) through a Transform made once, tinted with setColor; solid quads as filled polygons;
-- particles with additive blending. Pictures filter linearly (LÖVE's default).

local function readFile(path)
  local f = assert(io.open(path, "rb"))
  local bytes = f:read("*a")
  f:close()
  return bytes
end

local function loadPicture(path)
  local data = love.filesystem.newFileData(readFile(path), path)
  return love.graphics.newImage(love.image.newImageData(data))
end

local H = 640 -- design height: the list's y counts up, the window's down

local function loadList(file)
  local pictures, quads = {}, {}
  for line in io.lines(file) do
    local kind, rest = line:match("^(%a+) (.*)$")
    if kind == "picture" then
      local index, path = rest:match("^(%d+) (.*)$")
      pictures[tonumber(index)] = loadPicture(path)
    elseif kind == "quad" then
      local v = {}
      for n in rest:gmatch("%S+") do v[#v + 1] = tonumber(n) end
      local q = { picture = pictures[v[1]], additive = v[2] == 1,
                  color = { v[15] / 255, v[16] / 255, v[17] / 255, v[18] / 255 } }
      -- corners: bottom left, bottom right, top right, top left (design space)
      local blx, bly, trx, try, tlx, tly = v[3], H - v[4], v[7], H - v[8], v[9], H - v[10]
      if q.picture then
        local w, h = q.picture:getDimensions()
        local qw, qh = v[13] * w, v[14] * h
        q.quad = love.graphics.newQuad(v[11] * w, v[12] * h, qw, qh, w, h)
        q.transform = love.math.newTransform():setMatrix("row",
          (trx - tlx) / qw, (blx - tlx) / qh, 0, tlx,
          (try - tly) / qw, (bly - tly) / qh, 0, tly,
          0, 0, 1, 0,
          0, 0, 0, 1)
      else
        q.points = { blx, bly, v[5], H - v[6], trx, try, tlx, tly }
      end
      quads[#quads + 1] = q
    end
  end
  return quads
end

local function drawQuads(quads)
  local g = love.graphics
  g.clear(0, 0, 0, 1)
  local additive = false
  for i = 1, #quads do
    local q = quads[i]
    if q.additive ~= additive then
      additive = q.additive
      g.setBlendMode(additive and "add" or "alpha")
    end
    g.setColor(q.color)
    if q.picture then
      g.draw(q.picture, q.quad, q.transform)
    else
      g.polygon("fill", q.points)
    end
  end
  if additive then g.setBlendMode("alpha") end
end

local function drawFrame(quads)
  drawQuads(quads)
  love.graphics.present()
end

local function writeShot(quads, path)
  local canvas = love.graphics.newCanvas(960, H)
  love.graphics.setCanvas(canvas)
  drawQuads(quads)
  love.graphics.setCanvas()
  local f = assert(io.open(path, "wb"))
  f:write(canvas:newImageData():encode("png"):getString())
  f:close()
end

function love.run()
  local args = love.arg.parseGameArguments(arg)
  local quads = loadList(args[1])
  local frames = tonumber(args[2] or "60")
  return function()
    love.event.pump()
    for _ = 1, 5 do drawFrame(quads) end
    local start = love.timer.getTime()
    for _ = 1, frames do drawFrame(quads) end
    local ms = (love.timer.getTime() - start) * 1000 / frames
    if args[3] then writeShot(quads, args[3]) end
    io.write(string.format("%.6f\n", ms))
    io.flush()
    return 0
  end
end
