-- Draws the play area's frame at rest as the app draws it: the same picture
-- files and the same draw calls, each call one mesh of the app's vertices
-- (window_bench --export-peer=DIR writes them to DIR/frame.lua). Times each
-- frame's drawing and present, as window_bench times the app's frame, and
-- prints the mean in milliseconds.
--   love bench/peer DIR [FRAMES]
local frame, images, meshes = nil, {}, {}

local function readImage(path)
  local f = assert(io.open(path, "rb"))
  local bytes = f:read("*a")
  f:close()
  return love.graphics.newImage(love.filesystem.newFileData(bytes, path))
end

local function build(draw)
  local vertices = {}
  local v = draw.v
  for k = 1, #v, 8 do
    vertices[#vertices + 1] = {v[k], v[k + 1], v[k + 2], v[k + 3], v[k + 4], v[k + 5], v[k + 6], v[k + 7]}
  end
  local mesh = love.graphics.newMesh(vertices, "triangles", "static")
  mesh:setVertexMap(draw.i)
  if draw.t > 0 then mesh:setTexture(images[draw.t]) end
  return {mesh = mesh, add = draw.add}
end

local function drawFrame()
  love.graphics.clear(0, 0, 0, 1)
  for _, m in ipairs(meshes) do
    love.graphics.setBlendMode(m.add and "add" or "alpha", "alphamultiply")
    love.graphics.draw(m.mesh)
  end
  love.graphics.present()
end

function love.run()
  local dir, frames = arg[2], tonumber(arg[3] or "600")
  frame = dofile(dir .. "/frame.lua")
  for i, path in ipairs(frame.textures) do images[i] = readImage(path) end
  for i, draw in ipairs(frame.draws) do meshes[i] = build(draw) end
  return function()
    for _ = 1, 30 do drawFrame() end  -- pictures reach the GPU on their first draw
    local total = 0
    for _ = 1, frames do
      love.event.pump()
      local start = love.timer.getTime()
      drawFrame()
      total = total + love.timer.getTime() - start
    end
    io.write(string.format("peer: %d draw calls, %.4f ms a frame\n", #meshes, total / frames * 1000))
    io.flush()
    return 0
  end
end
