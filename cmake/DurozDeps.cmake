# Every dependency is a Debian 12 package installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The C++ build of Lua 5.1: a Lua error raised inside a bound function
# unwinds as a C++ exception, so destructors of native locals run.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)

find_library(TOLUA_LIBRARY NAMES tolua++5.1 REQUIRED)
find_path(TOLUA_INCLUDE_DIR tolua++.h REQUIRED)
add_library(duroz::tolua STATIC IMPORTED GLOBAL)
set_target_properties(duroz::tolua PROPERTIES
  IMPORTED_LOCATION ${TOLUA_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${TOLUA_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES PkgConfig::LUA)

pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
find_package(ZLIB REQUIRED)
# Raw LZMA1 streams of resource package entries.
pkg_check_modules(LZMA REQUIRED IMPORTED_TARGET liblzma)

# Image decoding and encoding.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
find_package(JPEG REQUIRED)

# RapidJSON is header-only: the simulator's project and language files.
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(duroz::rapidjson INTERFACE IMPORTED GLOBAL)
set_target_properties(duroz::rapidjson PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${RAPIDJSON_INCLUDE_DIR})

# GL through GLEW; the GL layer finds the current context through GLX or EGL.
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET gl)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
# Tests that upload textures make their own GL context on the X display.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# Glyph outlines, metrics and kerning of TrueType fonts for labels.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# System font names resolved to installed faces.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# The desktop layer's window, dialogs and adapter query (desktop/ only).
find_package(Qt6 REQUIRED COMPONENTS Widgets OpenGLWidgets OpenGL Network)

# HTTP requests and downloads.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# WebSocket connections (client, TLS through the system's OpenSSL).
pkg_check_modules(LWS REQUIRED IMPORTED_TARGET libwebsockets)

# LuaSocket's native modules, linked statically: its pkg-config line would
# add the C build of Lua beside the C++ one the project links.
find_library(LUASOCKET_LIBRARY NAMES liblua5.1-socket.a REQUIRED)
find_library(LUAMIME_LIBRARY NAMES liblua5.1-mime.a REQUIRED)
add_library(duroz::luasocket INTERFACE IMPORTED GLOBAL)
set_target_properties(duroz::luasocket PROPERTIES
  INTERFACE_LINK_LIBRARIES "${LUASOCKET_LIBRARY};${LUAMIME_LIBRARY};PkgConfig::LUA")

# Sound output and decoding (WAV, OGG, FLAC, Opus, MP3).
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

if(DUROZ_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(DUROZ_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Wavefront .obj and .mtl parsing for 3D sprites.
pkg_check_modules(TINYOBJLOADER REQUIRED IMPORTED_TARGET tinyobjloader)
