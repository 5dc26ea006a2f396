# Lua bindings of the generated shape: tools/bindgen turns a module's .bind
# tables into sources and headers in the build tree, at build time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(DUROZ_BINDGEN_DIR ${CMAKE_SOURCE_DIR}/tools/bindgen)
file(GLOB DUROZ_BINDGEN_SCRIPTS CONFIGURE_DEPENDS ${DUROZ_BINDGEN_DIR}/*.py)

# duroz_bindgen(target module table... [SETTINGS line...]): generates into
# <build>/generated/bindings/<module>/ one source and one header per table
# (<table>.bind.cpp, <table>.bind.h), the module's GeneratedBindings.h and
# Registrars.cpp, and index.tsv (Lua name, C function, row), and adds the
# sources to target; hand-written code includes
# "bindings/<module>/GeneratedBindings.h". The generator rewrites only the
# files whose text changed, so an edit of one table recompiles that table.
# SETTINGS are module setting lines applied after the tables' own: the
# same tables bound as another module.
function(duroz_bindgen target module)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SETTINGS")
  set(tables)
  set(settings)
  foreach(line ${arg_SETTINGS})
    list(APPEND settings --setting ${line})
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/generated)
  set(dir ${root}/bindings/${module})
  set(outputs ${dir}/GeneratedBindings.h ${dir}/Registrars.cpp ${dir}/index.tsv)
  foreach(table ${arg_UNPARSED_ARGUMENTS})
    get_filename_component(path ${table} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(stem ${table} NAME_WE)
    list(APPEND tables ${path})
    list(APPEND outputs ${dir}/${stem}.bind.h ${dir}/${stem}.bind.cpp)
  endforeach()
  if(NOT tables)
    message(FATAL_ERROR "duroz_bindgen(${target} ${module}): no tables")
  endif()
  set(type_names ${CMAKE_SOURCE_DIR}/script/LuaTypeNameTraits.h)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND Python3::Interpreter ${DUROZ_BINDGEN_DIR}/bindgen.py
      --out-dir ${dir} --include-dir bindings/${module} --source-root ${CMAKE_SOURCE_DIR}
      --type-names ${type_names} ${settings} ${tables}
    DEPENDS ${tables} ${type_names} ${DUROZ_BINDGEN_SCRIPTS}
    COMMENT "Generating the Lua bindings of module ${module}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  # Line tables alone: a debugger and a backtrace still land on the rows,
  # and the wrappers compile and link faster without their variables.
  set(generated_sources ${outputs})
  list(FILTER generated_sources INCLUDE REGEX "\\.cpp$")
  set_source_files_properties(${generated_sources} PROPERTIES COMPILE_OPTIONS -g1)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
