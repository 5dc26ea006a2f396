// GLEW first: it refuses to follow another GL header.
#include <GL/glew.h>

#include "engine/renderer/TextureCube.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/OpenGL.h"

namespace duroz2d {

namespace {

struct Face {
    std::unique_ptr<Image> image;
    GLenum format = 0;
};

bool readFace(const std::string& file, Face* face) {
    face->image.reset(new Image());
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() || !face->image->initWithImageFile(path)) {
        log("TextureCube: cannot read the face \"%s\"", file.c_str());
        return false;
    }
    switch (face->image->getRenderFormat()) {
        case PixelFormat::RGBA8888: face->format = GL_RGBA; break;
        case PixelFormat::RGB888: face->format = GL_RGB; break;
        default:
            log("TextureCube: the face \"%s\" is neither RGB888 nor RGBA8888", file.c_str());
            return false;
    }
    if (face->image->getWidth() != face->image->getHeight()) {
        log("TextureCube: the face \"%s\" is not square (%d x %d)", file.c_str(), face->image->getWidth(),
            face->image->getHeight());
        return false;
    }
    return true;
}

}  // namespace

TextureCube* TextureCube::create(const std::string& positive_x, const std::string& negative_x,
                                 const std::string& positive_y, const std::string& negative_y,
                                 const std::string& positive_z, const std::string& negative_z) {
    auto* texture = new TextureCube();
    if (!texture->init(positive_x, negative_x, positive_y, negative_y, positive_z, negative_z)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool TextureCube::init(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
                       const std::string& negative_y, const std::string& positive_z, const std::string& negative_z) {
    _imgPath = {positive_x, negative_x, positive_y, negative_y, positive_z, negative_z};
    return reloadTexture();
}

bool TextureCube::reloadTexture() {
    if (_imgPath.size() != 6) {
        return false;
    }
    Face faces[6];
    for (int i = 0; i < 6; ++i) {
        if (!readFace(_imgPath[size_t(i)], &faces[i])) {
            return false;
        }
        if (faces[i].image->getWidth() != faces[0].image->getWidth()) {
            log("TextureCube: the face \"%s\" is %d pixels wide, the first %d", _imgPath[size_t(i)].c_str(),
                faces[i].image->getWidth(), faces[0].image->getWidth());
            return false;
        }
    }
    const int side = faces[0].image->getWidth();
    const GLuint name = GL::genTexture();
    if (name != 0) {
        GL::bindTextureCube(0, name);
        GL::pixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < 6; ++i) {
            GL::texImageCubeFace(i, side, side, faces[i].format, GL_UNSIGNED_BYTE, faces[i].image->getData());
        }
        GL::pixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GL::texParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GL::texParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GL::texParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GL::texParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GL::texParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        GL::bindTextureCube(0, 0);
    }
    const PixelFormat format = faces[0].format == GL_RGBA ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    return initWithCustomData(name, side, side, faces[0].image->hasPremultipliedAlpha(),
                              Size(float(side), float(side)), format);
}

void TextureCube::setTexParameters(const TexParams& params) {
    if (getName() == 0) {
        return;
    }
    GL::bindTextureCube(0, getName());
    GL::texParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    GL::texParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    GL::texParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    GL::texParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
    GL::bindTextureCube(0, 0);
}

}  // namespace duroz2d
