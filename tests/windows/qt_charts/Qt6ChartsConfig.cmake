# Qt Charts for the Windows compile check (tests/windows/compile-program): Debian's Charts
# headers (qt6-charts-dev) over the Windows Qt that the check configures. Headers only: there
# is no Qt Charts built for Windows here, and the check links nothing.
# CORVANE_QT_CHARTS_HEADERS is Debian's QtCharts header folder.
if(NOT EXISTS "${CORVANE_QT_CHARTS_HEADERS}/qchart.h")
  set(Qt6Charts_FOUND FALSE)
  set(Qt6Charts_NOT_FOUND_MESSAGE
      "No Qt Charts headers in '${CORVANE_QT_CHARTS_HEADERS}' (package qt6-charts-dev)")
  return()
endif()

if(NOT TARGET Qt6::Charts)
  # A folder that holds QtCharts alone, so that none of Linux's other Qt headers can be found
  # beside it.
  set(_corvane_charts_root "${CMAKE_BINARY_DIR}/qt_charts_include")
  file(MAKE_DIRECTORY "${_corvane_charts_root}")
  file(CREATE_LINK "${CORVANE_QT_CHARTS_HEADERS}" "${_corvane_charts_root}/QtCharts" SYMBOLIC)
  add_library(Qt6::Charts INTERFACE IMPORTED)
  set_target_properties(Qt6::Charts PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_corvane_charts_root};${_corvane_charts_root}/QtCharts"
    INTERFACE_COMPILE_DEFINITIONS QT_CHARTS_LIB
    INTERFACE_LINK_LIBRARIES Qt6::Widgets)
  unset(_corvane_charts_root)
endif()
set(Qt6Charts_FOUND TRUE)
