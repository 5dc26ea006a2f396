-- Texture bytes in through _texImage2D and _texSubImage2D, and back out
-- through readPixels of a framebuffer the texture is attached to.
local t = require("gltest")

local texture = gl._createTexture()
t.equal(texture > 0, true, "_createTexture names a texture")
gl._bindTexture(t.TEXTURE_2D, texture)
t.equal(gl.isTexture(texture), true, "isTexture")
gl.texParameteri(t.TEXTURE_2D, 0x2801, 0x2600)  -- MIN_FILTER NEAREST
t.equal(gl.getTexParameter(t.TEXTURE_2D, 0x2801), 0x2600, "getTexParameter")
gl.texParameterf(t.TEXTURE_2D, 0x813A, 0.25)  -- MIN_LOD: the fraction passes unchanged
t.equal(gl.getTexParameter(t.TEXTURE_2D, 0x813A), 0.25, "texParameterf of a fraction")

-- A 2 x 2 RGBA texture from 16 bytes; 300 and -1 keep their low 8 bits.
gl.pixelStorei(t.UNPACK_ALIGNMENT, 4)
local bytes = {1, 2, 3, 4, 10, 20, 30, 40, 300, -1, 7, 8, 250, 251, 252, 253}
gl._texImage2D(t.TEXTURE_2D, 0, t.RGBA, 2, 2, 0, t.RGBA, t.UNSIGNED_BYTE, 16, bytes)
t.noError("_texImage2D")

local fb = gl._createFramebuffer(0)
gl._bindFramebuffer(t.FRAMEBUFFER, fb)
gl.framebufferTexture2D(t.FRAMEBUFFER, t.COLOR_ATTACHMENT0, t.TEXTURE_2D, texture, 0)
t.equal(gl.checkFramebufferStatus(t.FRAMEBUFFER), t.FRAMEBUFFER_COMPLETE, "the texture framebuffer")
gl.pixelStorei(t.PACK_ALIGNMENT, 1)
local function texels(count)
    return t.list(gl.readPixels(0, 0, 2, 2, t.RGBA, t.UNSIGNED_BYTE, count or 16))
end
t.equal(texels(), "1,2,3,4,10,20,30,40,44,255,7,8,250,251,252,253", "the bytes read back")
-- The table's count is what comes back: fewer, or more with zeros after
-- the rectangle.
t.equal(texels(5), "1,2,3,4,10", "readPixels of 5 bytes")
t.equal(texels(18), "1,2,3,4,10,20,30,40,44,255,7,8,250,251,252,253,0,0", "readPixels beyond the rectangle")
t.equal(#gl.readPixels(0, 0, 2, 2, t.RGBA, t.UNSIGNED_BYTE, 0), 0, "readPixels of 0 bytes")

-- One texel replaced; the call returns nothing.
t.equal(select("#", gl._texSubImage2D(t.TEXTURE_2D, 0, 1, 1, 1, 1, t.RGBA, t.UNSIGNED_BYTE, 4, {9, 8, 7, 6})), 0,
        "_texSubImage2D results")
t.equal(texels(), "1,2,3,4,10,20,30,40,44,255,7,8,9,8,7,6", "_texSubImage2D of the top right texel")

-- Short tables: what GL reads beyond them is zeros, never memory past them.
gl._texImage2D(t.TEXTURE_2D, 0, t.RGBA, 2, 2, 0, t.RGBA, t.UNSIGNED_BYTE, 4, {5, 6, 7, 8})
t.equal(texels(), "5,6,7,8,0,0,0,0,0,0,0,0,0,0,0,0", "_texImage2D of 4 bytes for 16")
gl._texSubImage2D(t.TEXTURE_2D, 0, 0, 0, 2, 2, t.RGBA, t.UNSIGNED_BYTE, 0, {})
t.equal(texels(), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "_texSubImage2D of no bytes")
-- The top row, 2 x 1 at (0, 1): the size after the offsets.
gl._texSubImage2D(t.TEXTURE_2D, 0, 0, 1, 2, 1, t.RGBA, t.UNSIGNED_BYTE, 8, {1, 2, 3, 4, 5, 6, 7, 8})
t.equal(texels(), "0,0,0,0,0,0,0,0,1,2,3,4,5,6,7,8", "_texSubImage2D of a row")
-- Rows of RGB padded to 4 bytes and a row length of its own: the array
-- covers what GL unpacks.
gl.pixelStorei(0x0CF2, 3)  -- UNPACK_ROW_LENGTH
gl._texImage2D(t.TEXTURE_2D, 0, t.RGBA, 2, 2, 0, t.RGB, t.UNSIGNED_BYTE, 3, {100, 110, 120})
gl.pixelStorei(0x0CF2, 0)
t.equal(texels(8), "100,110,120,255,0,0,0,255", "RGB with a longer row length")
-- A float texture of the type's size per component.
gl._texImage2D(t.TEXTURE_2D, 0, t.RGBA, 2, 2, 0, t.RGBA, t.FLOAT, 1, {0})
t.noError("a float upload from a short table")

-- copyTexSubImage2D from the framebuffer bound: a cleared colour.
gl._texImage2D(t.TEXTURE_2D, 0, t.RGBA, 2, 2, 0, t.RGBA, t.UNSIGNED_BYTE, 16, bytes)
local other = t.framebuffer()
gl.clearColor(0, 1, 0, 1)
gl.clear(t.COLOR_BUFFER_BIT)
gl._bindTexture(t.TEXTURE_2D, texture)
gl.copyTexSubImage2D(t.TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1)
gl._bindFramebuffer(t.FRAMEBUFFER, fb)
t.equal(texels(8), "0,255,0,255,10,20,30,40", "copyTexSubImage2D")
t.noError("textures")

gl._bindFramebuffer(t.FRAMEBUFFER, 0)
gl._deleteFramebuffer(fb)
gl._deleteFramebuffer(other)
t.equal(gl.isFramebuffer(fb), false, "_deleteFramebuffer deletes it")
gl._deleteTexture(texture)
t.equal(gl.isTexture(texture), false, "_deleteTexture deletes it")
return "ok"
