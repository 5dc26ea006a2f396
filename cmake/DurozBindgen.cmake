# Lua bindings of the generated shape: tools/bindgen turns a module's .bind
# tables into one source and one header in the build tree, at build time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(DUROZ_BINDGEN_DIR ${CMAKE_SOURCE_DIR}/tools/bindgen)
file(GLOB DUROZ_BINDGEN_SCRIPTS CONFIGURE_DEPENDS ${DUROZ_BINDGEN_DIR}/*.py)

# duroz_bindgen(target module table... [SETTINGS line...]): generates
# <build>/generated/bindings/<module>/GeneratedBindings.{h,cpp} from the
# tables (paths relative to the calling folder) and adds them to target;
# hand-written code includes "bindings/<module>/GeneratedBindings.h".
# SETTINGS are module setting lines applied after the tables' own: the
# same tables bound as another module.
function(duroz_bindgen target module)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SETTINGS")
  set(tables)
  set(settings)
  foreach(line ${arg_SETTINGS})
    list(APPEND settings --setting ${line})
  endforeach()
  foreach(table ${arg_UNPARSED_ARGUMENTS})
    get_filename_component(path ${table} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND tables ${path})
  endforeach()
  if(NOT tables)
    message(FATAL_ERROR "duroz_bindgen(${target} ${module}): no tables")
  endif()
  set(root ${CMAKE_BINARY_DIR}/generated)
  set(include bindings/${module}/GeneratedBindings.h)
  set(header ${root}/${include})
  set(source ${root}/bindings/${module}/GeneratedBindings.cpp)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND Python3::Interpreter ${DUROZ_BINDGEN_DIR}/bindgen.py
      --cpp ${source} --header ${header} --header-include ${include} ${settings} ${tables}
    DEPENDS ${tables} ${DUROZ_BINDGEN_SCRIPTS}
    COMMENT "Generating the Lua bindings of module ${module}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PUBLIC ${root})
endfunction()
