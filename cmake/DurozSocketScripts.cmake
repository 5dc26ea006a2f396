# LuaSocket's Lua modules as C++ text, written at configure time from the
# files of the installed LuaSocket package, so the texts match its native
# core. A missing file stops the configure and names it.
function(duroz_socket_scripts target)
  set(dir /usr/share/lua/5.1)
  # Module name, file under ${dir}; the order of kSocketScripts.
  set(modules
    ltn12 ltn12.lua
    mime mime.lua
    socket.ftp socket/ftp.lua
    socket.headers socket/headers.lua
    socket.http socket/http.lua
    socket.mbox socket/mbox.lua
    socket.smtp socket/smtp.lua
    socket.tp socket/tp.lua
    socket.url socket/url.lua
    socket socket.lua)
  set(out ${CMAKE_BINARY_DIR}/generated/bindings/network/SocketScripts.cpp)
  set(text "// Written by the build from LuaSocket's installed Lua files.\n#include \"bindings/network/SocketScripts.h\"\n\nnamespace {\n")
  set(entries "")
  set(index 0)
  list(LENGTH modules count)
  while(index LESS count)
    list(GET modules ${index} name)
    math(EXPR next "${index} + 1")
    list(GET modules ${next} file)
    set(path ${dir}/${file})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "LuaSocket's Lua module ${name} is missing: ${path} (scripts/setup installs lua-socket)")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR length "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(MAKE_C_IDENTIFIER "${name}" id)
    string(APPEND text "const char k_${id}[] = {${bytes} 0};\n")
    string(APPEND entries "    {\"${name}\", k_${id}, ${length}},\n")
    math(EXPR index "${index} + 2")
  endwhile()
  string(APPEND text "}  // namespace\n\nnamespace duroz2d {\nconst SocketScript kSocketScripts[kSocketScriptCount] = {\n${entries}};\n}  // namespace duroz2d\n")
  file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()
