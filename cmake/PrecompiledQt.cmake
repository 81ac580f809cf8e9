# Precompiled Qt headers: one header set, precompiled once per target, serves every source
# of the target; ccache keeps caching (its sloppiness must include pch_defines and
# time_macros, and the build folder must lie under ccache's base_dir).
#
# Off by default: in the sanitised Debug build of the tests a target's precompiled header
# is 160-205 MB and takes 20-24 s to build, while a source compiled with it saves only
# about 1-2 s (loading the header costs 3-4 s of system time); with some forty targets the
# whole build takes longer, and with ccache each hit hashes the large header again.
#
# lorvane_precompile_qt(target): the set for a target that links Qt Widgets.
# lorvane_precompile_qt_core(target): the Qt Core set, for targets without widgets.
option(LORVANE_PCH "Precompile the Qt headers" OFF)

set(LORVANE_QT_CORE_PCH <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
  <QList> <QMap> <QObject> <QPointer> <QSet> <QString> <QStringList> <QVariant> <QVector>
  <functional> <memory> <optional> <vector>)
set(LORVANE_QT_WIDGETS_PCH ${LORVANE_QT_CORE_PCH} <QApplication> <QCheckBox> <QComboBox>
  <QFrame> <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit> <QPushButton> <QTimer>
  <QTreeWidget> <QVBoxLayout> <QWidget>)

function(lorvane_precompile_qt target)
  if(LORVANE_PCH)
    target_precompile_headers(${target} PRIVATE ${LORVANE_QT_WIDGETS_PCH})
  endif()
endfunction()

function(lorvane_precompile_qt_core target)
  if(LORVANE_PCH)
    target_precompile_headers(${target} PRIVATE ${LORVANE_QT_CORE_PCH})
  endif()
endfunction()

# Every C++ library and program defined under `dir` (and its subfolders), chosen by what it
# links: Qt Widgets gets the widgets set, the others the core set.
function(lorvane_precompile_qt_in dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "STATIC_LIBRARY" OR _type STREQUAL "EXECUTABLE"
       OR _type STREQUAL "OBJECT_LIBRARY")
      get_target_property(_pch ${_t} PRECOMPILE_HEADERS)
      if(_pch)
        continue()
      endif()
      # Qt's generated helper targets (resources, moc) compile no shared headers.
      get_target_property(_sources ${_t} SOURCES)
      list(FILTER _sources INCLUDE REGEX "\\.cpp$")
      if(NOT _sources)
        continue()
      endif()
      get_target_property(_libs ${_t} LINK_LIBRARIES)
      get_target_property(_defs ${_t} COMPILE_DEFINITIONS)
      if(_defs AND "LORVANE_CORE" IN_LIST _defs)
        # A core may link other cores (companies_core...) but never sees a widget header.
        lorvane_precompile_qt_core(${_t})
      else()
        # Whole names: "companies_core" is no windows library.
        get_property(_windows GLOBAL PROPERTY LORVANE_WINDOWS_TARGETS)
        set(_set "")
        foreach(_l IN LISTS _libs)
          if(_l IN_LIST _windows OR _l MATCHES
             "^(Qt6::Widgets|platform_ui|platform_widgets|platform_report|platform_shell|test_support|test_main|test_app)$")
            set(_set widgets)
            break()
          elseif(_l MATCHES "^(Qt6::Core|Qt6::Gui|platform_.*|.*_core)$")
            set(_set core)
          endif()
        endforeach()
        if(_set STREQUAL "widgets")
          lorvane_precompile_qt(${_t})
        elseif(_set STREQUAL "core")
          lorvane_precompile_qt_core(${_t})
        endif()
      endif()
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    lorvane_precompile_qt_in(${_d})
  endforeach()
endfunction()
