# qv_add_layer(<name> LIBS ... [UI_LIBS ...]):
# the services of a folder (files not ending in a form suffix) form <name> (QtCore/QtSql),
# and the widget classes listed in QV_UI_SOURCES form <name>_ui.
# A folder without sources yields interface libraries so the layers above can link it already.
function(qv_add_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;UI_SOURCES;LIBS;UI_LIBS" ${ARGN})
  if(ARG_SOURCES)
    qv_add_library(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_UI_SOURCES)
    qv_add_library(${name}_ui UI SOURCES ${ARG_UI_SOURCES} LIBS ${name} ${ARG_UI_LIBS})
  else()
    add_library(${name}_ui INTERFACE)
    target_link_libraries(${name}_ui INTERFACE ${name} ${ARG_UI_LIBS})
  endif()
endfunction()
