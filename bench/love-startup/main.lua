-- The scene of bench/startup in LÖVE: a colour background, a TTF label and
-- an image; the update after the second frame prints "second frame" and
-- quits.
local font, image
local frames = 0

-- A file outside the game folder, as LÖVE's file data.
local function fileData(path, name)
    local file = assert(io.open(path, "rb"))
    local bytes = file:read("*a")
    file:close()
    return love.filesystem.newFileData(bytes, name)
end

function love.load()
    font = love.graphics.newFont(fileData(os.getenv("STARTUP_FONT"), "font.ttf"), 32)
    image = love.graphics.newImage(fileData(os.getenv("STARTUP_IMAGE"), "sprite.png"))
end

function love.draw()
    love.graphics.clear(24 / 255, 40 / 255, 72 / 255)
    love.graphics.setFont(font)
    love.graphics.printf("start-up", 0, 640 / 4 - 16, 960, "center")
    love.graphics.draw(image, 480, 320, 0, 1, 1, image:getWidth() / 2, image:getHeight() / 2)
end

function love.update()
    frames = frames + 1
    if frames == 3 then
        print("second frame")
        io.stdout:flush()
        love.event.quit()
    end
end
