# The version of Debian's Qt Charts headers, which Qt6ChartsConfig.cmake beside this offers.
file(STRINGS "${CORVANE_QT_CHARTS_HEADERS}/qtchartsversion.h" _corvane_charts_version
     REGEX "#define QTCHARTS_VERSION_STR ")
string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" PACKAGE_VERSION "${_corvane_charts_version}")
unset(_corvane_charts_version)
set(PACKAGE_VERSION_COMPATIBLE FALSE)
if(PACKAGE_VERSION MATCHES "^([0-9]+)\\." AND CMAKE_MATCH_1 STREQUAL PACKAGE_FIND_VERSION_MAJOR
   AND NOT PACKAGE_VERSION VERSION_LESS PACKAGE_FIND_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_VERSION VERSION_EQUAL PACKAGE_FIND_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
