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

# The linker: mold, else lld, else the default. Both link the Qt programs
# with their debug info many times faster than GNU ld.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" TARVO_LINKER_${linker})
  if(TARVO_LINKER_${linker})
    add_link_options("-fuse-ld=${linker}")
    message(STATUS "Linking with ${linker}")
    break()
  endif()
endforeach()

# Headers of Qt and the standard library that most sources include.
set(TARVO_PCH_QT
  <QByteArray> <QDir> <QFile> <QFileInfo> <QObject> <QString> <QStringList> <QTimer>
  <QColor> <QImage> <QPainter>
  <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QGroupBox> <QLabel> <QLineEdit>
  <QPushButton> <QWidget>
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory> <optional>
  <string> <vector>)

# The same for the test programs, with GoogleTest.
set(TARVO_PCH_QT_TESTS <gtest/gtest.h> <QApplication> <QTemporaryDir> ${TARVO_PCH_QT})

# tarvo_precompile_headers(TARGET HEADER_SET [OWN]): TARGET's sources use a
# precompiled header of the headers in the list variable HEADER_SET. The first
# target of a header set compiles it and the next ones reuse that one, so
# they must share its flags: Qt's interface adds -fPIC to every target that
# links Qt, libraries and programs alike, so these match. A target with flags
# of its own (the slider's hidden symbols) says OWN: it compiles its own
# precompiled header of the set and shares it with no one.
function(tarvo_precompile_headers target header_set)
  cmake_parse_arguments(P "OWN" "" "" ${ARGN})
  get_property(host GLOBAL PROPERTY TARVO_PCH_HOST_${header_set})
  if(P_OWN OR NOT host)
    target_precompile_headers(${target} PRIVATE ${${header_set}})
    if(NOT P_OWN)
      set_property(GLOBAL PROPERTY TARVO_PCH_HOST_${header_set} ${target})
    endif()
  else()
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
