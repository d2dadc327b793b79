# Build speed: the linker, and the precompiled headers the targets share.
#
# Most of the compile time of a source file here is the parsing of the Qt,
# GoogleTest and standard headers it includes (about three quarters of it,
# measured per file with -fsyntax-only), so the headers that most files use
# are parsed once per library, and once for all the test programs, into a
# precompiled header. A file still includes what it uses: the precompiled
# header is only a faster way to read those headers.
#
# A precompiled header serves only files compiled with the same flags that
# matter to it (optimisation, position-independent code, debug info). GCC
# tells of a mismatch with a warning (-Winvalid-pch, set by CMake) and then
# reads the headers as usual; clang refuses with an error. A source file with
# flags of its own (COMPILE_OPTIONS) is therefore left out, and so can any
# other file be: set_source_files_properties(File.cpp PROPERTIES
# SKIP_PRECOMPILE_HEADERS ON).

# The linker: mold, else lld, else the default. Both link the programs and
# their debug info faster than GNU ld, and there are some thirty links.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" TARVO_LINKER_${linker})
  if(TARVO_LINKER_${linker})
    add_link_options("-fuse-ld=${linker}")
    message(STATUS "Linking with ${linker}")
    break()
  endif()
endforeach()

# Debug information in the release build: line tables only (-g1). Backtraces,
# sanitizer reports and profilers still name each function, file and line;
# the variable information of -g made about a third of a file's compile
# time. Build Debug to inspect variables in a debugger.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
# The sanitizer build too: its reports name function, file and line from the
# line tables, and the variable information was a fifth of its compile time.
if(TARVO_SANITIZE)
  add_compile_options(-g1)
endif()

# The test programs' own code (GoogleTest's macros, the fixtures) is
# compiled at -O0 in that build: it runs once per test, and -O2 took about
# half as long again to compile it (-O1 a sixth). The libraries they test
# keep -O2. Their precompiled header is made with the same option, or it
# would not match.
set(TARVO_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O0>)

# Header sets: the headers of each precompiled header, what the target that
# compiles it links to find them, and the options it is compiled with.
set(TARVO_PCH_QT_HEADERS
  <QByteArray> <QDir> <QFile> <QFileInfo> <QObject> <QString> <QStringList> <QTimer>
  <QColor> <QImage> <QPainter>
  <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QGroupBox> <QLabel> <QLineEdit>
  <QPushButton> <QWidget>
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory> <optional>
  <string> <vector>)
set(TARVO_PCH_QT_LIBS Qt6::Widgets)
# The same for the test programs, with GoogleTest.
set(TARVO_PCH_QT_TESTS_HEADERS <gtest/gtest.h> <QApplication> <QTemporaryDir> ${TARVO_PCH_QT_HEADERS})
set(TARVO_PCH_QT_TESTS_LIBS Qt6::Widgets GTest::gtest)
set(TARVO_PCH_QT_TESTS_OPTIONS ${TARVO_TEST_COMPILE_OPTIONS})

# tarvo_precompile_headers(TARGET SET [OWN]): TARGET's sources use the
# precompiled header of the header set SET (QT or QT_TESTS).
#
# Targets share one: a small object library, tarvo_pch_SET, compiles it with
# nothing but the set's libraries, and every target of the set reuses it. So
# a definition that one target adds does not spoil it for the others (GCC
# refuses a precompiled header made with a macro the user lacks); a user may
# add definitions of its own. Qt's interface adds -fPIC to every target that
# links Qt, libraries and programs alike, so their code model matches too.
# A target with flags of its own (the slider's hidden symbols) says OWN and
# compiles a precompiled header of the set for itself alone.
function(tarvo_precompile_headers target set)
  cmake_parse_arguments(P "OWN" "" "" ${ARGN})
  if(P_OWN)
    target_precompile_headers(${target} PRIVATE ${TARVO_PCH_${set}_HEADERS})
  else()
    string(TOLOWER "tarvo_pch_${set}" host)
    if(NOT TARGET ${host})
      set(source ${CMAKE_BINARY_DIR}/${host}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled header ${host}.\n")
      add_library(${host} OBJECT ${source})
      target_link_libraries(${host} PRIVATE ${TARVO_PCH_${set}_LIBS})
      target_compile_options(${host} PRIVATE ${TARVO_PCH_${set}_OPTIONS})
      target_precompile_headers(${host} PRIVATE ${TARVO_PCH_${set}_HEADERS})
      set_target_properties(${host} PROPERTIES AUTOMOC OFF)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
  # Sources with compile options of their own would not match it.
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(options)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
