# The two libraries of a subsystem folder, and the guard that keeps its core GUI-free.
#
# lorvane_add_subsystem(<name>
#     [WINDOWS <sources...>]       extra sources of the windows library
#     [CORE_LIBS <libs...>]        what the core links besides platform_db, platform_core, Qt Core
#     [WINDOWS_LIBS <libs...>])    what the windows library links besides the core, platform_ui
#                                  and Qt Widgets
#
# Every .cpp of the folder belongs to `<name>_core` (records, stores, queries, arithmetic,
# file work) except the windows: `frm*.cpp`, `Windows.cpp` (the registration) and the files
# listed under WINDOWS, which build `<name>` on top of the core. A new file therefore lands
# in the core unless it is a window, and the guard below tells at once if it is not GUI-free.
#
# lorvane_core_guard(<target>) makes a library GUI-free: it is compiled with LORVANE_CORE
# defined (our own window-side headers stop with #error, and headers hide their window-side
# declarations) and with cmake/core-guard ahead of Qt's include folders (any Qt Widgets, Gui
# or PrintSupport header, in whichever spelling, stops with #error). At the end of the
# configuration lorvane_check_cores() refuses a core that links anything GUI.

set(LORVANE_CORE_GUARD_DIR ${CMAKE_CURRENT_LIST_DIR}/core-guard)

function(lorvane_core_guard target)
  target_compile_definitions(${target} PRIVATE LORVANE_CORE)
  target_include_directories(${target} BEFORE PRIVATE ${LORVANE_CORE_GUARD_DIR})
  set_property(GLOBAL APPEND PROPERTY LORVANE_CORE_TARGETS ${target})
endfunction()

# A library that may show windows or boxes; cores may not link it.
function(lorvane_windows_library target)
  set_property(GLOBAL APPEND PROPERTY LORVANE_WINDOWS_TARGETS ${target})
endfunction()

function(lorvane_add_subsystem name)
  cmake_parse_arguments(S "" "" "WINDOWS;CORE_LIBS;WINDOWS_LIBS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(_core)
  set(_windows)
  foreach(_f IN LISTS _all)
    if(_f MATCHES "^frm.*\\.cpp$" OR _f STREQUAL "Windows.cpp" OR _f IN_LIST S_WINDOWS)
      list(APPEND _windows ${_f})
    else()
      list(APPEND _core ${_f})
    endif()
  endforeach()
  foreach(_f IN LISTS S_WINDOWS)
    if(NOT _f IN_LIST _all)
      message(FATAL_ERROR "${name}: WINDOWS names ${_f}, which is not a .cpp of the folder")
    endif()
  endforeach()

  set(_core_target ${name}_core)
  if(_core)
    add_library(${_core_target} STATIC ${_core})
  else()
    add_library(${_core_target} INTERFACE)
  endif()
  if(_core)
    target_link_libraries(${_core_target} PUBLIC platform_db platform_core Qt6::Core ${S_CORE_LIBS})
    lorvane_core_guard(${_core_target})
  else()
    target_link_libraries(${_core_target} INTERFACE platform_db platform_core Qt6::Core
      ${S_CORE_LIBS})
    set_property(GLOBAL APPEND PROPERTY LORVANE_CORE_TARGETS ${_core_target})
  endif()

  if(_windows)
    add_library(${name} STATIC ${_windows})
    target_link_libraries(${name} PUBLIC ${_core_target} platform_ui Qt6::Widgets
      ${S_WINDOWS_LIBS})
    lorvane_windows_library(${name})
  endif()
endfunction()

# Refuses, at configuration, a core that links a windows library or a Qt GUI module.
function(lorvane_check_cores)
  get_property(_cores GLOBAL PROPERTY LORVANE_CORE_TARGETS)
  get_property(_windows GLOBAL PROPERTY LORVANE_WINDOWS_TARGETS)
  foreach(_t IN LISTS _cores)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_libs ${_t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_libs ${_t} LINK_LIBRARIES)
    endif()
    if(NOT _libs)
      continue()
    endif()
    foreach(_l IN LISTS _libs)
      if(_l IN_LIST _windows OR _l MATCHES "^Qt6?::(Gui|Widgets|PrintSupport|Test|Svg|OpenGL)")
        message(FATAL_ERROR "The core library ${_t} links ${_l}: a core stays GUI-free. "
          "Move the code that needs it into the windows library.")
      endif()
    endforeach()
  endforeach()
endfunction()
