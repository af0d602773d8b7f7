# Shared build helpers: libraries per layer, programs with a version manifest, tests.

set(QV_PCH_HEADERS <QtCore/QtCore> <QtSql/QtSql>)
set(QV_PCH_UI_HEADERS <QtCore/QtCore> <QtSql/QtSql> <QtWidgets/QtWidgets>)

# qv_add_library(name [UI] SOURCES_GLOB dir LIBS ...)
function(qv_add_library name)
  cmake_parse_arguments(ARG "UI" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(ARG_UI)
    target_precompile_headers(${name} PRIVATE ${QV_PCH_UI_HEADERS})
  else()
    target_precompile_headers(${name} PRIVATE ${QV_PCH_HEADERS})
  endif()
endfunction()

# qv_four_field_version(out version): "1.0.1" -> "1.0.1.0".
function(qv_four_field_version out version)
  string(REPLACE "." ";" fields "${version}")
  list(LENGTH fields n)
  while(n LESS 4)
    list(APPEND fields 0)
    math(EXPR n "${n} + 1")
  endwhile()
  list(SUBLIST fields 0 4 fields)
  list(JOIN fields "." joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# qv_add_program(name [VERSION v] SOURCES ... LIBS ...): a GUI program with its manifest beside it.
# Every program carries the marker "QVFILEVERSION=a.b.c.d" (NUL-ended), which the update tool reads
# from an installed program file; VERSION defaults to the project version.
function(qv_add_program name)
  cmake_parse_arguments(ARG "" "VERSION" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_VERSION)
    set(ARG_VERSION ${PROJECT_VERSION})
  endif()
  qv_four_field_version(version "${ARG_VERSION}")
  set(marker ${CMAKE_CURRENT_BINARY_DIR}/${name}_version_marker.cpp)
  file(CONFIGURE OUTPUT ${marker} CONTENT
    "// Generated: the version marker of @name@, kept by the linker.\n[[gnu::used]] static const char qvFileVersionMarker[] = \"QVFILEVERSION=@version@\";\n"
    @ONLY)
  qt_add_executable(${name} ${ARG_SOURCES} ${marker})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE QV_PROGRAM_NAME="${name}" QV_FILE_VERSION="${version}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E echo "${name}=${version}" > $<TARGET_FILE_DIR:${name}>/${name}.manifest
    VERBATIM)
endfunction()

# qv_add_tests(LIBS ...): one test per tst_*.cpp of the current folder, run offscreen.
function(qv_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    if(name IN_LIST ARG_EXCLUDE)
      continue()
    endif()
    qv_add_test(${name} SOURCES ${src} LIBS ${ARG_LIBS})
  endforeach()
endfunction()

function(qv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test qv_testsupport ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_SOURCE_DIR=${CMAKE_SOURCE_DIR};QV_BIN_DIR=${QV_BIN_DIR}"
    TIMEOUT 300)
endfunction()
