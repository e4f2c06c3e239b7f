# tessaron_add_module(NAME [SOURCES file...] [DEPS module...] [LIBS target...])
#
# Makes the module in the current source folder the library `tessaron_NAME`. Modules
# include each other's headers as "NAME/Header.h"; the include folder that the module
# exports is a folder of the build tree that holds only a link named NAME to the module's
# source folder. A target therefore sees the headers of the modules it links (DEPS, and
# theirs in turn) and of no other. LIBS are other libraries the module links (Qt, ...).
# A module without SOURCES is a library of headers only.
function(tessaron_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  set(target tessaron_${name})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  set(root ${PROJECT_BINARY_DIR}/modules/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
  list(TRANSFORM ARG_DEPS PREPEND tessaron_)
  target_link_libraries(${target} ${scope} ${ARG_DEPS} ${ARG_LIBS} tessaron_common)
endfunction()
