# Shared build helpers: libraries per layer, programs with a version manifest, tests.
#
# What keeps a build from scratch short (a build on two cores without a compiler cache is CI's):
# - the libraries build as unity builds: up to eight sources per translation unit, so the project
#   headers and the templates they use are compiled once per unit rather than once per file. Which
#   sources share a unit is listed in cmake/QvUnityGroups.cmake (tools/unitygroups.py keeps sources
#   that define one name in their anonymous namespaces apart); a source not listed builds on its own,
#   and -DQV_UNITY_BUILD=OFF builds every source on its own;
# - one precompiled header per kind of code (services, widgets, tests), made once and reused by
#   every target of that kind (REUSE_FROM) rather than one per target;
# - the tests of a folder link into one program (one link step per folder), ctest keeping one entry
#   per test class.

option(QV_UNITY_BUILD "Build the libraries as unity builds" ON)

# GCC takes a precompiled header only where every macro its headers name is defined as when it was
# made: the Qt module macros (QT_WIDGETS_LIB, QT_GUI_LIB, QT_NETWORK_LIB) above all. So every target
# of one kind sees the same Qt modules (qv_add_library and qv_add_test see to it), and a macro that
# differs between targets of one kind is named by no header of the precompiled header.
set(QV_PCH_HEADERS <QtCore/QtCore> <QtSql/QtSql>)
set(QV_PCH_UI_HEADERS <QtCore/QtCore> <QtSql/QtSql> <QtWidgets/QtWidgets>)
set(QV_PCH_TEST_HEADERS <QtCore/QtCore> <QtSql/QtSql> <QtWidgets/QtWidgets> <QtTest/QtTest>
    ${CMAKE_SOURCE_DIR}/tests/support/QvTestRegistry.h)
set(QV_SERVICE_QT Qt6::Core Qt6::Gui Qt6::Sql Qt6::Network)
set(QV_UI_QT ${QV_SERVICE_QT} Qt6::Widgets)

# Qt Test without the macros Qt6::Test defines per target folder (QT_TESTCASE_BUILDDIR/SOURCEDIR):
# they would make the tests' precompiled header one per folder. QvTestRegistry.h passes each test
# its folders where QFINDTESTDATA and QTest want them.
add_library(qv_qttest INTERFACE)
target_include_directories(qv_qttest SYSTEM INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(qv_qttest INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
target_compile_definitions(qv_qttest INTERFACE QT_TESTLIB_LIB)

# qv_add_pch(name HEADERS ... LIBS ...): the precompiled header of one kind, reused by its targets.
function(qv_add_pch name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// The translation unit that makes the precompiled header of ${name}.\n" @ONLY)
  add_library(${name} OBJECT ${src})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()
qv_add_pch(qv_pch HEADERS ${QV_PCH_HEADERS} LIBS ${QV_SERVICE_QT})
qv_add_pch(qv_pch_ui HEADERS ${QV_PCH_UI_HEADERS} LIBS ${QV_UI_QT})
qv_add_pch(qv_pch_test HEADERS ${QV_PCH_TEST_HEADERS} LIBS ${QV_UI_QT} qv_qttest)

# qv_use_pch(target [UI|TEST]): target compiles with the shared precompiled header of its kind.
function(qv_use_pch target)
  cmake_parse_arguments(ARG "UI;TEST" "" "" ${ARGN})
  if(ARG_TEST)
    target_link_libraries(${target} PRIVATE ${QV_UI_QT} qv_qttest)
    target_precompile_headers(${target} REUSE_FROM qv_pch_test)
  elseif(ARG_UI)
    target_link_libraries(${target} PRIVATE ${QV_UI_QT})
    target_precompile_headers(${target} REUSE_FROM qv_pch_ui)
  else()
    target_precompile_headers(${target} REUSE_FROM qv_pch)
  endif()
endfunction()

# qv_add_library(name [UI] SOURCES ... LIBS ...)
function(qv_add_library name)
  cmake_parse_arguments(ARG "UI" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(ARG_UI)
    qv_use_pch(${name} UI)
  else()
    qv_use_pch(${name})
  endif()
  if(QV_UNITY_BUILD)
    qv_unity_groups(${name} ${ARG_SOURCES})
  endif()
endfunction()

# qv_unity_groups(target sources...): the sources share the unity units cmake/QvUnityGroups.cmake
# gives them (tools/unitygroups.py writes it); a source it does not name builds on its own.
include(${CMAKE_CURRENT_LIST_DIR}/QvUnityGroups.cmake)
function(qv_unity_groups target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC warns of a class whose member's type is in an anonymous namespace unless the class is in
  # the file being compiled, which a unity unit's sources no longer are; the tests, built file by
  # file, keep the warning for the headers
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  set(listed)
  foreach(src ${ARGN})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
    list(APPEND listed ${path})
    list(FIND QV_UNITY_GROUPS ${path} at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET QV_UNITY_GROUPS ${at} group)
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${target}_${group})
    endif()
  endforeach()
  list(JOIN listed "\n" listed)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/unity/${target}.sources CONTENT "${listed}\n")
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

# qv_add_tests(LIBS ... [EXCLUDE ...]): a test per tst_*.cpp of the current folder (the excluded
# ones are added by qv_add_test with libraries of their own).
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

# The test program of the current folder, tst_<folder below tests/ with '_' for '/'> (tests/client/
# documents: tst_client_documents), made on first use. It runs the test class named by its first
# argument (tests/support/QvTestMain.cpp).
function(qv_test_program out)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" folder "${folder}")
  set(program tst_${folder})
  if(NOT TARGET ${program})
    if(NOT TARGET qv_testmain)
      add_library(qv_testmain OBJECT ${CMAKE_SOURCE_DIR}/tests/support/QvTestMain.cpp)
      set_target_properties(qv_testmain PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
      target_compile_definitions(qv_testmain PRIVATE QV_TEST_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
                                 QV_TEST_BINARY_ROOT="${CMAKE_BINARY_DIR}")
      qv_use_pch(qv_testmain TEST)
    endif()
    # the application of each test's QTEST_MAIN, written by qv_write_test_programs
    add_executable(${program} $<TARGET_OBJECTS:qv_testmain> ${CMAKE_BINARY_DIR}/tests/${program}_kinds.cpp)
    set_property(GLOBAL APPEND PROPERTY QV_TEST_PROGRAM_LIST ${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                          AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${program} PRIVATE ${QV_UI_QT} qv_qttest)
  endif()
  set(${out} ${program} PARENT_SCOPE)
endfunction()

# Call once, after every test is added: build/tests/programs.txt names the program of each test, and
# each program gets its table of the applications its tests' QTEST_MAIN makes.
function(qv_write_test_programs)
  get_property(lines GLOBAL PROPERTY QV_TEST_PROGRAMS)
  string(REPLACE ";" "" lines "${lines}")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tests/programs.txt CONTENT "${lines}")
  get_property(programs GLOBAL PROPERTY QV_TEST_PROGRAM_LIST)
  foreach(program ${programs})
    get_property(kinds GLOBAL PROPERTY QV_TEST_KINDS_${program})
    string(REPLACE ";" "" kinds "${kinds}")
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tests/${program}_kinds.cpp @ONLY CONTENT
"// Generated: the application QTEST_MAIN makes for each test of @program@ (3 QApplication,
// 2 QGuiApplication, 1 QCoreApplication), as the libraries the test links decide it.
#include <cstring>

int qvTestMainKind(const char *name)
{
    static const struct
    {
        const char *name;
        int kind;
    } kinds[] = {
@kinds@    };
    for (const auto &k : kinds) {
        if (std::strcmp(k.name, name) == 0)
            return k.kind;
    }
    return 3;
}
")
  endforeach()
endfunction()

# qv_test_app_kind(out libs...): the application QTEST_MAIN makes for a test linking libs, as Qt's
# macro decides it from the module macros the libraries bring: 3 QApplication (Qt Widgets),
# 2 QGuiApplication (Qt Gui), 1 QCoreApplication.
function(qv_test_app_kind out)
  set(todo ${ARGN})
  set(seen)
  set(kind 1)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "^Qt6?::Widgets$")
      set(kind 3)
      break()
    elseif(t MATCHES "^Qt6?::Gui$")
      set(kind 2)
    endif()
    get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
    if(deps)
      foreach(d ${deps})
        if(NOT d MATCHES "^\\$<")
          list(APPEND todo ${d})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# qv_add_test(name SOURCES ... LIBS ...): the test class of tst_<name>.cpp, built into the folder's
# test program; ctest runs it as "name", offscreen. name is a target of its own (an object library),
# so target_include_directories(name ...), target_compile_definitions(name ...) and
# add_dependencies(name ...) apply to this test alone.
function(qv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  qv_test_program(program)
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC qv_testsupport ${ARG_LIBS})
  qv_test_app_kind(kind qv_testsupport ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY QV_TEST_KINDS_${program} "    {\"${name}\", ${kind}},\n")
  qv_use_pch(${name} TEST)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/QvTestRegistry.h)
  endif()
  # its moc needs the headers, not the libraries built; the test includes its moc output itself,
  # so its moc collection unit is all but empty and not worth loading the precompiled header for
  set_target_properties(${name} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_link_libraries(${program} PRIVATE ${name})
  # scripts/build.sh --target <test> builds the program that holds it
  set_property(GLOBAL APPEND PROPERTY QV_TEST_PROGRAMS "${name} ${program}\n")
  add_test(NAME ${name} COMMAND ${program} ${name})
  # a test function that hangs is ended by QtTest, which prints where it hung, before ctest's
  # timeout ends the program without a word
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_SOURCE_DIR=${CMAKE_SOURCE_DIR};QV_BIN_DIR=${QV_BIN_DIR};QTEST_FUNCTION_TIMEOUT=240000"
    TIMEOUT 300)
endfunction()
